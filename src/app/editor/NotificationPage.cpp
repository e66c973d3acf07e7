#include "NotificationPage.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QValidator>

#include "app/editor/Form.h"
#include "config/ConfigDocument.h"
#include "config/SettingsCatalogue.h"
#include "config/records/NameSlot.h"
#include "config/records/NotificationNumber.h"
#include "config/records/NotificationRecord.h"
#include "config/records/ValueTables.h"

namespace quorin::app::editor {

namespace {

namespace tree = config::tree;
using config::ArrayId;

const RecordKind kKind{"sTabSheet_PHONE",
                       tree::kNotification + 1,
                       8,
                       ArrayId::RAM_PHONES_TEXT,
                       {"Оповіщення", "Notification"}};

constexpr int kGroups = 8;
constexpr int kZones = 64;
constexpr int kZoneColumns = 4;  // 16 zones a column: long zone names still fit beside the tree

// Which of the ruled controls each notification type offers (columns in the order of
// NotificationPage::Ruled). Voice calls carry group alarms only; text messages (SMS, Telegram,
// Informer) carry arming, zone alarms and service events; the number serves SMS and voice, the
// bot Telegram and Informer.
constexpr bool kRules[][NotificationPage::kRuled] = {
    // arming  group alarms  zones  service  text note  voice note  number  bot
    {false, false, false, false, false, false, false, false},  // 0 not used
    {true, false, true, true, true, false, true, false},       // 1 SMS
    {false, true, false, false, false, true, true, false},     // 2 voice
    {true, false, true, true, true, false, false, true},       // 3 Telegram
    {true, false, true, true, true, false, false, true},       // 4 Informer
};

constexpr Bi kServiceCaptions[] = {
    {"Живлення 220В", "Mains 220V"},
    {"Тампер", "Tamper"},
    {"Несправність", "Fault"},
};

constexpr Bi kLeftColumn{"Колонка 1", "Column 1"};
constexpr Bi kRightColumn{"Колонка 2", "Column 2"};
constexpr Bi kServiceBox{"Сервісні події", "Service events"};

// The number as the panel dials it: digits, the international form opening with "A". Anything
// else would not survive the record's digit pairs.
class NumberValidator final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        static const QRegularExpression kNumber(QStringLiteral("^A?[0-9]*$"));
        return input.size() <= config::kMaxNotificationNumber && kNumber.match(input).hasMatch()
                   ? Acceptable
                   : Invalid;
    }
};

QString Name(const QString& prefix, int n) {
    return prefix + QString::number(n);
}

template <class W>
W* Make(QWidget* parent, const QString& name) {
    auto* w = new W(parent);
    w->setObjectName(name);
    return w;
}

// A grid of its own inside a box, spanning the box's two columns.
QGridLayout* InnerGrid(QWidget* box) {
    auto* holder = new QWidget(box);
    auto* grid = new QGridLayout(holder);
    grid->setContentsMargins(0, 0, 0, 0);
    AddWide(box, holder);
    return grid;
}

QString Spoken(const QString& text) {
    return QString(text).remove(QLatin1Char('&')).simplified();
}

}  // namespace

NotificationPage::NotificationPage(const EditorContext& context, QObject* parent)
    : RecordPage(context, kKind, parent) {
    QWidget* page = content();
    buildRecipient(page);
    buildNotes(page);
    buildEvents(page);

    watch(std::array<QWidget*, 2>{type_, number_});
    for (const auto* column : {&groupAlarms_, &armingLeft_, &armingRight_, &service_}) {
        for (QAbstractButton* box : *column)
            watch(box);
    }
    for (QAbstractButton* zone : zones_)
        watch(zone);
}

void NotificationPage::buildRecipient(QWidget* page) {
    QWidget* row = AddRow(page);
    QGroupBox* recipient = AddBox(row, "sGroupBox_PU_Recipient", {"Отримувач", "Recipient"});
    addNameEdit(recipient, "EeAdr_TextPH_U", {"Ім`я", "Name"}, "sLabel339");
    type_ = new QComboBox(recipient);
    type_->setObjectName(QStringLiteral("EeAdr_PH_USER"));
    AddLabelled(recipient, type_, "sLabel104", {"Тип оповіщення", "Notification type"});
    SetItems(type_, config::Items(config::ValueList::NotificationType));

    QGroupBox* numberBox = AddBox(row, "sGroupBox_USR_Nomer", {"Номер телефону", "Phone number"});
    number_ = new QLineEdit(numberBox);
    number_->setObjectName(QStringLiteral("AdvEdit_PU"));
    number_->setMaxLength(config::kMaxNotificationNumber);
    number_->setValidator(new NumberValidator(number_));
    AddLabelled(numberBox, number_, "sLabel418",
                {"Номер (формат A380... або 067...)", "Number (format A380... or 067...)"});
    ruled_[Number] = {numberBox};

    // The bot's name, key and chat are settings of the whole panel, kept on the page of the
    // notification branch; a recipient of a bot type only chooses what it is told.
    QGroupBox* bot = AddBox(row, "sGroupBox_USR_BOT", {"Telegram", "Telegram"});
    AddNote(bot, "sLabel_USR_BOT_Note",
            {"Ім`я об`єкта, ключ бота і ID чату Telegram задаються на сторінці «Автономний».",
             "The object name, bot key and chat ID of Telegram are set on the \"Notification\" "
             "page."});
    ruled_[Bot] = {bot};
}

