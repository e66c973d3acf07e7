/*
 * Reads and writes GPRS connection templates as flat numbered values in a QSettings. kFields lists
 * the page controls that a template keeps and whether Add stores each one. write puts the fields
 * found in the page's value map, then the time stamp. add also writes the name, then raises the
 * count. entries and values read these back by number, and the destructor syncs only when
 * something was written.
 */
#include "GprsTemplateStore.h"

#include <QDateTime>
#include <QSettings>

#include "app/shell/AppSettings.h"

namespace quorin::app::editor {

namespace {

using K = GprsFieldKind;

// The table's order is the order of writing and reading. A false third member leaves the field out
// of Add but not out of Replace.
constexpr GprsTemplateField kFields[] = {
    {"EeAdr_NomerObject", K::Text, true},
    {"AdvEdit_POINT_1", K::Text, true},
    {"EeAdr_APN_user_1", K::Text, false},
    {"EeAdr_APN_password_1", K::Text, false},
    {"AdvEdit_POINT_2", K::Text, true},
    {"EeAdr_APN_user_2", K::Text, false},
    {"EeAdr_APN_password_2", K::Text, false},
    {"AdvEdit_Sim1Serv1", K::Text, true},
    {"AdvEdit_Sim1Serv2", K::Text, true},
    {"AdvEdit_Sim1Serv3", K::Text, true},
    {"AdvEdit_Sim2Serv1", K::Text, true},
    {"AdvEdit_Sim2Serv2", K::Text, true},
    {"AdvEdit_Sim2Serv3", K::Text, true},
    {"AdvEdit_LocalPortSim1Serv1", K::Text, true},
    {"AdvEdit_LocalPortSim1Serv2", K::Text, true},
    {"AdvEdit_LocalPortSim1Serv3", K::Text, true},
    {"AdvEdit_LocalPortSim2Serv1", K::Text, true},
    {"AdvEdit_LocalPortSim2Serv2", K::Text, true},
    {"AdvEdit_LocalPortSim2Serv3", K::Text, true},
    {"AdvEdit_IP_1", K::Text, true},
    {"AdvEdit_IP_2", K::Text, true},
    {"AdvEdit_PHONE_OPROS", K::Text, true},
    {"sComboBox_ChProtocol", K::ItemIndex, true},
    {"sComboBox_Ch2Protocol", K::ItemIndex, false},
    {"EeAdr_PER_TST_MESS", K::ItemIndex, true},
    {"sComboBox_PROT_RES", K::ItemIndex, true},
    {"EeAdr_PER_REZ_TST", K::ItemIndex, true},
};

QString Numbered(const char* prefix, int number) {
    return QLatin1String(prefix) + QString::number(number);
}

// "dd.mm.yy", two blanks, "hh:mm:ss".
QString StampText(const QDateTime& now) {
    return now.toString(QStringLiteral("dd.MM.yy  hh:mm:ss"));
}

}  // namespace

std::span<const GprsTemplateField> GprsTemplateFields() {
    return kFields;
}

QString GprsValueName(const GprsTemplateField& field, int number) {
    // For AdvEdit_POINT_1 (Text) and number 3 this gives "MainForm.AdvEdit_POINT_1.Text3".
    const char* property = field.kind == K::Text ? ".Text" : ".ItemIndex";
    return QLatin1String("MainForm.") + QLatin1String(field.control) + QLatin1String(property) +
           QString::number(number);
}

GprsTemplateStore::GprsTemplateStore(QSettings* shared) : settings_(shared) {
    // With no shared settings, own_ owns the opened settings for this object's lifetime and
    // settings_ points into it.
    if (settings_ == nullptr) {
        own_ = OpenUserSettings();
        settings_ = own_.get();
    }
}

GprsTemplateStore::~GprsTemplateStore() {
    if (written_)
        settings_->sync();
}

void GprsTemplateStore::set(const QString& name, const QVariant& value) {
    settings_->setValue(name, value);
    written_ = true;
}

int GprsTemplateStore::count() const {
    bool ok = false;
    const int n = settings_->value(QLatin1String(kCount)).toInt(&ok);
    // A missing value, text that is not a number, zero and negative numbers all count as no
    // templates.
    return ok && n > 0 ? n : 0;
}

std::vector<GprsTemplateEntry> GprsTemplateStore::entries() const {
    std::vector<GprsTemplateEntry> list;
    const int n = count();
    for (int number = 1; number <= n; ++number) {
        const QVariant name = settings_->value(Numbered(kName, number));
        // A number without a name is skipped but the others keep their numbers, so the list can
        // have gaps (1, 3).
        if (name.isValid())
            list.push_back({number, name.toString()});
    }
    return list;
}

void GprsTemplateStore::write(int number, const GprsTemplateValues& page, bool everyField,
                              const QDateTime& now) {
    // Fields missing from the page map are skipped as well, so the earlier value under that name
    // stays.
    for (const GprsTemplateField& field : kFields) {
        if (!everyField && !field.storedByAdd)
            continue;
        const auto it = page.constFind(QLatin1String(field.control));
        if (it == page.constEnd())
            continue;
        // Strings and integers as the registry has always held them.
        if (field.kind == K::Text)
            set(GprsValueName(field, number), it->toString());
        else
            set(GprsValueName(field, number), it->toInt());
    }
    set(Numbered(kStamp, number), StampText(now));
}

int GprsTemplateStore::add(const QString& name, const GprsTemplateValues& page,
                           const QDateTime& now) {
    // After deleteAll the count is 0, so the next add is number 1. The fields Add skips then keep
    // whatever an earlier template 1 left.
    const int number = count() + 1;
    write(number, page, false, now);
    set(Numbered(kName, number), name);
    set(QLatin1String(kCount), number);
    return number;
}

void GprsTemplateStore::replace(int number, const GprsTemplateValues& page, const QDateTime& now) {
    write(number, page, true, now);
}

// Only the count changes: entries and add stop at it, so the old values are never read.
void GprsTemplateStore::deleteAll() {
    set(QLatin1String(kCount), 0);
}

GprsTemplateValues GprsTemplateStore::values(int number) const {
    GprsTemplateValues out;
    for (const GprsTemplateField& field : kFields) {
        const QVariant v = settings_->value(GprsValueName(field, number));
        if (!v.isValid())
            continue;
        if (field.kind == K::Text) {
            out.insert(QLatin1String(field.control), v.toString());
        } else {
            // Settings files give every value back as text.
            bool ok = false;
            // The value may come back as text; one that does not parse to an integer is left out
            // of the result.
            const int index = v.toInt(&ok);
            if (ok)
                out.insert(QLatin1String(field.control), index);
        }
    }
    return out;
}

std::optional<QString> GprsTemplateStore::stamp(int number) const {
    const QVariant v = settings_->value(Numbered(kStamp, number));
    if (!v.isValid())
        return std::nullopt;
    return v.toString();
}

}  // namespace quorin::app::editor
