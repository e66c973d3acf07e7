#pragma once
// GPRS connection templates as values of the program's settings, under the value names the
// configurator has always used: "QtyGprsShablons" (how many), "NameGS"<n> and "DateTimeGS"<n>,
// and one value per field, "MainForm."<control>".Text"<n> or "MainForm."<control>".ItemIndex"<n>
// (template numbers from 1, in decimal, appended directly). Texts are strings, list positions
// integers. Templates stay on this computer: they never reach the panel or a configuration file.

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <QHash>
#include <QString>
#include <QVariant>

class QDateTime;
class QSettings;

namespace quorin::app::editor {

enum class GprsFieldKind { Text, ItemIndex };

// One field of the GPRS page that a template keeps.
struct GprsTemplateField {
    const char* control;  // component name on the GPRS page
    GprsFieldKind kind;
    bool storedByAdd;  // Replace stores every field; Add leaves the APN logins and passwords and
                       // the SIM2 protocol out
};

std::span<const GprsTemplateField> GprsTemplateFields();

// "MainForm.AdvEdit_POINT_1.Text3".
QString GprsValueName(const GprsTemplateField& field, int number);

// The page's values by control name: QString for a text, int for a list position.
using GprsTemplateValues = QHash<QString, QVariant>;

struct GprsTemplateEntry {
    int number;  // the template's number in the settings
    QString name;
};

// One operation's access to the settings: each add, replace, delete or apply opens its own and
// nothing is kept between operations (another copy of the program may have changed them).
class GprsTemplateStore {
public:
    // shared: the program's settings; nullptr opens the user's settings for this operation.
    explicit GprsTemplateStore(QSettings* shared);
    ~GprsTemplateStore();
    GprsTemplateStore(const GprsTemplateStore&) = delete;
    GprsTemplateStore& operator=(const GprsTemplateStore&) = delete;

    // "QtyGprsShablons"; 0 when absent or not a number.
    int count() const;
    // Templates 1..count that have a name; a template whose name is missing is left out.
    std::vector<GprsTemplateEntry> entries() const;

    // A new template after the last one: the fields stored by Add, its time and its name, then
    // the count. Returns its number.
    int add(const QString& name, const GprsTemplateValues& page, const QDateTime& now);
    // Every field and the time of an existing template; its name and the count stay.
    void replace(int number, const GprsTemplateValues& page, const QDateTime& now);
    // The count becomes 0. The templates' values stay behind, unread, until adds reuse their
    // numbers.
    void deleteAll();

    // The fields the template holds a value for (others are absent).
    GprsTemplateValues values(int number) const;
    // "DateTimeGS"<n>: when the template was last added or replaced.
    std::optional<QString> stamp(int number) const;

    static constexpr const char* kCount = "QtyGprsShablons";
    static constexpr const char* kName = "NameGS";
    static constexpr const char* kStamp = "DateTimeGS";

private:
    void write(int number, const GprsTemplateValues& page, bool everyField, const QDateTime& now);

    void set(const QString& name, const QVariant& value);

    std::unique_ptr<QSettings> own_;
    QSettings* settings_;
    bool written_ = false;
};

}  // namespace quorin::app::editor