void NotificationPage::buildNotes(QWidget* page) {
    // Notes without a box: a box would stay as an empty frame while its note is hidden.
    auto* notes = new QWidget(page);
    auto* grid = new QGridLayout(notes);
    grid->setContentsMargins(0, 0, 0, 0);
    QWidget* row = AddRow(page);
    qobject_cast<QBoxLayout*>(row->layout())->insertWidget(0, notes, 1);
    QLabel* textHeading =
        AddNote(notes, "sLabel_SMSTEO_1", {"Тексти повідомлень", "Message texts"});
    QLabel* text = AddNote(notes, "sLabel_SMSTEO",
                           {"Тексти записуються в групах, зонах і користувачах",
                            "The texts are written in groups, zones and users"});
    QLabel* voiceHeading = AddNote(notes, "sLabel_VOICETEO_1", {"Голосові фрази", "Voice phrases"});
    QLabel* voice = AddNote(
        notes, "sLabel_VOICETEO",
        {"Голосові фрази записуються в самому приладі, через його голосове меню: зателефонуйте "
         "на номер SIM-картки приладу, введіть пароль голосового меню і виберіть запис фраз.",
         "Voice phrases are recorded in the panel itself, through its voice menu: call the number "
         "of the panel's SIM card, enter the voice menu password and choose phrase recording."});
    QFont bold = textHeading->font();
    bold.setBold(true);
    textHeading->setFont(bold);
    voiceHeading->setFont(bold);
    ruled_[TextNote] = {textHeading, text};
    ruled_[VoiceNote] = {voiceHeading, voice};
}

void NotificationPage::buildEvents(QWidget* page) {
    QWidget* row = AddRow(page);

    QGroupBox* alarms = AddBox(row, "sGroupBox_PUS_ALGR", {"Тривоги груп", "Group alarms"});
    for (int g = 0; g < kGroups; ++g) {
        auto* box = Make<QCheckBox>(alarms, Name(QStringLiteral("sCheckBox_ALGR_"), g + 1));
        AddWide(alarms, box);
        groupAlarms_[static_cast<std::size_t>(g)] = box;
    }
    ruled_[GroupAlarms] = {alarms};

    // Both columns hold one box per group beside the group's name; the panel gives each column
    // its own meaning, the page only carries the bits.
    QGroupBox* arming =
        AddBox(row, "sGroupBox_PUSPZ", {"Постановка/зняття груп", "Arming/disarming of groups"});
    QGridLayout* grid = InnerGrid(arming);
    auto heading = [arming](const char* name, Bi text) {
        auto* l = Make<QLabel>(arming, QLatin1String(name));
        SetTexts(l, text);
        return l;
    };
    grid->addWidget(heading("sLabel416", {"Група", "Group"}), 0, 0);
    leftHeading_ = heading("sLabel419", kLeftColumn);
    rightHeading_ = heading("sLabel417", kRightColumn);
    grid->addWidget(leftHeading_, 0, 1, Qt::AlignHCenter);
    grid->addWidget(rightHeading_, 0, 2, Qt::AlignHCenter);
    for (int g = 0; g < kGroups; ++g) {
        const auto i = static_cast<std::size_t>(g);
        groupNames_[i] = Make<QLabel>(arming, Name(QStringLiteral("sLabel_PU_GR_"), g + 1));
        armingLeft_[i] = Make<QCheckBox>(arming, Name(QStringLiteral("sCheckBox_GRPOP_"), g + 1));
        armingRight_[i] = Make<QCheckBox>(arming, Name(QStringLiteral("sCheckBox_GRP_"), g + 1));
        grid->addWidget(groupNames_[i], g + 1, 0);
        grid->addWidget(armingLeft_[i], g + 1, 1, Qt::AlignHCenter);
        grid->addWidget(armingRight_[i], g + 1, 2, Qt::AlignHCenter);
    }
    ruled_[Arming] = {arming};

    QGroupBox* service = AddBox(row, "sGroupBox_PSUSES", kServiceBox);
    for (int b = 0; b < 8; ++b) {
        const QString name = Name(QStringLiteral("sCheckBox_SPP_"), b + 1);
        QAbstractButton* box = nullptr;
        if (b < static_cast<int>(std::size(kServiceCaptions))) {
            box = AddCheck(service, name.toLatin1().constData(),
                           kServiceCaptions[static_cast<std::size_t>(b)]);
        } else {
            // Bits the panel defines without a caption: carried as they are.
            box = Make<QCheckBox>(service, name);
            AddWide(service, box);
        }
        service_[static_cast<std::size_t>(b)] = box;
    }
    ruled_[ServiceEvents] = {service};

    QGroupBox* zones = AddBox(page, "sGroupBox_PSUZA", {"Тривоги зон", "Zone alarms"});
    QGridLayout* zoneGrid = InnerGrid(zones);
    constexpr int kRows = kZones / kZoneColumns;
    for (int z = 0; z < kZones; ++z) {
        auto* box = Make<QCheckBox>(zones, Name(QStringLiteral("sCheckBox_ZP_"), z + 1));
        zoneGrid->addWidget(box, z % kRows, z / kRows);
        zones_[static_cast<std::size_t>(z)] = box;
    }
    ruled_[ZoneAlarms] = {zones};
}

