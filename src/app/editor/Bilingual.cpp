/*
 * Keeps both texts of each control as dynamic properties and both texts of each list item as item
 * data. A language switch (ApplyTexts) then only rewrites what is shown, and list positions never
 * change. A list may also carry one extra last item, marked with kOutsideByteRole, that stands for
 * a byte none of its items covers. ListedCount, ShowOutsideByte, ShowPosition and OutsideByteShown
 * keep at most one such item, always at the end. Accessible names are derived from the shown text
 * after every text has been laid.
 */
#include "Bilingual.h"

#include "app/shell/QtText.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

#include "config/SettingsCatalogue.h"
#include "config/records/ValueTables.h"

namespace quorin::app::editor {

namespace {

// The presence of the kUk property is what ApplyTexts takes to mean a control has texts set here.
constexpr const char* kUk = "quorinTextUk";
constexpr const char* kEn = "quorinTextEn";
constexpr const char* kAfterBox = "quorinNameAfterBox";
// Item roles, kept apart from kOutsideByteRole (UserRole + 201).
constexpr int kItemUkRole = Qt::UserRole + 101;
constexpr int kItemEnRole = Qt::UserRole + 102;

// Widgets of any other type keep their properties but show nothing from them.
void Show(QWidget* w, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setText(text);
    else if (auto* box = qobject_cast<QGroupBox*>(w))
        box->setTitle(text);
}

// What a screen reader announces: the visible text without its mnemonic marker and line breaks.
QString Spoken(QString text) {
    // For example, "&Зберегти\nфайл" becomes "Зберегти файл", since simplified() collapses line
    // breaks and runs of spaces.
    text.remove(QLatin1Char('&'));
    return text.simplified();
}

}  // namespace

void SetTexts(QWidget* control, Bi text) {
    control->setProperty(kUk, Utf8(text.uk));
    control->setProperty(kEn, Utf8(text.en));
    Show(control, Utf8(text.uk));
    // Labels get no name here; ApplyTexts names their buddies instead.
    if (qobject_cast<QAbstractButton*>(control) || qobject_cast<QGroupBox*>(control))
        control->setAccessibleName(Spoken(Utf8(text.uk)));
}

void NameAfterBox(QWidget* control) {
    control->setProperty(kAfterBox, true);
}

void SetItems(QComboBox* list, std::span<const Bi> items) {
    // The blocker keeps the clear and the refill from emitting index signals; index -1 leaves
    // nothing selected, so the caller picks a position.
    const QSignalBlocker blocker(list);
    list->clear();
    for (const Bi& item : items)
        AddItem(list, Utf8(item.uk), Utf8(item.en), Language::Ukrainian);
    list->setCurrentIndex(-1);
}

void AddItem(QComboBox* list, const QString& uk, const QString& en, Language lang) {
    list->addItem(lang == Language::English ? en : uk);
    // count() - 1 is the item just appended.
    list->setItemData(list->count() - 1, uk, kItemUkRole);
    list->setItemData(list->count() - 1, en, kItemEnRole);
}

void SetItems(QComboBox* list, std::span<const config::ValueItem> items) {
    std::vector<Bi> texts;
    for (const config::ValueItem& item : items)
        texts.push_back({item.uk, item.en});
    SetItems(list, texts);
}

void SetItems(QComboBox* list, const config::ItemList& items) {
    // The texts are collected into owned std::string vectors first, because the Bi entries only
    // hold views into them; the vectors must stay alive until SetItems returns.
    std::vector<std::string> uk;
    std::vector<std::string> en;
    const int count = config::ItemCount(items);
    for (int i = 0; i < count; ++i) {
        uk.push_back(config::ItemText(items, i, Language::Ukrainian));
        en.push_back(config::ItemText(items, i, Language::English));
    }
    std::vector<Bi> texts;
    for (int i = 0; i < count; ++i)
        texts.push_back({uk[static_cast<std::size_t>(i)], en[static_cast<std::size_t>(i)]});
    SetItems(list, texts);
}

// These items carry no language roles, so ApplyTexts leaves them alone; first 1 with count 3 gives
// "1", "2", "3".
void SetNumbers(QComboBox* list, int first, int count) {
    const QSignalBlocker blocker(list);
    list->clear();
    QStringList texts;
    texts.reserve(count);
    for (int i = 0; i < count; ++i)
        texts << QString::number(first + i);
    list->addItems(texts);
    list->setCurrentIndex(-1);
}

namespace {
// The byte of the extra item a list shows for a value none of its items stands for.
constexpr int kOutsideByteRole = Qt::UserRole + 201;
}  // namespace

int ListedCount(const QComboBox* list) {
    const int n = list->count();
    // The extra item is recognised only when it is last and has the role data; five items with the
    // last one marked give 4.
    return n > 0 && list->itemData(n - 1, kOutsideByteRole).isValid() ? n - 1 : n;
}

void ShowOutsideByte(QComboBox* list, std::uint8_t byte, Language lang) {
    const int listed = ListedCount(list);
    // Drops the previous extra item first, so a list never holds two.
    if (list->count() > listed)
        list->removeItem(listed);
    AddItem(list, Utf8(config::OutsideListText(byte, Language::Ukrainian)),
            Utf8(config::OutsideListText(byte, Language::English)), lang);
    // After the removal, listed is the index of the item just appended.
    list->setItemData(listed, byte, kOutsideByteRole);
    list->setCurrentIndex(listed);
}

void ShowPosition(QComboBox* list, int position, Language lang) {
    const int listed = ListedCount(list);
    // Any negative position clears the selection; a position at or past the list's own items (7
    // with 5 listed) is shown as the extra byte item.
    if (position < listed) {
        list->setCurrentIndex(position >= 0 ? position : -1);
        if (list->count() > listed)
            list->removeItem(listed);
        return;
    }
    ShowOutsideByte(list, static_cast<std::uint8_t>(position), lang);
}

std::optional<std::uint8_t> OutsideByteShown(const QComboBox* list) {
    const int i = list->currentIndex();
    if (i < 0)
        return std::nullopt;
    // The list's own items carry no role data, so they give nullopt.
    const QVariant byte = list->itemData(i, kOutsideByteRole);
    if (!byte.isValid())
        return std::nullopt;
    return static_cast<std::uint8_t>(byte.toInt());
}

QString TextOf(const QWidget* control, Language lang) {
    // A control without the property yields an empty string.
    return control->property(lang == Language::English ? kEn : kUk).toString();
}

void ApplyTexts(QWidget* root, Language lang) {
    const int itemRole = lang == Language::English ? kItemEnRole : kItemUkRole;
    // findChildren searches all descendants, and root is added so its own text is laid too.
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        if (w->property(kUk).isValid()) {
            Show(w, TextOf(w, lang));
            if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QGroupBox*>(w))
                w->setAccessibleName(Spoken(TextOf(w, lang)));
        }
        if (auto* list = qobject_cast<QComboBox*>(w)) {
            // Items without language roles, such as those from SetNumbers, keep their text.
            for (int i = 0; i < list->count(); ++i) {
                const QVariant text = list->itemData(i, itemRole);
                if (text.isValid())
                    list->setItemText(i, text.toString());
            }
        }
    }
    // Names last, once every label and box shows its text.
    for (QWidget* w : widgets) {
        // Runs in a second pass because the first pass may reach a label after its buddy; the
        // buddy's name comes from the label's newly shown text.
        if (auto* label = qobject_cast<QLabel*>(w); label != nullptr && label->buddy() != nullptr)
            label->buddy()->setAccessibleName(Spoken(label->text()));
        if (w->property(kAfterBox).toBool()) {
            // Uses the nearest enclosing group box's title; with no box above, the name stays as
            // it was.
            for (QWidget* p = w->parentWidget(); p != nullptr; p = p->parentWidget()) {
                if (auto* box = qobject_cast<QGroupBox*>(p)) {
                    w->setAccessibleName(Spoken(box->title()));
                    break;
                }
            }
        }
    }
}

}  // namespace quorin::app::editor
