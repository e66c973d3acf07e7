/*
 * Builds the user page's widgets and moves one user record between them and the document. The
 * constructor creates the user box and the nine boxes of kBoxes, fills their lists and edits, and
 * passes every input to watch. fillFields decodes entry index of RAM_USERS and shows it, while
 * storeFields reads all widgets back into a UserRecord and writes its encoding to the same entry.
 * Byte 3 of the record has two views, the eight target check boxes and the channel list, and the
 * action picks which one is stored. applyVisibility shows the boxes VisibleUserBoxes allows and
 * retitles the targets box for the current action.
 */
#include "UserPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "app/editor/Form.h"
#include "app/shell/PasswordReveal.h"
#include "config/ConfigDocument.h"
#include "config/SettingsCatalogue.h"
#include "config/records/UserRecord.h"
#include "config/records/ValueTables.h"

namespace quorin::app::editor {

namespace {

namespace tree = config::tree;
using config::ArrayId;
using config::UserRecord;

const RecordKind kKind{
    "sTabSheet_USERS", tree::kUsers + 1, 64, ArrayId::RAM_USERS_TEXT, {"Користувач", "User"}};

// Ties each UserBox to its group box's object name and caption. The constructor adds boxes in
// array order, which sets the page layout, but files each one in boxes_ by its box value, so
// lookups do not depend on that order.
struct BoxSpec {
    UserBox box;
    const char* name;
    Bi caption;
};

// In page order, which is UserBox order.
constexpr BoxSpec kBoxes[kUserBoxCount] = {
    {UserBox::Password, "sGroupBox_Pass", {"Комбінація цифр", "Digit combination"}},
    {UserBox::Key, "sGroupBox_U_KLUCH", {"Ключ ТМ або брелок", "TM key or keyfob"}},
    {UserBox::Zone, "sGroupBox_USER_ZONE", {"Зона", "Zone"}},
    {UserBox::Schedule, "sGroupBox_USER_SHE", {"Розклад", "Schedule"}},
    {UserBox::Phone,
     "sGroupBox_USER_SIM",
     {"Телефон (наприклад, 380506459564)", "Telephone (for example, 380506459564)"}},
    {UserBox::Action, "sGroupBox_UsAction", {"Дія", "Action"}},
    {UserBox::Targets, "sGroupBox_UsGr", {"Групи", "Groups"}},
    {UserBox::Channel, "sGroupBox_CreatNomCh", {"Створює номер каналу", "Creates channel number"}},
    {UserBox::Options, "sGroupBox_Spilne", {"Опції", "Options"}},
};

// The member pointer lets fillFields and storeFields copy each check box to and from its
// UserRecord flag in one loop. options_ holds three pointers, so a fourth entry here needs that
// array widened too.
struct Option {
    const char* name;
    Bi caption;
    bool UserRecord::*member;
};

// Bits 0-2 of byte 1, in bit order.
constexpr Option kOptions[] = {
    {"sCheckBox_UsForse", {"Під примусом", "Under duress"}, &UserRecord::underDuress},
    {"_ee_us_instant",
     {"Відмінить затримку групи", "Cancels the group delay"},
     &UserRecord::cancelsGroupDelay},
    {"_ee_us_event",
     {"Передавати подію дії користувача", "Send the user action event"},
     &UserRecord::sendsActionEvent},
};

// Captions of the byte-3 check boxes: group or output 1-8.
constexpr std::string_view kTargetNumbers[] = {"1", "2", "3", "4", "5", "6", "7", "8"};

constexpr int kNumbers = 256;     // channel and reported number, 0-255
constexpr int kZones = 65;        // 0-64
constexpr int kSchedules = 25;    // 0-24
constexpr int kKeyDigits = 18;    // the whole type data
// Also the edit's length limit, so no more than 12 digits can be typed.
constexpr int kPhoneDigits = 12;  // what the page shows back of a stored number

// Codes and numbers: only the characters the panel takes, and an edit as wide as the longest.
void Restrict(QLineEdit* edit, const QString& pattern, int maxLength) {
    // maxLength caps the count and the validator the characters. The width is that of maxLength +
    // 4 letters W, so the 18-digit key code edit is as wide as 22 Ws. The validator is parented to
    // the edit, so Qt deletes it with the edit.
    edit->setMaxLength(maxLength);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
    edit->setMaximumWidth(
        edit->fontMetrics().horizontalAdvance(QString(maxLength + 4, QLatin1Char('W'))));
}

}  // namespace

// All nine boxes are created whatever the type; which of them show is left to applyVisibility.
UserPage::UserPage(const EditorContext& context, QObject* parent)
    : RecordPage(context, kKind, parent) {
    QWidget* page = content();

    QGroupBox* user = AddBox(page, "sGroupBox_UserMain", {"Користувач", "User"});
    addNameEdit(user, "sEdit_User_TEXT", {"Ім`я користувача", "User name"});
    type_ = AddList(user, "sComboBox_UserType", {"Тип користувача", "User type"});
    SetItems(type_, config::Items(config::ValueList::UserType));
    number_ = AddList(user, "sComboBox_UserZonePzn",
                      {"Номер користувача для ПЦН", "User number for the CMS"});
    SetNumbers(number_, 0, kNumbers);

    for (const BoxSpec& spec : kBoxes)
        boxes_[BoxBit(spec.box)] = AddBox(page, spec.name, spec.caption);

    QGroupBox* pass = boxes_[BoxBit(UserBox::Password)];
    password_ = new QLineEdit(pass);
    password_->setObjectName(QStringLiteral("sEdit_UserPass"));
    AddLabelled(pass, password_, "sLabel58", {"Пароль (до 9 цифр)", "Password (up to 9 digits)"});
    Restrict(password_, QStringLiteral("[0-9]*"), config::kMaxPasswordDigits);
    pass->layout()->setAlignment(password_, Qt::AlignLeft);
    // Masked with "*" whatever the style's own mask character.
    password_->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    auto* reveal = new QPushButton(pass);
    reveal->setObjectName(QStringLiteral("sBitBtn1"));
    SetTexts(reveal, {"Показати", "Show"});
    // The button right beside the edit.
    auto* passGrid = qobject_cast<QGridLayout*>(pass->layout());
    // NextRow(pass) - 1 is the last row used, the one holding the password edit, and column 2
    // follows its label and edit. Stretch moves from column 1 to column 3, so spare width gathers
    // past the button instead of widening the edit.
    passGrid->addWidget(reveal, NextRow(pass) - 1, 2);
    passGrid->setColumnStretch(1, 0);
    passGrid->setColumnStretch(3, 1);
    AttachPasswordReveal(reveal, password_);

    QGroupBox* key = boxes_[BoxBit(UserBox::Key)];
    keyCode_ = new QLineEdit(key);
    keyCode_->setObjectName(QStringLiteral("sEdit_COD_US_KLUCH"));
    AddLabelled(key, keyCode_, "sLabel_UKCOD", {"Код ключа", "Key code"});
    Restrict(keyCode_, QStringLiteral("[0-9A-Fa-f]*"), kKeyDigits);
    key->layout()->setAlignment(keyCode_, Qt::AlignLeft);
    AddNote(key, "sLabel_USR_RD_TM",
            {"До 18 шістнадцяткових цифр (0-9, A-F)", "Up to 18 hexadecimal digits (0-9, A-F)"});

    QGroupBox* zone = boxes_[BoxBit(UserBox::Zone)];
    zone_ = new QComboBox(zone);
    zone_->setObjectName(QStringLiteral("sComboBox_UNZ"));
    AddLabelled(zone, zone_, "sLabel125", {"Номер зони", "Zone number"});
    SetNumbers(zone_, 0, kZones);

    QGroupBox* schedule = boxes_[BoxBit(UserBox::Schedule)];
    schedule_ = new QComboBox(schedule);
    schedule_->setObjectName(QStringLiteral("sComboBox_UZRSHE"));
    AddLabelled(schedule, schedule_, "sLabel118", {"Номер розкладу", "Schedule number"});
    SetNumbers(schedule_, 0, kSchedules);

    QGroupBox* phone = boxes_[BoxBit(UserBox::Phone)];
    phone_ = new QLineEdit(phone);
    phone_->setObjectName(QStringLiteral("sEdit_NOMER_SIM"));
    AddLabelled(phone, phone_, "sLabel97", {"Номер телефону", "Telephone number"});
    Restrict(phone_, QStringLiteral("[0-9]*"), kPhoneDigits);
    phone->layout()->setAlignment(phone_, Qt::AlignLeft);

    action_ = AddList(boxes_[BoxBit(UserBox::Action)], "sComboBox_UserAccess", {});
    SetItems(action_, config::Items(config::ValueList::UserAction));

    // Eight numbered boxes side by side: groups 1-8, or outputs 1-8 for actions 9-11.
    QGroupBox* targets = boxes_[BoxBit(UserBox::Targets)];
    auto* grid = qobject_cast<QGridLayout*>(targets->layout());
    for (std::size_t k = 0; k < targets_.size(); ++k) {
        auto* bit = new QCheckBox(targets);
        // Object names run from _BIT_0 to _BIT_7, counted from 0, while the captions from
        // kTargetNumbers run from 1 to 8.
        bit->setObjectName(QStringLiteral("sCheckBox_User_BIT_%1").arg(k));
        SetTexts(bit, {kTargetNumbers[k], kTargetNumbers[k]});
        grid->addWidget(bit, 0, static_cast<int>(k));
        targets_[k] = bit;
    }
    grid->setColumnStretch(1, 0);
    // Column 8, just past the last box, takes all spare width, so the eight boxes stay packed at
    // the left.
    grid->setColumnStretch(static_cast<int>(targets_.size()), 1);

    channel_ = AddList(boxes_[BoxBit(UserBox::Channel)], "sComboBox_UsCrNoCh", {});
    SetNumbers(channel_, 0, kNumbers);

    QGroupBox* options = boxes_[BoxBit(UserBox::Options)];
    for (std::size_t i = 0; i < std::size(kOptions); ++i)
        options_[i] = AddCheck(options, kOptions[i].name, kOptions[i].caption);

    // Every single-value input that storeFields reads is listed here. An added field must join the
    // list, and the array size must change with it.
    watch(std::array<QWidget*, 9>{type_, number_, password_, keyCode_, zone_, schedule_, phone_,
                                  action_, channel_});
    for (QCheckBox* option : options_)
        watch(option);
    for (QAbstractButton* bit : targets_)
        watch(bit);
}

std::vector<config::RecordProblem> UserPage::fillFields(int index) {
    // The problems the decoder reports are returned unchanged. The values shown are the decoded
    // ones as AsShownOnPage adjusts them for this index.
    const auto decoded = config::DecodeUser(document().Entry(ArrayId::RAM_USERS, index));
    const UserRecord u = config::AsShownOnPage(decoded.fields, index);
    Show(type_, u.type);
    Show(number_, u.reportedNumber);
    password_->setText(Utf8(u.password));
    keyCode_->setText(Utf8(u.keyCode));
    Show(zone_, u.zone);
    Show(schedule_, u.schedule);
    phone_->setText(Utf8(u.phone));
    Show(action_, u.action);
    // Byte 3 goes into both views whatever the action: switching to or from action 8 starts from
    // what the record holds.
    ShowBits(targets_, u.targets);
    Show(channel_, u.targets);
    for (std::size_t i = 0; i < std::size(kOptions); ++i)
        options_[i]->setChecked(u.*kOptions[i].member);
    return decoded.problems;
}

void UserPage::storeFields(int index, QWidget*) {
    // Visibility is brought up to date first, so a change of type or action shows and hides boxes
    // before the record is written. The changed widget is not needed because every field is stored
    // on each call.
    applyVisibility();
    UserRecord u;
    u.type = Position(type_);
    u.reportedNumber = Position(number_);  // as shown: 0 shown as the user's number stays it
    u.password = ToLatin(password_->text());
    u.keyCode = ToLatin(keyCode_->text());
    u.zone = Position(zone_);
    u.schedule = Position(schedule_);
    u.phone = ToLatin(phone_->text());
    u.action = Position(action_);
    // Byte 3 comes only from the view the action uses: the channel list position for a channel
    // action, otherwise the check-box mask. The other view's contents are dropped, which is why
    // fillFields loads both.
    u.targets = config::TargetsIsChannel(u.action) ? Position(channel_)
                                                   : static_cast<std::uint8_t>(Bits(targets_));
    for (std::size_t i = 0; i < std::size(kOptions); ++i)
        u.*kOptions[i].member = options_[i]->isChecked();
    // The whole record is re-encoded from the widgets and replaces entry index.
    document().SetEntry(ArrayId::RAM_USERS, index, config::Encode(u));
}

void UserPage::applyVisibility() {
    // For example, type 7 shows the Key, Targets and Options boxes whatever the action. Type 2
    // with action 8 shows Password, Action and Channel.
    const UserBoxes shown = VisibleUserBoxes(Shown(type_), Shown(action_));
    // Bit i of the set and boxes_[i] are both indexed by BoxBit, so they name the same box.
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        boxes_[i]->setVisible(shown.test(i));
    showTargetsCaption(Position(action_));
}

void UserPage::showTargetsCaption(std::uint8_t action) {
    QGroupBox* box = boxes_[BoxBit(UserBox::Targets)];
    // Both texts travel with the box, so a later language switch shows the right one.
    SetTexts(box, {config::TargetsCaption(action, Language::Ukrainian),
                   config::TargetsCaption(action, Language::English)});
    // The title shown now is picked from the pair just stored for the page's current language, and
    // the accessible name copies it.
    box->setTitle(TextOf(box, language()));
    box->setAccessibleName(box->title());
}

}  // namespace quorin::app::editor
