#pragma once
// Everything that talks to a panel, owned by the link thread: the serial port, the remote
// programming server, the choice between them and the command exchange over the chosen one.
// Device operations receive a LinkSession& and run on the link thread.

#include <memory>
#include <string>

#include "link/CommandExchange.h"
#include "link/RemoteServer.h"
#include "link/SerialTransport.h"

namespace quorin {

struct LinkSettings {
    ExchangeTiming timing;
    Language language = Language::Ukrainian;
    std::string installerPassword = "580417";
};

class LinkSession {
public:
    LinkSession(OperationHost& host, LinkSettings settings);

    CommandExchange& exchange() { return exchange_; }
    LinkState& state() { return exchange_.state(); }
    OperationHost& host() { return exchange_.host(); }
    Language language() const { return exchange_.language(); }
    RemoteServer& server() { return server_; }
    SerialTransport& serial() { return serial_; }

    const std::string& installerPassword() const { return password_; }
    void setInstallerPassword(std::string password) { password_ = std::move(password); }
    const std::string& deviceCode() const { return deviceCode_; }
    void setDeviceCode(std::string code) { deviceCode_ = std::move(code); }

    // "COM": the serial port; also stops the server. "TCP": the connected panel.
    void SelectSerialLink();
    void SelectTcpLink();
    LinkKind selectedLink() const { return selected_; }

    bool OpenPort(const QString& portName, QString* error);
    void ClosePort();

    // Starts the server (ON), or stops it (OFF) after telling a connected panel that remote
    // programming ends ("p003CD6;", two tries).
    bool StartServer(const QString& address, const QString& port, QString* error);
    void StopServer(bool notifyPanel);

    // Any other transport (an in-process virtual panel in tests and in demo mode).
    void UseTransport(Transport* transport);

private:
    CommandExchange exchange_;
    SerialTransport serial_;
    RemoteServer server_;
    LinkKind selected_ = LinkKind::Serial;
    std::string password_;
    std::string deviceCode_;
};

}  // namespace quorin
