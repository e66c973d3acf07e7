/*
 * A modal, fixed-size dialog that asks which data groups an operation covers and whether to start
 * it. One check box per group from AllDataGroups is stored in boxes_ at the group's id; groupBox
 * and selection read the boxes back through that index. "Select all" only pushes its state down to
 * the group boxes. For writes, offerWriteOptions shows extra options and enlarges the dialog. Each
 * showing reticks every box, and closing is refused until Yes or No has set started_ or declined_.
 */
#include "SelectionDialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorin::app {

namespace {

// Pick chooses one of the two UTF-8 texts by language. The explicit size avoids relying on a
// terminating null.
QString Text(Language lang, std::string_view uk, std::string_view en) {
    const std::string_view s = Pick(lang, uk, en);
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

constexpr int kClientWidth = 188;
constexpr int kClientHeight = 275;

}  // namespace

SelectionDialog::SelectionDialog(Language lang, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_RewData"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(kClientWidth, kClientHeight);

    group_ = new QGroupBox(this);
    group_->setObjectName(QStringLiteral("sGroupBox5"));
    selectAll_ = new QCheckBox(group_);
    selectAll_->setObjectName(QStringLiteral("sCheckBox_SelAll"));

    auto* groupLayout = new QVBoxLayout(group_);
    auto* allRow = new QHBoxLayout;
    allRow->addStretch();
    allRow->addWidget(selectAll_);
    groupLayout->addLayout(allRow);
    for (const config::DataGroupInfo& info : config::AllDataGroups()) {
        auto* box = new QCheckBox(group_);
        box->setObjectName(QString::fromLatin1(info.checkBox.data(),
                                               static_cast<qsizetype>(info.checkBox.size())));
        // The group id is used as an index, so boxes_ must have a slot for every id that
        // AllDataGroups returns.
        boxes_[static_cast<std::size_t>(info.id)] = box;
        groupLayout->addWidget(box);
    }

    writeOptions_ = new QGroupBox(this);
    writeOptions_->setObjectName(QStringLiteral("GroupBox_WriteOptions"));
    onlyChanges_ = new QCheckBox(writeOptions_);
    onlyChanges_->setObjectName(QStringLiteral("CheckBox_OnlyChanges"));
    onlyChangesNote_ = new QLabel(writeOptions_);
    onlyChangesNote_->setObjectName(QStringLiteral("Label_OnlyChanges"));
    onlyChangesNote_->setWordWrap(true);
    // The note is kept wider than the base client width so its wrapped text stays readable.
    // offerWriteOptions widens the dialog to fit it.
    onlyChangesNote_->setMinimumWidth(kClientWidth + 60);
    verify_ = new QCheckBox(writeOptions_);
    verify_->setObjectName(QStringLiteral("CheckBox_Verify"));
    auto* optionsLayout = new QVBoxLayout(writeOptions_);
    optionsLayout->addWidget(onlyChanges_);
    optionsLayout->addWidget(onlyChangesNote_);
    optionsLayout->addWidget(verify_);
    // The options start hidden, so a read keeps the compact size until offerWriteOptions shows
    // them for a write.
    writeOptions_->hide();

    begin_ = new QLabel(this);
    begin_->setObjectName(QStringLiteral("LabelBegin"));
    begin_->setAlignment(Qt::AlignCenter);
    yes_ = new QPushButton(this);
    yes_->setObjectName(QStringLiteral("sButton_Yes"));
    yes_->setDefault(true);
    no_ = new QPushButton(this);
    no_->setObjectName(QStringLiteral("sButton_No"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(yes_);
    buttons->addWidget(no_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group_);
    layout->addWidget(writeOptions_);
    layout->addWidget(begin_);
    layout->addLayout(buttons);

    // setLanguage runs only after every widget exists, because it sets the text of each one.
    setLanguage(lang);

    connect(selectAll_, &QCheckBox::clicked, this, &SelectionDialog::selectAllClicked);
    // Each flag is set before accept or reject, so that the overridden reject and closeEvent let
    // the dialog close.
    connect(yes_, &QPushButton::clicked, this, [this] {
        started_ = true;
        accept();
    });
    connect(no_, &QPushButton::clicked, this, [this] {
        declined_ = true;
        QDialog::reject();
    });
}

void SelectionDialog::setLanguage(Language lang) {
    group_->setTitle(Text(lang, "Типи даних", "Types of data"));
    selectAll_->setText(Text(lang, config::kSelectAllUk, config::kSelectAllEn));
    for (const config::DataGroupInfo& info : config::AllDataGroups())
        groupBox(info.id)->setText(Text(lang, info.captionUk, info.captionEn));
    writeOptions_->setTitle(Text(lang, "Запис", "Writing"));
    onlyChanges_->setText(
        Text(lang, "Лише зміни з останнього читання", "Only changes since the last read"));
    // What the option does, in words: it is a promise about the panel's memory.
    onlyChangesNote_->setText(
        Text(lang,
             "Надсилає заголовок і лише блоки, байти яких відрізняються від тих, що панель "
             "надіслала при читанні (або отримала при останньому записі); решту панель зберігає "
             "як є. Якщо після того панель записали чи змінили, нічого не записується.",
             "Sends the head and only the blocks whose bytes differ from those the panel sent "
             "when it was read (or was sent by the last write); the panel keeps the rest as it "
             "is. If the panel was written or changed since, nothing is written."));
    onlyChangesNote_->setAccessibleName(onlyChangesNote_->text());
    verify_->setText(Text(lang, "Прочитати й звірити записане", "Read back and compare"));
    begin_->setText(Text(lang, "Розпочати?", "To start?"));
    yes_->setText(Text(lang, "Так", "Yes"));
    no_->setText(Text(lang, "Ні", "No"));
}

QCheckBox* SelectionDialog::groupBox(config::DataGroup group) const {
    return boxes_[static_cast<std::size_t>(group)];
}

// Both options are unticked on every call, so no earlier choice carries over. Only-changes can be
// ticked only when changesKnown is true.
void SelectionDialog::offerWriteOptions(bool write, bool changesKnown) {
    onlyChanges_->setChecked(false);
    onlyChanges_->setEnabled(changesKnown);
    verify_->setChecked(false);
    writeOptions_->setVisible(write);
    // The read keeps its compact size; the write grows by the options, as wide as their texts.
    if (write) {
        const QSize hint = sizeHint();
        // Example: if the options' hint height is 90, a write dialog is 275 + 90 = 365 pixels high
        // and at least 188 wide.
        setFixedSize(std::max(kClientWidth, hint.width()),
                     kClientHeight + writeOptions_->sizeHint().height());
    } else {
        setFixedSize(kClientWidth, kClientHeight);
    }
}

bool SelectionDialog::onlyChanges() const {
    // The enabled check keeps the result false whenever the last offerWriteOptions call had
    // changesKnown false.
    return onlyChanges_->isEnabled() && onlyChanges_->isChecked();
}

bool SelectionDialog::verify() const {
    return verify_->isChecked();
}

config::Selection SelectionDialog::selection() const {
    config::Selection s;
    for (const config::DataGroupInfo& info : config::AllDataGroups())
        s.SetTicked(info.id, groupBox(info.id)->isChecked());
    return s;
}

void SelectionDialog::selectAllClicked(bool ticked) {
    // Only "Всі" moves all seven; a single box never changes "Всі".
    for (QCheckBox* box : boxes_)
        box->setChecked(ticked);
}

void SelectionDialog::showEvent(QShowEvent* event) {
    // A choice is never carried over: every operation starts with everything ticked.
    selectAll_->setChecked(true);
    for (QCheckBox* box : boxes_)
        box->setChecked(true);
    // The flags are reset because the dialog object is reused. A leftover answer would otherwise
    // let Esc close the dialog at once.
    started_ = false;
    declined_ = false;
    yes_->setFocus();
    QDialog::showEvent(event);
}

void SelectionDialog::reject() {
    // Esc, the close button, Alt+F4: refused until one of the two answers was given.
    if (started_ || declined_)
        QDialog::reject();
}

void SelectionDialog::closeEvent(QCloseEvent* event) {
    // The window's close button reaches closeEvent; ignoring the event keeps the dialog open, as
    // reject does.
    if (started_ || declined_)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

}  // namespace quorin::app
