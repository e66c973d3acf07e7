#pragma once
// The service commands the window offers outside the monitoring page: setting the panel's clock
// (`PNGButtonSetDateTime` ">>", the menu item `N14` and a click on the status bar's date and
// time), the zone-resistance group "Струм (опір) зон" of the zones overview (`sComboBox_ZNFM`,
// `sComboBox_ResistansMem`, `sButton_MemoryCh`), and the "EEPROM" group of the hidden test page
// (`Edit_Adr`, `Edit_Qty`, `Edit_Data`, `sButton1`, `sButton2`).

#include <QObject>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quorin::app {

class MainWindow;

class ServiceControls final : public QObject {
    Q_OBJECT
public:
    explicit ServiceControls(MainWindow& window);

    // `SetClock`, `StoreZoneResistance`, `ServiceRead`, `ServiceWrite`.
    void setClock();
    void storeZoneResistance();
    void serviceRead();
    void serviceWrite();

protected:
    bool event(QEvent* event) override;

private:
    void buildZoneResistance();
    void buildEeprom();
    void retranslate();

    MainWindow& window_;
    QPushButton* setClock_ = nullptr;
    QGroupBox* resistance_ = nullptr;
    QLabel* zoneLabel_ = nullptr;
    QLabel* valueLabel_ = nullptr;
    QComboBox* zones_ = nullptr;
    QComboBox* values_ = nullptr;
    QPushButton* store_ = nullptr;
    QLineEdit* address_ = nullptr;
    QLineEdit* count_ = nullptr;
    QLineEdit* data_ = nullptr;
    QPushButton* read_ = nullptr;
    QPushButton* write_ = nullptr;
};

}  // namespace quorin::app
