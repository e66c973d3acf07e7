#pragma once
// The "Канал програмування" group of the main page (`sGroupBoxCanalProg`): the serial port list
// and its Open/CLOSE button, the "COM"/"TCP" choice, and the remote programming server's address,
// port, ON/OFF button and state. A view only: the window does the work on the link thread and
// tells the group what to show.

#include <QGroupBox>
#include <QTimer>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quorin::app {

class ClickableLabel;

class LinkControls final : public QGroupBox {
    Q_OBJECT
public:
    enum class ServerState { Off, EnterAddress, Waiting, Connected, Disconnected };

    // portLabel: `Label_OpenPort` in the first status panel.
    LinkControls(QLabel* portLabel, QWidget* parent = nullptr);

    // Fills `cbPort`, sizes its drop-down to the widest entry plus 6 pixels, selects the first.
    void setPortEntries(const QStringList& entries);
    // The chosen or typed entry; the port name is the text before " (".
    QString selectedEntry() const;
    // The entry typed in when it is none of the listed ones, else empty; and typing one.
    QString typedEntry() const;
    void setTypedEntry(const QString& entry);

    // "Закрити" ("CLOSE") and "OPEN <port>" in bold blue, list and "TCP" disabled; or
    // "Відкрити" ("Open") and "CLOSE COM", everything enabled again. With "TCP" chosen the
    // status panel says "OPEN TCP <panel>" while a panel is connected to the server, "CLOSE TCP"
    // otherwise.
    void showPortOpen(const QString& portName);
    void showPortClosed();
    bool portOpen() const { return portOpen_; }
    void setWaitCursor(bool waiting);

    // The visible controls of the serial link or of the remote link.
    void showSerialLink();
    void showTcpLink();
    bool tcpSelected() const;

    // "OFF" while the server runs, "ON" while it is stopped.
    void showServerRunning(bool running);
    bool serverRunning() const { return serverRunning_; }
    void setServerState(ServerState state, const QString& panelAddress = {});
    ServerState serverState() const { return serverState_; }
    QString serverAddress() const;
    QString serverPort() const;
    void setServerAddress(const QString& address);
    void setServerPort(const QString& port);

    // PromptOpenPort: the button takes the focus and its caption is emphasised; after the
    // message, flashPromptOpenPort() flashes it three times more (150 ms a step) and ends normal.
    void emphasiseOpenButton(bool emphasised);
    void flashPromptOpenPort();
    bool openButtonEmphasised() const { return emphasised_; }

    QComboBox* portList() const { return port_; }
    QComboBox* baudList() const { return baud_; }
    QPushButton* openButton() const { return open_; }
    QLabel* tcpWaitLabel() const { return tcpTry_; }

signals:
    void openClicked();
    void refreshClicked();
    void serialClicked();
    void tcpClicked();
    void serverClicked();
    void addressesClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void showServerState();
    // The first status panel: the text, bold blue while a port or a TCP panel is connected.
    void showPortLabel(const QString& text, bool open);
    // "OPEN TCP <panel>" while a panel is connected to the server, else "CLOSE TCP".
    void showTcpLabel();
    void flashStep();

    QLabel* portLabel_;
    QComboBox* port_ = nullptr;
    QComboBox* baud_ = nullptr;
    QPushButton* refresh_ = nullptr;
    QPushButton* open_ = nullptr;
    QRadioButton* com_ = nullptr;
    QRadioButton* tcp_ = nullptr;
    QLabel* ipLabel_ = nullptr;
    QLineEdit* ip_ = nullptr;
    QLabel* portServerLabel_ = nullptr;
    QLineEdit* portServer_ = nullptr;
    QPushButton* server_ = nullptr;
    ClickableLabel* remProg_ = nullptr;
    QLabel* tcpTry_ = nullptr;

    bool portOpen_ = false;
    bool serverRunning_ = false;
    ServerState serverState_ = ServerState::Off;
    QString panelAddress_;
    bool emphasised_ = false;
    QTimer flash_;
    int flashSteps_ = 0;
};

}  // namespace quorin::app
