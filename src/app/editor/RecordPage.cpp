#include "RecordPage.h"

#include <algorithm>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidgetItem>
#include <QValidator>

#include "app/editor/ConfigTree.h"
#include "app/editor/EditorHost.h"
#include "app/editor/Form.h"
#include "app/editor/OpenConfiguration.h"
#include "app/editor/PageStack.h"
#include "app/editor/StepNames.h"
#include "common/Cp1251.h"
#include "config/ConfigDocument.h"
#include "config/records/NameSlot.h"

namespace quorin::app::editor {

namespace {

// Names are kept in Windows-1251: a character it has no place for cannot be typed.
class Cp1251Validator final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        return Utf8ToCp1251(input.toStdString()) ? Acceptable : Invalid;
    }
};

constexpr int kNameEditLength = 16;

// The byte of the extra item a list shows for a value none of its items stands for.
constexpr int kKeptValueRole = Qt::UserRole + 201;

// The items a list offers, without the extra item of a kept value (always the last).
int ListedCount(const QComboBox* list) {
    const int n = list->count();
    return n > 0 && list->itemData(n - 1, kKeptValueRole).isValid() ? n - 1 : n;
}

}  // namespace

RecordPage::RecordPage(const EditorContext& context, const RecordKind& kind, QObject* parent)
    : QObject(parent), context_(context), kind_(kind) {
    setObjectName(QLatin1String(kind.page) + QLatin1String("_Editor"));
}

QWidget* RecordPage::content() const {
    return pages().content(QLatin1String(kind_.page));
}

bool RecordPage::covers(int position) const {
    return position >= kind_.firstNode && position < kind_.firstNode + kind_.count;
}

config::ConfigDocument& RecordPage::document() const {
    return context_.configuration.document();
}

Language RecordPage::language() const {
    return host().language();
}

void RecordPage::inform(MessageKind kind, Bi text) const {
    host().showMessage(kind, Utf8(Pick(language(), text.uk, text.en)));
}

QLineEdit* RecordPage::addNameEdit(QWidget* box, const char* name, Bi label,
                                   const char* labelName) {
    name_ = AddEdit(box, name, label, kNameEditLength, labelName);
    name_->setValidator(new Cp1251Validator(name_));
    watch(name_);
    return name_;
}

void RecordPage::watch(QWidget* control) {
    auto changed = [this, control] { store(control); };
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        connect(edit, &QLineEdit::textChanged, this, changed);
    else if (auto* text = qobject_cast<QPlainTextEdit*>(control))
        connect(text, &QPlainTextEdit::textChanged, this, changed);
    else if (auto* list = qobject_cast<QComboBox*>(control))
        connect(list, &QComboBox::currentIndexChanged, this, changed);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        connect(button, &QAbstractButton::toggled, this, changed);
}

void RecordPage::watch(std::span<QWidget* const> controls) {
    for (QWidget* control : controls)
        watch(control);
}

void RecordPage::fill(int index) {
    if (index < 0 || index >= kind_.count)
        return;
    filling_ = true;
    shown_ = index;
    pages().showNode(kind_.firstNode + index);  // number label, page made current
    if (name_ != nullptr) {
        name_->clear();
        shownName_ = FromCp1251(config::NameText(document().Entry(*kind_.names, index)));
        name_->setText(shownName_);
    }
    const std::vector<config::RecordProblem> problems = fillFields(index);
    applyVisibility();
    filling_ = false;
    clearDamaged(problems, index);
}

void RecordPage::refill() {
    if (shown_ >= 0)
        fill(shown_);
}

void RecordPage::store(QWidget* changed) {
    if (filling_ || shown_ < 0)
        return;
    storeFields(shown_, changed);
    if (name_ != nullptr) {
        if (name_->text() != shownName_) {
            if (const auto slot = config::NameSlotFromEditorUtf8(name_->text().toStdString())) {
                document().SetEntry(*kind_.names, shown_, *slot);
                shownName_ = name_->text();
            }
        }
        if (QTreeWidgetItem* node = tree().node(kind_.firstNode + shown_))
            node->setText(0, name_->text());
    }
    recordStep(changed);
}

