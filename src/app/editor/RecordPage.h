#pragma once
// The frame every record page shares (zone, group, output, user, notification recipient,
// wireless detector, expander, schedule). A page shows one entity's record at a time; every
// change of one of its controls rebuilds the whole record from the page at once and stores it,
// with the entity's name, and renames the entity's tree node. There is no save step.
//
// Fill: guard set; number label and page made current; name up to its first NUL; fields; the
// page's visibility rules; guard cleared. While the guard is set no store runs, so filling a page
// (whose controls fire their change signals) never writes back. A field that cannot be read (a
// damaged file) is shown empty with a warning naming it; the rest fills and edits store normally.
// An entity a stopped read did not receive shows every field empty, "не прочитано", and takes no
// input: the document still holds the earlier values there, and none may pass for the panel's.
//
// Store: the record of the entity the page was filled from, never another one: the editor fills
// the page on every change of the tree's selection, whatever key or click made it. Only the bytes
// the change moved reach the record; bytes no control shows and values the page shows in its own
// way (a channel 0 shown as the zone's number) stay as the panel or the file holds them.

#include <optional>
#include <span>
#include <vector>

#include <QObject>

#include "app/editor/Bilingual.h"
#include "app/editor/EditorContext.h"
#include "common/Language.h"
#include "config/ConfigDocument.h"
#include "config/RecordArrays.h"
#include "config/records/RecordCodec.h"
#include "link/OperationHost.h"

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QWidget;

namespace quorin::app {
class ConfigTree;
class EditorHost;
class OpenConfiguration;
class PageStack;
}  // namespace quorin::app

namespace quorin::app::editor {

// What sets one kind of record page apart from the others.
struct RecordKind {
    const char* page;                      // "sTabSheet_Zones"
    int firstNode;                         // tree position of entity 0
    int count;                             // entities
    std::optional<config::ArrayId> names;  // name slots; none for outputs and schedules
    Bi entity;  // "Зона" / "Zone": how messages name one entity, with its number
};

class RecordPage : public QObject {
    Q_OBJECT
public:
    RecordPage(const EditorContext& context, const RecordKind& kind, QObject* parent);

    const RecordKind& kind() const { return kind_; }
    // The page's content widget, where the page builds its controls.
    QWidget* content() const;
    // Whether a tree position is one of this page's entities.
    bool covers(int position) const;

    // Show selected node: the fill frame for entity `index` (from 0).
    void fill(int index);
    // The entity shown, -1 before the first fill.
    int shownIndex() const { return shown_; }
    bool filling() const { return filling_; }
    // Whether the entity shown is one a stopped read did not receive: its fields show no value.
    bool showsNotRead() const { return notRead_; }
    // Shows the entity again from the document (after a read, a file, an operation).
    void refill();

    // Texts that depend on the record or the language beyond the controls' own two texts.
    virtual void retranslate() {}

protected:
    // The entity's record into the controls (the guard is set). Returns the problems of the
    // record's decode; the frame clears and names the fields that could not be read.
    virtual std::vector<config::RecordProblem> fillFields(int index) = 0;
    // Rebuilds the record from the controls and stores it; changed is the control that fired.
    virtual void storeFields(int index, QWidget* changed) = 0;
    // The page's visibility rules, after a fill (the stores apply theirs themselves).
    virtual void applyVisibility() {}

    // The name edit (at most 16 characters of Windows-1251). Its slot is stored again only once
    // its text differs from the name the slot shows: a slot keeps what follows its NUL, or its
    // missing NUL, until the name is edited.
    QLineEdit* addNameEdit(QWidget* box, const char* name, Bi label,
                           const char* labelName = nullptr);
    // Runs the store when the control changes (edits, lists, check boxes, radio buttons).
    void watch(QWidget* control);
    void watch(std::span<QWidget* const> controls);

    const EditorContext& context() const { return context_; }
    EditorHost& host() const { return context_.host; }
    PageStack& pages() const { return context_.pages; }
    ConfigTree& tree() const { return context_.tree; }
    config::ConfigDocument& document() const;
    Language language() const;
    // Messages of the page, in the current language.
    void inform(MessageKind kind, Bi text) const;

    // ---- helpers for fills and stores ----
    // A list's position (item index = byte value). A byte no item stands for is shown as one
    // more item, "value 0x.. (not in the list)", which stores that byte back until another item
    // is picked: a value the window does not know is never lost to an unrelated edit.
    void Show(QComboBox* list, int position) const;
    // The list's position as a byte; no selection gives 0.
    static std::uint8_t Position(const QComboBox* list);
    // The byte the list shows, -1 with no selection (for the visibility rules).
    static int Shown(const QComboBox* list);
    // Check boxes for bits 0..n-1 of a mask.
    static void ShowBits(std::span<QAbstractButton* const> boxes, std::uint64_t mask);
    static std::uint64_t Bits(std::span<QAbstractButton* const> boxes);
    // A text of the document (Windows-1251 or ASCII) as the window shows it, and back.
    static QString FromCp1251(std::string_view text);
    static std::string ToLatin(const QString& text);

private:
    void store(QWidget* changed);
    // The document as the page would store the entity it shows, the document itself untouched.
    config::ConfigDocument formOf(int index);
    // What the store changed, as a step of the history.
    void recordStep(QWidget* changed);
    void clearDamaged(const std::vector<config::RecordProblem>& problems, int index);
    // Blanks every field as not read, or gives them back their input.
    void showNotRead();
    QString entityText(int index) const;

    EditorContext context_;
    RecordKind kind_;
    QLineEdit* name_ = nullptr;
    QString shownName_;  // the name the slot showed at the fill, or as last stored
    // What the page stores for its controls as they stand: a store takes into the record only
    // the bytes that differ from it.
    config::ConfigDocument form_;
    int shown_ = -1;
    bool filling_ = false;
    bool storing_ = false;
    bool notRead_ = false;
};

}  // namespace quorin::app::editor
