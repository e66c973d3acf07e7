#pragma once
// The service commands of the Ajax uartBridge receiver on the detector page: add or replace a
// detector (`sButton7`), delete the detector of `sEdit_SENSOR_ID` (`sButton6`), erase every
// detector (`sButton5`), and write one detector's parameters (`sEdit_AjaxIIdPar`,
// `sComboBox_TypAjaSensParam`, the sensitivity and 24-hour lists, `sButton4`).
//
// Each runs as one device operation: the link check, the confirmation, one command, the success
// message. The parameter lists only feed the parameter command; they belong to no record.

#include <QObject>

#include "app/editor/EditorContext.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace quorin {
enum class OperationStatus;
}

namespace quorin::app::editor {

class DetectorPage;

class DetectorCommands final : public QObject {
    Q_OBJECT
public:
    // Builds the commands into box (the Ajax box of the page); detectorId is `sEdit_SENSOR_ID`.
    DetectorCommands(const EditorContext& context, DetectorPage& page, QWidget* box,
                     QLineEdit* detectorId);

    // `AddDetector`, `DeleteDetector`, `DeleteAllDetectors`, `WriteDetectorParameters`.
    void addDetector();
    void deleteDetector();
    void deleteAllDetectors();
    void writeParameters();

private:
    void buildParameters(QWidget* box);
    // The type's pair of lists: the combined detector has lists of its own.
    void showParameterLists();
    bool mayStart();
    // Recorded in the site book as the command line names it; a closed port is offered to open.
    void finished(const QString& command, OperationStatus status);

    EditorContext context_;
    DetectorPage& page_;
    QLineEdit* detectorId_ = nullptr;
    QLineEdit* parametersId_ = nullptr;
    QComboBox* type_ = nullptr;
    QComboBox* sensitivity_ = nullptr;
    QComboBox* mode24_ = nullptr;
    QComboBox* combiSensitivity_ = nullptr;
    QComboBox* combiMode24_ = nullptr;
    QLabel* sensitivityLabel_ = nullptr;
    QLabel* mode24Label_ = nullptr;
    QLabel* combiSensitivityLabel_ = nullptr;
    QLabel* combiMode24Label_ = nullptr;
};

}  // namespace quorin::app::editor