void RecordPage::recordStep(QWidget* changed) {
    const int node = kind_.firstNode + shown_;
    int number = 0;
    const std::string_view entity = EntityAtNode(node, &number);
    const QString field = changed != nullptr ? changed->objectName() : QString();
    StepName name = changed != nullptr && changed == name_
                        ? RenameStep(entity, number)
                        : RecordFieldStep(entity, number, field.toStdString());
    // The control and its entity are the merge key: typing into one field is one step.
    context_.configuration.history().record(std::move(name), node,
                                            QStringLiteral("record %1 %2").arg(node).arg(field));
}

QString RecordPage::entityText(int index) const {
    return Utf8(Pick(language(), kind_.entity.uk, kind_.entity.en)) + QLatin1Char(' ') +
           QString::number(index + 1);
}

void RecordPage::clearDamaged(const std::vector<config::RecordProblem>& problems, int index) {
    QStringList fields;
    filling_ = true;
    for (const config::RecordProblem& p : problems) {
        if (p.kind != config::ProblemKind::NotHex || p.field.empty())
            continue;
        const QString name = Utf8(p.field);
        if (fields.contains(name))
            continue;
        fields << name;
        QWidget* w = content()->findChild<QWidget*>(name);
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            edit->clear();
        else if (auto* list = qobject_cast<QComboBox*>(w))
            list->setCurrentIndex(-1);
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            button->setChecked(false);
    }
    filling_ = false;
    if (fields.isEmpty())
        return;
    const QString what = entityText(index);
    const QString list = fields.join(QStringLiteral(", "));
    host().showMessage(
        MessageKind::Warning,
        language() == Language::English
            ? QStringLiteral("%1: the record holds a damaged value in %2. The field is shown "
                             "empty; a change on this page stores the record with it.")
                  .arg(what, list)
            : QStringLiteral("%1: запис містить пошкоджене значення в полі %2. Поле показано "
                             "порожнім; зміна на цій сторінці збереже запис з ним.")
                  .arg(what, list));
}

void RecordPage::Show(QComboBox* list, int position) const {
    const int listed = ListedCount(list);
    if (position < listed) {
        // The extra item goes once the list shows one of its own items, so it never changes what
        // the list shows.
        list->setCurrentIndex(position >= 0 ? position : -1);
        if (list->count() > listed)
            list->removeItem(listed);
        return;
    }
    const QString hex = QStringLiteral("%1").arg(position, 2, 16, QLatin1Char('0')).toUpper();
    const QString uk = QStringLiteral("значення 0x%1 (немає у списку)").arg(hex);
    const QString en = QStringLiteral("value 0x%1 (not in the list)").arg(hex);
    if (list->count() > listed)
        list->removeItem(listed);
    AddItem(list, uk, en, language());
    list->setItemData(listed, position, kKeptValueRole);
    list->setCurrentIndex(listed);
}

std::uint8_t RecordPage::Position(const QComboBox* list) {
    return static_cast<std::uint8_t>(std::max(Shown(list), 0));
}

int RecordPage::Shown(const QComboBox* list) {
    const int i = list->currentIndex();
    if (i < 0)
        return -1;
    const QVariant kept = list->itemData(i, kKeptValueRole);
    return kept.isValid() ? kept.toInt() : i;
}

void RecordPage::ShowBits(std::span<QAbstractButton* const> boxes, std::uint64_t mask) {
    for (QAbstractButton* b : boxes)
        b->setChecked(false);
    for (std::size_t i = 0; i < boxes.size(); ++i)
        boxes[i]->setChecked(((mask >> i) & 1U) != 0);
}

std::uint64_t RecordPage::Bits(std::span<QAbstractButton* const> boxes) {
    std::uint64_t mask = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i]->isChecked())
            mask |= std::uint64_t{1} << i;
    }
    return mask;
}

QString RecordPage::FromCp1251(std::string_view text) {
    return Utf8(Cp1251ToUtf8(text));
}

std::string RecordPage::ToLatin(const QString& text) {
    return text.toLatin1().toStdString();
}

}  // namespace quorin::app::editor
