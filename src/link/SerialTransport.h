#pragma once
// The serial link to the panel's programming connector: 115200 baud, 8 data bits, no parity,
// one stop bit, no flow control, DTR and RTS raised while open.
//
// The port is QSerialPort, or on Windows (QUORIN_SERIAL_COM_PORT, set by the build) ComPort, the
// project's own Win32 port: SerialTransport.cpp and SerialTransportComPort.cpp respectively.

#include <functional>
#include <memory>

#ifdef QUORIN_SERIAL_COM_PORT
#include "link/ComPort.h"
#else
#include <QSerialPort>
#endif

#include "link/Transport.h"

namespace quorin {

inline constexpr qint32 kPanelBaudRate = 115200;

#ifndef QUORIN_SERIAL_COM_PORT
// The port component's failures in the system's own words.
QString SerialErrorText(QSerialPort::SerialPortError error);

// Why an open failed. The port component reports a port another program holds (its lock file,
// exclusive use) and a device node this user may not open alike, as PermissionError; only the
// second is for the installer to fix, so it names the remedy. accessDenied: the system refuses
// this user reading and writing devicePath.
QString SerialOpenErrorText(QSerialPort::SerialPortError error, const QString& devicePath,
                            bool accessDenied);
// The device node of a port name ("ttyUSB0" or "/dev/ttyUSB0" on Unix; the name elsewhere), and
// whether this user is refused opening it for reading and writing (false where it cannot tell).
QString SerialDevicePath(const QString& portName);
bool SerialAccessDenied(const QString& devicePath);
#endif

class SerialTransport final : public Transport {
public:
    SerialTransport();
    ~SerialTransport() override;

    // Opens the named port exclusively; on failure the port stays closed and errorText() says why.
    bool open(const QString& portName, qint32 baudRate = kPanelBaudRate);
    void close();
    // Called (on the link thread) whenever the port opens or an open port closes, whoever did
    // it: the window follows a port that a refused login or a vanished adapter closed under it,
    // and the live monitor's reopening after the adapter came back.
    using StateHandler = std::function<void(bool open, const QString& portName)>;
    void setStateHandler(StateHandler handler) { stateChanged_ = std::move(handler); }
    QString portName() const;

    LinkKind kind() const override { return LinkKind::Serial; }
    bool isReady() const override;
    void discardInput() override;
    bool write(std::string_view text) override;
    bool readSome(std::string& out, std::chrono::milliseconds timeout) override;
    QString errorText() const override { return error_; }
    // Each open is a new connection: what was owed before it will not arrive.
    std::uint64_t connection() const override { return connection_; }

private:
#ifdef QUORIN_SERIAL_COM_PORT
    bool fail();  // takes the port's failure

    std::unique_ptr<ComPort> port_;
#else
    bool fail(QSerialPort::SerialPortError error);

    std::unique_ptr<QSerialPort> port_;
#endif
    QString error_;
    StateHandler stateChanged_;
    QString openedName_;  // as the caller named it (the port component shortens "/dev/...")
    std::uint64_t connection_ = 0;
};

}  // namespace quorin
