// SerialTransport over ComPort, the project's own Win32 serial port (Windows builds).
#include "SerialTransport.h"

#include <QLoggingCategory>

namespace quorin {

Q_LOGGING_CATEGORY(lcSerial, "quorin.link.serial")

SerialTransport::SerialTransport() : port_(std::make_unique<ComPort>()) {}

SerialTransport::~SerialTransport() {
    // Whoever listens may be going too: nobody hears the last close.
    stateChanged_ = nullptr;
    close();
}

bool SerialTransport::open(const QString& portName, qint32 baudRate) {
    error_.clear();
    if (!port_->open(portName.toStdString(), static_cast<std::uint32_t>(baudRate)))
        return fail();
    ++connection_;
    openedName_ = portName;
    if (stateChanged_)
        stateChanged_(true, openedName_);
    return true;
}

void SerialTransport::close() {
    if (!port_->isOpen())
        return;
    port_->close();
    if (stateChanged_)
        stateChanged_(false, openedName_);
}

QString SerialTransport::portName() const {
    return openedName_;
}

bool SerialTransport::isReady() const {
    return port_->isOpen();
}

void SerialTransport::discardInput() {
    if (port_->isOpen() && !port_->discardInput())
        fail();
}

bool SerialTransport::write(std::string_view text) {
    return port_->write(text) || fail();
}

bool SerialTransport::readSome(std::string& out, std::chrono::milliseconds timeout) {
    if (!port_->isOpen())
        return false;
    switch (port_->readSome(out, timeout)) {
        case ComPort::ReadOutcome::Bytes:
            return true;
        case ComPort::ReadOutcome::Silence:
            return false;
        case ComPort::ReadOutcome::Failed:
            break;
    }
    // A port that fails a read is gone (an unplugged adapter): the link is lost, not silent.
    fail();
    close();
    return false;
}

bool SerialTransport::fail() {
    error_ = QString::fromStdString(port_->errorText());
    qCDebug(lcSerial) << "serial error" << error_ << QString::fromStdString(port_->systemError());
    return false;
}

}  // namespace quorin
