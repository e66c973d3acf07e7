#include "RecordPage.h"

#include <algorithm>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QValidator>

#include "app/editor/ConfigTree.h"
#include "app/editor/EditorHost.h"
#include "app/editor/Form.h"
#include "app/editor/NotReadField.h"
#include "app/editor/OpenConfiguration.h"
#include "app/editor/PageStack.h"
#include "app/editor/StepNames.h"
#include "common/Cp1251.h"
#include "config/ConfigDocument.h"
#include "config/RecordArrays.h"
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

// The record as it stood, with the bytes that differ between what the page stored before this
// change (form) and what it stores now (stored) taken from the new record. Whole bytes (two hex
// digits), so a byte is never half old and half new.
std::string PatchRecord(const std::string& old, const std::string& form,
                        const std::string& stored) {
    std::string out = stored;
    for (std::size_t at = 0; at + 1 < stored.size(); at += 2) {
        const bool moved = at + 1 >= form.size() || form.compare(at, 2, stored, at, 2) != 0;
        if (!moved && at + 1 < old.size())
            out.replace(at, 2, old, at, 2);
    }
    if (old.size() > out.size())
        out += old.substr(out.size());
    return out;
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
    // A record a stopped read did not receive holds no value of the panel's: every field shows
    // none and takes no input until the panel is read again.
    notRead_ = context_.configuration.nodeNotRead(kind_.firstNode + index);
    pages().showNode(kind_.firstNode + index);  // number label, page made current
    if (name_ != nullptr) {
        name_->clear();
        shownName_ = FromCp1251(config::NameText(document().Entry(*kind_.names, index)));
        name_->setText(shownName_);
    }
    const std::vector<config::RecordProblem> problems = fillFields(index);
    form_ = formOf(index);
    showNotRead();
    applyVisibility();
    filling_ = false;
    if (!notRead_)
        clearDamaged(problems, index);
}

void RecordPage::showNotRead() {
    // The editor lock enables and disables the page content as a whole; the content's own
    // widgets (buttons and notes too) are disabled here besides each field.
    for (QWidget* w : content()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        w->setEnabled(!notRead_);
    content()->setToolTip(notRead_ ? NotReadText(language()) : QString());
    for (QWidget* w : content()->findChildren<QWidget*>()) {
        // A list's own edit and a plain button are no value of the record.
        if (qobject_cast<QComboBox*>(w->parentWidget()) != nullptr)
            continue;
        auto* button = qobject_cast<QAbstractButton*>(w);
        const bool field =
            qobject_cast<QLineEdit*>(w) != nullptr || qobject_cast<QPlainTextEdit*>(w) != nullptr ||
            qobject_cast<QComboBox*>(w) != nullptr || (button != nullptr && button->isCheckable());
        if (!field)
            continue;
        if (notRead_)
            ShowNotRead(w, language());
        else
            ClearNotRead(w);
    }
}

void RecordPage::refill() {
    if (shown_ >= 0)
        fill(shown_);
}

config::ConfigDocument RecordPage::formOf(int index) {
    const config::ConfigDocument held = document();
    storeFields(index, nullptr);
    config::ConfigDocument form = document();
    document() = held;
    return form;
}

void RecordPage::store(QWidget* changed) {
    // A store that sets other controls (an algorithm bringing its codes) runs no store of its
    // own for them: it writes the final record itself.
    if (filling_ || storing_ || shown_ < 0)
        return;
    storing_ = true;
    const config::ConfigDocument before = document();
    storeFields(shown_, changed);
    storing_ = false;
    // Only the bytes this change moved go into the record: the rest keeps what the panel or the
    // file held (a channel 0, bytes no control shows), so one edit changes that edit's bytes.
    for (const config::ArrayInfo& info : config::AllArrays()) {
        for (int i = 0; i < info.entries; ++i) {
            const std::string& now = document().Entry(info.id, i);
            if (now == before.Entry(info.id, i))
                continue;
            const std::string stored = now;
            document().SetEntry(
                info.id, i, PatchRecord(before.Entry(info.id, i), form_.Entry(info.id, i), stored));
            form_.SetEntry(info.id, i, stored);
        }
    }
    if (name_ != nullptr) {
        if (name_->text() != shownName_) {
            if (const auto slot = config::NameSlotFromEditorUtf8(name_->text().toStdString())) {
                document().SetEntry(*kind_.names, shown_, *slot);
                shownName_ = name_->text();
            }
        }
        tree().setEntityCaption(kind_.firstNode + shown_, name_->text());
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
    ShowPosition(list, position, language());
}

std::uint8_t RecordPage::Position(const QComboBox* list) {
    return static_cast<std::uint8_t>(std::max(Shown(list), 0));
}

int RecordPage::Shown(const QComboBox* list) {
    if (const auto byte = OutsideByteShown(list))
        return *byte;
    return list->currentIndex();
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
