#pragma once
// The monitoring page (`sTabSheetMonitor`): "START" (`sCheckBox_Run`), the device label, the
// supply, battery and modem labels, the eight output lamps, the eight groups, the twelve fault
// labels, the 64 zones, and the remote keypad "Keyboard".
//
// The LiveMonitor lives on the link thread: it is created, started, stopped and destroyed there
// (through OperationRunner::post), and its events come back to this page with queued calls. The
// page keeps the last state it was shown after monitoring stops.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include <QWidget>

#include "app/pages/PageContext.h"
#include "monitor/StatusBlock.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace quorin {
enum class OperationStatus;
}

namespace quorin::app {

class MonitorPage final : public QWidget {
    Q_OBJECT
public:
    // Builds itself into `page`, the monitoring page's content under its heading.
    MonitorPage(const PageContext& context, QWidget* page);
    ~MonitorPage() override;

    QCheckBox* startBox() const { return run_; }
    // Before a port closes and before a read or write: "START" is unticked, polling stops.
    void stop();
    // Fills the labels from a decoded status block (the snapshot event, and the tests).
    void showSnapshot(const MonitorSnapshot& snapshot);

    // The monitor's state on the link thread; the page shares it with the jobs it posts.
    struct LinkSide;

signals:
    // A key was taken by the panel, after its short tone.
    void keySent(int code);
    // The keypad's tone (hertz, milliseconds).
    void toneSounded(int hertz, int milliseconds);

protected:
    void changeEvent(QEvent* event) override;

private:
    void startMonitor();
    void stopMonitor();
    void pressKey(std::uint8_t code);
    void showStale(bool stale);
    // A key the panel did not take: it is dropped, and the keypad says so.
    void showKeyDropped(std::uint8_t key);
    // Files a key the panel took or dropped in the site book.
    void recordKey(std::uint8_t key, OperationStatus status);
    void retranslate();
    void showModem();
    void showDevice();

    PageContext context_;
    std::shared_ptr<LinkSide> link_;
    QCheckBox* run_ = nullptr;
    QLabel* device_ = nullptr;
    QLabel* stale_ = nullptr;
    QLabel* keyDropped_ = nullptr;
    std::uint8_t droppedKey_ = 0xFF;  // kNoKey
    // The last status block's modem values and the login's device label (in the monitor's
    // terms), shown again in the language of a switch.
    std::optional<MonitorSnapshot> modem_;
    QString deviceLabel_;
    QLabel* voltage_ = nullptr;
    QLabel* battery_ = nullptr;
    QLabel* sim_ = nullptr;
    QLabel* gprs_ = nullptr;
    QLabel* signal_ = nullptr;
    QLabel* registration_ = nullptr;
    QLabel* waiting_ = nullptr;
    std::array<QLabel*, kMonitorOutputs> outputs_{};
    std::array<QLabel*, kMonitorGroups> groups_{};
    std::array<QLabel*, kMonitorFaults> faults_{};
    std::array<QLabel*, kMonitorZones> zones_{};
    QGroupBox* stateBox_ = nullptr;
    QGroupBox* outputsBox_ = nullptr;
    QGroupBox* groupsBox_ = nullptr;
    QGroupBox* faultsBox_ = nullptr;
    QGroupBox* zonesBox_ = nullptr;
    QGroupBox* keyboard_ = nullptr;
};

}  // namespace quorin::app
