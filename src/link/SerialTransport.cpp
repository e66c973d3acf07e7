/*
 * Implements SerialTransport over QSerialPort and turns the port's error codes into messages. open
 * sets 8 data bits, no parity, one stop bit and no flow control, raises DTR and RTS, flushes stale
 * input, advances the connection counter and tells the state handler. close lowers the lines and
 * tells the handler again. write blocks until the driver has taken every byte, and readSome waits
 * only when nothing is buffered. A resource error on an empty wait closes the port. Failures pass
 * through fail(), which stores the mapped message for errorText() and logs the port's own error
 * string.
 */
#include "SerialTransport.h"

#include <QFile>
#include <QLoggingCategory>

#ifdef Q_OS_UNIX
#include <unistd.h>

#include <cerrno>
#endif

namespace quorin {

Q_LOGGING_CATEGORY(lcSerial, "quorin.link.serial")

namespace {

constexpr int kWriteTimeoutMsPerChar = 1;  ///< plus kWriteTimeoutMs in all
constexpr int kWriteTimeoutMs = 1000;

}  // namespace

// Each listed code maps to a fixed message, and NoError gives an empty string. UnknownError, and
// any value the switch does not list, falls through to the message after the switch.
QString SerialErrorText(QSerialPort::SerialPortError error) {
    switch (error) {
        case QSerialPort::NoError:
            return {};
        case QSerialPort::DeviceNotFoundError:
            return QStringLiteral("Спроба відкрити неіснуючий СОМ-порт");
        case QSerialPort::PermissionError:
        case QSerialPort::OpenError:
            return QStringLiteral("Порт зайнятий іншою програмою");
        case QSerialPort::WriteError:
        case QSerialPort::NotOpenError:
            return QStringLiteral("Помилка запису в порт");
        case QSerialPort::ReadError:
        case QSerialPort::ResourceError:
            return QStringLiteral("Помилка читання з порта");
        case QSerialPort::UnsupportedOperationError:
            return QStringLiteral("Помилка функції EscapeCommFunction");
        case QSerialPort::TimeoutError:
            return QStringLiteral("Не вдалося отримати статус асинхронної операції");
        case QSerialPort::UnknownError:
            break;
    }
    return QStringLiteral("Помилка функції ClearCommError");
}

QString SerialOpenErrorText(QSerialPort::SerialPortError error, const QString& devicePath,
                            bool accessDenied) {
    // The remedy text needs both conditions. A PermissionError whose device the system does not
    // refuse, such as a port held by another program, gets the generic message.
    if (error == QSerialPort::PermissionError && accessDenied) {
        return QStringLiteral(
                   "no permission to open %1: add your user to the dialout group and "
                   "log in again")
            .arg(devicePath);
    }
    return SerialErrorText(error);
}

QString SerialDevicePath(const QString& portName) {
#ifdef Q_OS_UNIX
    // The port component's own rule: a bare name lives under /dev.
    if (!portName.startsWith(QLatin1Char('/')))
        return QStringLiteral("/dev/") + portName;
#endif
    return portName;
}

bool SerialAccessDenied(const QString& devicePath) {
#ifdef Q_OS_UNIX
    const QByteArray path = QFile::encodeName(devicePath);
    // errno is read only after access has failed, which the && order guarantees. A missing node
    // fails with another errno, so it is not counted as refused.
    return ::access(path.constData(), R_OK | W_OK) != 0 && errno == EACCES;
#else
    Q_UNUSED(devicePath);
    return false;
#endif
}

SerialTransport::SerialTransport() : port_(std::make_unique<QSerialPort>()) {}

SerialTransport::~SerialTransport() {
    // Whoever listens may be going too: nobody hears the last close.
    stateChanged_ = nullptr;
    close();
}

bool SerialTransport::open(const QString& portName, qint32 baudRate) {
    // The error is set directly rather than through fail(), so nothing is logged and the open
    // port, its settings and the connection counter stay as they were.
    if (port_->isOpen()) {
        error_ = QStringLiteral("Неможна змінювати властивості, доки порт відкритий");
        return false;
    }
    // Cleared first, so errorText() is empty after a successful open.
    error_.clear();
    port_->setPortName(portName);
    if (!port_->open(QIODevice::ReadWrite)) {
        const QSerialPort::SerialPortError error = port_->error();
        const QString device = SerialDevicePath(portName);
        // The access test is made before fail() runs. fail() logs and stores the generic text,
        // which the next line replaces with the open-specific one.
        const bool denied = error == QSerialPort::PermissionError && SerialAccessDenied(device);
        fail(error);
        error_ = SerialOpenErrorText(error, device, denied);
        return false;
    }
    // The settings are applied only after a successful open. Any refusal closes the port again, so
    // a failed open leaves it closed, the counter unchanged and the handler not called.
    if (!port_->setBaudRate(baudRate) || !port_->setDataBits(QSerialPort::Data8) ||
        !port_->setParity(QSerialPort::NoParity) || !port_->setStopBits(QSerialPort::OneStop) ||
        !port_->setFlowControl(QSerialPort::NoFlowControl)) {
        port_->close();
        error_ = QStringLiteral("Помилка функції SetCommState");
        return false;
    }
    // Pseudo-terminals and some adapters have no modem lines: that is not a failed open.
    if (!port_->setDataTerminalReady(true) || !port_->setRequestToSend(true)) {
        qCDebug(lcSerial) << "DTR/RTS not supported on" << portName;
        port_->clearError();
    }
    // Bytes written while nobody had the port open would otherwise arrive now.
    port_->clear();
    // The counter grows only here, so a caller that stored an earlier value sees it differ after
    // any reopen.
    ++connection_;
    openedName_ = portName;
    if (stateChanged_)
        stateChanged_(true, openedName_);
    return true;
}

void SerialTransport::close() {
    if (!port_->isOpen())
        return;
    // Errors from lowering the lines are not checked, and clearError at the end drops whatever
    // these calls left, so the next open starts without a stale error.
    port_->setDataTerminalReady(false);
    port_->setRequestToSend(false);
    port_->clear();
    port_->close();
    port_->clearError();
    // openedName_ is kept after close, so the handler and portName() still report the name the
    // port had.
    if (stateChanged_)
        stateChanged_(false, openedName_);
}

QString SerialTransport::portName() const {
    // The name as opened, so that a reopen and the window show what the installer chose.
    return openedName_.isEmpty() ? port_->portName() : openedName_;
}

bool SerialTransport::isReady() const {
    return port_->isOpen();
}

void SerialTransport::discardInput() {
    if (!port_->isOpen())
        return;
    // Whatever the driver holds is read into Qt's buffer first, then both are dropped.
    port_->waitForReadyRead(0);
    port_->readAll();
    port_->clear(QSerialPort::Input);
}

bool SerialTransport::write(std::string_view text) {
    if (!port_->isOpen())
        return fail(QSerialPort::NotOpenError);
    const auto size = static_cast<qint64>(text.size());
    // Any count short of the full size, including -1, is reported as a write error.
    if (port_->write(text.data(), size) != size)
        return fail(QSerialPort::WriteError);
    // For example, a 100-character text gives 1000 + 1 × 100 = 1100 ms for each wait. The loop
    // repeats while bytes remain, so that figure bounds each wait, not the whole write.
    const int timeout = kWriteTimeoutMs + kWriteTimeoutMsPerChar * static_cast<int>(size);
    while (port_->bytesToWrite() > 0) {
        if (!port_->waitForBytesWritten(timeout))
            return fail(QSerialPort::WriteError);
    }
    return true;
}

bool SerialTransport::readSome(std::string& out, std::chrono::milliseconds timeout) {
    if (!port_->isOpen())
        return false;
    // Bytes already in Qt's buffer are returned at once without waiting.
    if (port_->bytesAvailable() == 0) {
        if (!port_->waitForReadyRead(static_cast<int>(timeout.count()))) {
            // A vanished adapter shows up as a resource error: the link is gone, not silent.
            if (port_->error() == QSerialPort::ResourceError) {
                fail(QSerialPort::ResourceError);
                close();
            } else {
                // Any other failed wait counts as silence. Its error is cleared so that a later
                // call's error() check sees only a fresh failure.
                port_->clearError();
            }
            return false;
        }
    }
    const QByteArray data = port_->readAll();
    out.append(data.constData(), static_cast<std::size_t>(data.size()));
    // True only when something was appended, as the Transport contract requires.
    return !data.isEmpty();
}

// Always returns false, so callers can write return fail(...). error_ gets the mapped message,
// while the log gets the port's errorString().
bool SerialTransport::fail(QSerialPort::SerialPortError error) {
    error_ = SerialErrorText(error);
    qCDebug(lcSerial) << "serial error" << error << port_->errorString();
    return false;
}

}  // namespace quorin
