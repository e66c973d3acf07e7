/*
 * Edits one expander record at a time: its type and eight option bits, stored as two hex entries
 * per expander index. fillFields decodes the entries into the controls and storeFields encodes the
 * controls back. readModule and writeModule run a board operation on the link thread. A read that
 * returns an option byte is written into the document by takeModuleOptions as a history step. A
 * write sends the options the document holds, not what the checks show, and refuses when those
 * cannot be decoded.
 */
#include "ExpanderPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "app/editor/EditorHost.h"
#include "app/editor/Form.h"
#include "app/editor/OpenConfiguration.h"
#include "app/editor/PageStack.h"
#include "app/shell/OperationRunner.h"
#include "app/shell/Prompter.h"
#include "config/ConfigDocument.h"
#include "config/SettingsCatalogue.h"
#include "config/records/ExpanderRecord.h"
#include "config/records/ValueTables.h"
#include "monitor/ExpanderProgramming.h"

namespace quorin::app::editor {

namespace {

namespace tree = config::tree;
using config::ArrayId;

const RecordKind kKind{"sTabSheet_Extendet",
                       tree::kExpanders + 1,
                       config::kExpanderCount,
                       ArrayId::RAM_EXTENDERS_TEXT,
                       {"Розширювач", "Expander"}};

// Options 1-8 are captioned by their number only: what each means depends on the type, which
// the note below them explains.
constexpr Bi kOptionCaptions[8] = {
    {"- 1", "- 1"}, {"- 2", "- 2"}, {"- 3", "- 3"}, {"- 4", "- 4"},
    {"- 5", "- 5"}, {"- 6", "- 6"}, {"- 7", "- 7"}, {"- 8", "- 8"},
};

constexpr Bi kOptionMeanings{
    "Значення опцій залежить від типу розширювача (інші опції не використовуються):\n"
    "XTB-8: 3 - контроль виходу сирени; 4 - контроль тампера.\n"
    "XKP-2: 1 - клавіатура керує лише своєю групою; 4 - контроль тампера; 5 - зона 2 працює як "
    "зчитувач ключів TM; 6-7-8 - підключена клавіатура: 0-0-0 немає, 1-0-0 CA-6 KLED, "
    "0-1-0 CA-10 KLED.\n"
    "XRF-6: 2 - контроль основного і резервного живлення; 3 - контроль виходу сирени; "
    "4 - контроль тампера на вході TM (коли режим TM вимкнено).",
    "What an option means depends on the expander type (the others have none):\n"
    "XTB-8: 3 supervise the siren output; 4 supervise the tamper.\n"
    "XKP-2: 1 the keypad reaches only its own group; 4 supervise the tamper; 5 zone 2 works as "
    "a TM key reader; 6-7-8 the connected keypad: 0-0-0 none, 1-0-0 CA-6 KLED, "
    "0-1-0 CA-10 KLED.\n"
    "XRF-6: 2 supervise main and backup supply; 3 supervise the siren output; 4 supervise the "
    "tamper on the TM input (when TM mode is off).",
};

constexpr Bi kModuleNote{
    "Для прямого програмування плати XRF-6 підключіть USB-адаптер до роз`єму \"Х4\" плати. "
    "Спочатку встановіть опції.",
    "To program an XRF-6 board directly, plug the USB adapter into the board's \"X4\" "
    "connector. Set the options first.",
};

// The option byte the board would be programmed with; nullopt when the record cannot be read
// (a damaged file): the board must not be given options nobody chose.
std::optional<std::uint8_t> OptionByte(std::string_view optionsHex) {
    // Only the options entry is examined here. Any NotHex or WrongLength problem rejects the
    // record, while other problem kinds still return the decoded options.
    const auto decoded = config::DecodeExpander("00", optionsHex);
    for (const config::RecordProblem& p : decoded.problems) {
        if (p.kind == config::ProblemKind::NotHex || p.kind == config::ProblemKind::WrongLength)
            return std::nullopt;
    }
    return decoded.fields.options;
}

// The password the installer logged in with, as the panel takes it.
}  // namespace

ExpanderPage::ExpanderPage(const EditorContext& context, QObject* parent)
    : RecordPage(context, kKind, parent) {
    QWidget* page = content();

    QGroupBox* expander = AddBox(page, "sGroupBox_Extendet", {"Розширювач", "Expander"});
    addNameEdit(expander, "EeAdr_TextExtenders", {"Назва", "Name"});
    type_ = new QComboBox(expander);
    type_->setObjectName(QStringLiteral("sComboBox_TypeExtender"));
    type_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    AddLabelled(expander, type_, "sLabel172", {"Тип розширювача", "Expander type"});
    SetItems(type_, config::Items(config::ValueList::ExpanderType));

    optionBox_ = AddBox(page, "sGroupBox10", {"Опції розширювача", "Expander options"});
    // Option n is stored in options_[n-1], so bit order follows the check order that Bits and
    // ShowBits use.
    for (int option = 1; option <= 8; ++option) {
        const std::string name(config::ExpanderOptionControl(option));
        options_[static_cast<std::size_t>(option - 1)] =
            AddCheck(optionBox_, name.c_str(), kOptionCaptions[option - 1]);
    }
    AddNote(optionBox_, "sLabel173", kOptionMeanings);

    module_ = AddBox(page, "sPanel21", {"Плата XRF-6", "XRF-6 board"});
    AddNote(module_, "sLabel341", kModuleNote);
    // The two buttons side by side, at their own width, under the note.
    QWidget* buttons = AddRow(module_);
    QPushButton* readButton = AddButton(buttons, "Butt_XRF_Read", {"Прочитати", "Read"});
    QPushButton* writeButton = AddButton(buttons, "Butt_XRF_Write", {"Записати", "Write"});
    connect(readButton, &QPushButton::clicked, this, &ExpanderPage::readModule);
    connect(writeButton, &QPushButton::clicked, this, &ExpanderPage::writeModule);

    watch(type_);
    for (QAbstractButton* option : options_)
        watch(option);
}

std::vector<config::RecordProblem> ExpanderPage::fillFields(int index) {
    // The type and the options live in two separate arrays under the same index. The decode
    // problems go back to the caller unchanged.
    const auto decoded = config::DecodeExpander(document().Entry(ArrayId::RAM_TYPE_EXT, index),
                                                document().Entry(ArrayId::RAM_EXT, index));
    Show(type_, decoded.fields.type);
    ShowBits(options_, decoded.fields.options);
    return decoded.problems;
}

void ExpanderPage::storeFields(int index, QWidget*) {
    config::ExpanderRecord expander;
    expander.type = Position(type_);
    // Eight checks give at most eight bits, so the value fits the byte.
    expander.options = static_cast<std::uint8_t>(Bits(options_));
    const config::ExpanderHex hex = config::Encode(expander);
    document().SetEntry(ArrayId::RAM_TYPE_EXT, index, hex.type);
    document().SetEntry(ArrayId::RAM_EXT, index, hex.options);
}

void ExpanderPage::retranslate() {
    // The board programming and the options it carries are not offered in English.
    const bool ukrainian = language() != Language::English;
    optionBox_->setVisible(ukrainian);
    module_->setVisible(ukrainian);
}

void ExpanderPage::readModule() {
    const int index = shownIndex();
    // A negative index means no expander is shown. A busy runner makes the click do nothing, not
    // queue.
    if (index < 0 || host().operations().busy())
        return;
    SystemBeep(Beep::Information);
    if (!host().ensureLinkReady())
        return;
    // The password is read here on the window's thread and captured by value for the link thread.
    const std::string password = host().loginPassword();
    host().operations().run(
        [password](LinkSession& session) {
            session.setInstallerPassword(password);
            return ReadExpanderModule(session);
        },
        [this, index](ExpanderModuleRead result) {
            // Recorded with a 1-based expander number: index 2 logs "module read --expander 3".
            host().recordCommand(QStringLiteral("module read --expander %1").arg(index + 1),
                                 result.status);
            if (result.status == OperationStatus::PortNotOpen) {
                host().promptOpenPort();
                return;
            }
            // The options are kept once the three registers are read, even when the address
            // read after them failed.
            if (result.optionByte)
                takeModuleOptions(index, *result.optionByte);
        });
}

void ExpanderPage::writeModule() {
    const int index = shownIndex();
    if (index < 0 || host().operations().busy())
        return;
    SystemBeep(Beep::Information);
    if (!host().ensureLinkReady())
        return;
    // Options come from the document, so the board receives what is stored for this index. Checks
    // changed but not yet stored do not reach it.
    const auto options = OptionByte(document().Entry(ArrayId::RAM_EXT, index));
    // A record that cannot be decoded is not written: the installer is told, and nothing is sent.
    if (!options) {
        const QString n = QString::number(index + 1);
        host().showMessage(
            MessageKind::Error,
            language() == Language::English
                ? QStringLiteral("The options of expander %1 are damaged: set them on the page "
                                 "before writing the XRF-6 board.")
                      .arg(n)
                : QStringLiteral("Опції розширювача %1 пошкоджені: встановіть їх на сторінці "
                                 "перед записом у плату XRF-6.")
                      .arg(n));
        return;
    }
    const std::string password = host().loginPassword();
    const int expander = index + 1;
    const std::uint8_t optionByte = *options;
    host().operations().run(
        [password, expander, optionByte](LinkSession& session) {
            session.setInstallerPassword(password);
            return WriteExpanderModule(session, expander, optionByte);
        },
        [this, expander, optionByte](OperationStatus status) {
            // Two upper-case hex digits: optionByte 10 becomes "a", then "0a", then "0A", logged
            // as "--options 0A".
            const QString hex =
                QString::number(optionByte, 16).rightJustified(2, QLatin1Char('0')).toUpper();
            host().recordCommand(
                QStringLiteral("module write --expander %1 --options %2").arg(expander).arg(hex),
                status);
            if (status == OperationStatus::PortNotOpen)
                host().promptOpenPort();
        });
}

void ExpanderPage::takeModuleOptions(int index, std::uint8_t options) {
    config::ExpanderRecord expander;
    expander.options = options;
    // Only the options entry is replaced; the type entry stays as it was.
    document().SetEntry(ArrayId::RAM_EXT, index, config::Encode(expander).options);
    // An empty name lets record name the step from the difference. The node is this expander's,
    // firstNode + index.
    context().configuration.history().record({}, kind().firstNode + index);
    // The page is shown again only while it still shows this expander: refilling it elsewhere
    // would take the installer away from the page they moved to meanwhile.
    if (shownIndex() == index && pages().currentPageName() == QLatin1String(kKind.page))
        refill();
}

}  // namespace quorin::app::editor