void NotificationPage::showNames() {
    const Language lang = language();
    const QString left = Spoken(Utf8(Pick(lang, kLeftColumn.uk, kLeftColumn.en)));
    const QString right = Spoken(Utf8(Pick(lang, kRightColumn.uk, kRightColumn.en)));
    for (int g = 0; g < kGroups; ++g) {
        const auto i = static_cast<std::size_t>(g);
        const QString name =
            FromCp1251(config::NameText(document().Entry(ArrayId::RAM_GROUPES_TEXT, g)));
        groupAlarms_[i]->setText(name);
        groupAlarms_[i]->setAccessibleName(name);
        groupNames_[i]->setText(name);
        armingLeft_[i]->setAccessibleName(name + QStringLiteral(", ") + left);
        armingRight_[i]->setAccessibleName(name + QStringLiteral(", ") + right);
    }
    for (int z = 0; z < kZones; ++z) {
        const QString name =
            FromCp1251(config::NameText(document().Entry(ArrayId::RAM_ZONES_TEXT, z)));
        zones_[static_cast<std::size_t>(z)]->setText(name);
        zones_[static_cast<std::size_t>(z)]->setAccessibleName(name);
    }
}

void NotificationPage::nameUncaptioned() {
    const QString box = Utf8(Pick(language(), kServiceBox.uk, kServiceBox.en));
    for (std::size_t b = std::size(kServiceCaptions); b < service_.size(); ++b)
        service_[b]->setAccessibleName(box + QLatin1Char(' ') + QString::number(b + 1));
}

void NotificationPage::retranslate() {
    showNames();
    nameUncaptioned();
}

std::vector<config::RecordProblem> NotificationPage::fillFields(int index) {
    showNames();
    const auto record = config::DecodeNotification(document().Entry(ArrayId::RAM_TUNES_PH, index));
    const auto number =
        config::DecodeNotificationNumber(document().Entry(ArrayId::RAM_PHONES, index));
    const config::NotificationRecord& n = record.fields;
    Show(type_, n.type);
    ShowBits(groupAlarms_, n.groupAlarms);
    ShowBits(armingLeft_, n.armingLeft);
    ShowBits(armingRight_, n.armingRight);
    ShowBits(zones_, n.zoneAlarms);
    ShowBits(service_, n.serviceEvents);
    number_->setText(Utf8(config::DisplayText(number.fields)));
    std::vector<config::RecordProblem> problems = record.problems;
    problems.insert(problems.end(), number.problems.begin(), number.problems.end());
    return problems;
}

void NotificationPage::storeFields(int index, QWidget*) {
    config::NotificationRecord n;
    n.type = Position(type_);
    n.groupAlarms = static_cast<std::uint8_t>(Bits(groupAlarms_));
    n.armingLeft = static_cast<std::uint8_t>(Bits(armingLeft_));
    n.armingRight = static_cast<std::uint8_t>(Bits(armingRight_));
    n.zoneAlarms = Bits(zones_);
    n.serviceEvents = static_cast<std::uint8_t>(Bits(service_));
    document().SetEntry(ArrayId::RAM_TUNES_PH, index, config::Encode(n));
    document().SetEntry(ArrayId::RAM_PHONES, index,
                        config::Encode(config::NotificationNumber{ToLatin(number_->text())}));
    applyVisibility();
}

void NotificationPage::applyVisibility() {
    // A type no list item has (a damaged record) offers nothing, as "not used" does.
    const int type = Shown(type_);
    const bool known = type >= 0 && type < static_cast<int>(std::size(kRules));
    for (int r = 0; r < kRuled; ++r) {
        const bool visible = known && kRules[type][r];
        for (QWidget* w : ruled_[static_cast<std::size_t>(r)])
            w->setVisible(visible);
    }
}

}  // namespace quorin::app::editor
