/*
 * Wires one CommandExchange to the serial port, to the server's transport or to another given
 * transport. It also keeps the installer password and device code for device operations. Choosing
 * a link switches the exchange's transport. Stopping the server may first borrow the server's
 * transport to end remote programming.
 */
#include "LinkSession.h"

#include "link/FrameCodec.h"

namespace quorin {

namespace {
constexpr int kEndRemoteTries = 2;
}

LinkSession::LinkSession(OperationHost& host, LinkSettings settings)
    : exchange_(host, settings.timing, settings.language),
      password_(std::move(settings.installerPassword)) {
    exchange_.setTransport(&serial_);
}

void LinkSession::SelectSerialLink() {
    // Leaving TCP shuts the server down without sending the end command to a connected panel.
    StopServer(false);
    selected_ = LinkKind::Serial;
    exchange_.setTransport(&serial_);
}

void LinkSession::SelectTcpLink() {
    selected_ = LinkKind::Tcp;
    exchange_.setTransport(&server_.transport());
}

bool LinkSession::OpenPort(const QString& portName, QString* error) {
    exchange_.state().LinkBusy = false;
    if (!serial_.open(portName)) {
        if (error)
            *error = serial_.errorText();
        return false;
    }
    exchange_.ClearLinkFailure();
    return true;
}

void LinkSession::ClosePort() {
    exchange_.state().LinkBusy = false;
    serial_.close();
}

bool LinkSession::StartServer(const QString& address, const QString& port, QString* error) {
    return server_.start(address, port, exchange_.language(), error);
}

void LinkSession::StopServer(bool notifyPanel) {
    if (notifyPanel && server_.hasPanel()) {
        Transport* previous = exchange_.transport();
        exchange_.setTransport(&server_.transport());
        // The end command is sent while the server still holds the connection, so it must come
        // before stop(). The previous transport is restored whichever link was selected.
        exchange_.SendWait("003C", kEndRemoteTries);
        exchange_.setTransport(previous);
    }
    server_.stop();
}

void LinkSession::UseTransport(Transport* transport) {
    selected_ = transport->kind();
    exchange_.setTransport(transport);
}

}  // namespace quorin
