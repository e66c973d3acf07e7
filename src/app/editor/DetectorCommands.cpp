/*
 * Builds the receiver commands of the detector page and runs them over the link. The constructor
 * adds the add, delete and erase-all buttons, and buildParameters adds the parameter box, whose
 * lists follow the chosen detector type. Every command first passes mayStart, drops the
 * configuration's panel baseline and runs as an operation whose completion goes through finished.
 * After completion, delete and erase-all also reset records on the page.
 */
#include "DetectorCommands.h"

#include <algorithm>
#include <string>
#include <vector>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/editor/DetectorIdEdit.h"
#include "app/editor/DetectorPage.h"
#include "app/editor/EditorHost.h"
#include "app/editor/Form.h"
#include "app/editor/OpenConfiguration.h"
#include "app/shell/OperationRunner.h"
#include "config/records/DigitText.h"
#include "monitor/ServiceCommands.h"

namespace quorin::app::editor {

namespace {

// The two sensitivity lists share this label, as do the two 24-hour lists; only one list of each
// pair is visible at a time.
constexpr Bi kSensitivity{"Чутливість", "Sensitivity"};
constexpr Bi kMode24{"Режим 24 години", "24-hour mode"};

// The panel's own item texts, the same in both languages.
template <class Texts>
void SetSameItems(QComboBox* list, const Texts& texts) {
    std::vector<Bi> items;
    for (std::string_view t : texts)
        items.push_back({t, t});
    SetItems(list, items);
    list->setCurrentIndex(0);
}

}  // namespace

DetectorCommands::DetectorCommands(const EditorContext& context, DetectorPage& page, QWidget* box,
                                   QLineEdit* detectorId)
    : QObject(&page), context_(context), page_(page), detectorId_(detectorId) {
    setObjectName(QStringLiteral("DetectorCommands"));

    // Add and delete act on the receiver, beside the ID they name.
    QWidget* row = AddRow(box);
    QPushButton* add = AddButton(row, "sButton7", {"Додати/Замінити", "Add/Replace"});
    QPushButton* remove = AddButton(row, "sButton6", {"Видалити", "Delete"});
    connect(add, &QPushButton::clicked, this, &DetectorCommands::addDetector);
    connect(remove, &QPushButton::clicked, this, &DetectorCommands::deleteDetector);

    buildParameters(box);

    QPushButton* eraseAll = AddButton(
        box, "sButton5", {"Стерти всі коди з uartBridge!!!", "Erase all codes from uartBridge!!!"});
    connect(eraseAll, &QPushButton::clicked, this, &DetectorCommands::deleteAllDetectors);
}

void DetectorCommands::buildParameters(QWidget* box) {
    QGroupBox* parameters =
        AddBox(box, "sGroupBox_AjaxParam", {"Параметри сповіщувача", "Detector parameters"});
    // The parameter ID has its own length, kDetectorParametersIdLength, separate from the detector
    // ID field of the record.
    parametersId_ =
        AddDetectorIdEdit(parameters, "sEdit_AjaxIIdPar", {"ID сповіщувача", "Detector ID"},
                          static_cast<int>(kDetectorParametersIdLength));
    type_ = AddList(parameters, "sComboBox_TypAjaSensParam", {"Тип сповіщувача", "Detector type"});
    std::vector<std::string_view> types;
    for (const DetectorTypeItem& t : DetectorTypes())
        types.push_back(t.item);
    SetSameItems(type_, types);

    // Each list is added with a label whose pointer is handed back through labelOut, so that
    // showParameterLists can hide the label along with its list.
    auto list = [parameters](const char* name, Bi label, QLabel*& labelOut) {
        auto* l = new QComboBox(parameters);
        l->setObjectName(QLatin1String(name));
        l->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        labelOut = AddLabelled(parameters, l, nullptr, label);
        return l;
    };
    sensitivity_ = list("sComboBox_Sense_LNH", kSensitivity, sensitivityLabel_);
    SetSameItems(sensitivity_, SensitivityItems());
    combiSensitivity_ = list("sComboBox_Sense_Combi", kSensitivity, combiSensitivityLabel_);
    std::vector<std::string_view> combi;
    for (const CombiSensitivity& c : CombiSensitivities())
        combi.push_back(c.item);
    SetSameItems(combiSensitivity_, combi);
    mode24_ = list("sComboBox_24_OO", kMode24, mode24Label_);
    SetSameItems(mode24_, Mode24Items());
    combiMode24_ = list("sComboBox_24_Combi", kMode24, combiMode24Label_);
    SetSameItems(combiMode24_, CombiMode24Items());

    QPushButton* write =
        AddButton(parameters, "sButton4", {"Записати параметри", "Write parameters"});
    connect(write, &QPushButton::clicked, this, &DetectorCommands::writeParameters);
    // The receiver takes parameters only for a named detector: no ID, nothing to send.
    auto offerWrite = [this, write] { write->setEnabled(!parametersId_->text().isEmpty()); };
    connect(parametersId_, &QLineEdit::textChanged, this, offerWrite);
    // Called once so the button starts disabled while the field is empty.
    offerWrite();
    connect(type_, &QComboBox::currentIndexChanged, this, &DetectorCommands::showParameterLists);
    // Called once so the lists match the initial type before any change is made.
    showParameterLists();
}

void DetectorCommands::showParameterLists() {
    const auto types = DetectorTypes();
    const int at = type_->currentIndex();
    // An index of -1, or one beyond the type table, counts as not combi, so the plain lists show.
    const bool combi = at >= 0 && static_cast<std::size_t>(at) < types.size() &&
                       types[static_cast<std::size_t>(at)].type == DetectorType::Combi;
    for (QWidget* w :
         {static_cast<QWidget*>(sensitivity_), static_cast<QWidget*>(mode24_),
          static_cast<QWidget*>(sensitivityLabel_), static_cast<QWidget*>(mode24Label_)})
        w->setVisible(!combi);
    for (QWidget* w :
         {static_cast<QWidget*>(combiSensitivity_), static_cast<QWidget*>(combiMode24_),
          static_cast<QWidget*>(combiSensitivityLabel_), static_cast<QWidget*>(combiMode24Label_)})
        w->setVisible(combi);
}

bool DetectorCommands::mayStart() {
    // A busy runner refuses before ensureLinkReady is asked, so the link is left alone while
    // another operation runs.
    if (context_.host.operations().busy())
        return false;
    return context_.host.ensureLinkReady();
}

void DetectorCommands::finished(const QString& command, OperationStatus status) {
    context_.host.recordCommand(command, status);
    // Only a port that was not open leads to the prompt; every other status is just recorded.
    if (status == OperationStatus::PortNotOpen)
        context_.host.promptOpenPort();
}

void DetectorCommands::addDetector() {
    if (!mayStart())
        return;
    context_.configuration.forgetPanelBaseline();  // the panel's memory may change from here on
    context_.host.operations().run(
        [](LinkSession& session) { return AddDetector(session); },
        [this](OperationStatus status) { finished(QStringLiteral("detector add"), status); });
}

void DetectorCommands::deleteDetector() {
    if (!mayStart())
        return;
    // The receiver knows a detector by all twelve characters; the page shows an ID without its
    // trailing zero pairs, so it is sent as the record holds it. An empty field is then the
    // all-zero ID, which never reaches the panel.
    const std::string id = config::DigitTextField(detectorId_->text().toLatin1().toStdString(),
                                                  static_cast<int>(kDetectorIdLength));
    // The detector whose record the reset belongs to, should the installer move on meanwhile.
    const int index = page_.shownIndex();
    context_.configuration.forgetPanelBaseline();  // the panel's memory may change from here on
    context_.host.operations().run(
        [id](LinkSession& session) { return DeleteDetector(session, id); },
        [this, index, id](OperationStatus status) {
            finished(QStringLiteral("detector delete ") + QString::fromStdString(id), status);
            // The reset goes to the index captured at click time, and only when the operation
            // finishes with Done.
            if (status == OperationStatus::Done)
                page_.resetDeletedDetector(index);
        });
}

void DetectorCommands::deleteAllDetectors() {
    if (!mayStart())
        return;
    context_.configuration.forgetPanelBaseline();  // the panel's memory may change from here on
    // Erase-all returns a result rather than a bare status; the page's detector records are
    // cleared only when the result says the wireless records were cleared, whatever the status is.
    context_.host.operations().run([](LinkSession& session) { return DeleteAllDetectors(session); },
                                   [this](DeleteAllDetectorsResult result) {
                                       finished(QStringLiteral("detector delete-all"),
                                                result.status);
                                       if (result.wirelessRecordsCleared)
                                           page_.clearAllDetectors();
                                   });
}

void DetectorCommands::writeParameters() {
    // The empty-ID check applies the rule behind the disabled button again, whatever the button's
    // state.
    if (parametersId_->text().isEmpty() || !mayStart())
        return;
    const auto types = DetectorTypes();
    DetectorParameters p;
    p.id = parametersId_->text().toLatin1().toStdString();
    // currentIndex is clamped at 0, so a list with no selection sends the value of its first item.
    p.type = types[static_cast<std::size_t>(std::max(type_->currentIndex(), 0))].type;
    const bool combi = p.type == DetectorType::Combi;
    p.sensitivity = std::max((combi ? combiSensitivity_ : sensitivity_)->currentIndex(), 0);
    p.mode24 = std::max((combi ? combiMode24_ : mode24_)->currentIndex(), 0);
    const std::string_view typeName =
        types[static_cast<std::size_t>(std::max(type_->currentIndex(), 0))].name;
    // The command text recorded for the operation; for example, ID 0A1B2C with sensitivity 1 and
    // mode 0 gives "detector params --id 0A1B2C --type" followed by the type's name and
    // "--sensitivity 1 --mode24 0".
    const QString command =
        QStringLiteral("detector params --id %1 --type %2 --sensitivity %3 --mode24 %4")
            .arg(QString::fromStdString(p.id),
                 QString::fromUtf8(typeName.data(), static_cast<qsizetype>(typeName.size())))
            .arg(p.sensitivity)
            .arg(p.mode24);
    context_.configuration.forgetPanelBaseline();  // the panel's memory may change from here on
    context_.host.operations().run(
        [p](LinkSession& session) { return WriteDetectorParameters(session, p); },
        [this, command](OperationStatus status) { finished(command, status); });
}

}  // namespace quorin::app::editor
