#pragma once
// The serial link to the panel's programming connector: 115200 baud, 8 data bits, no parity,
// one stop bit, no flow control, DTR and RTS raised while open.

#include <memory>

#include <QSerialPort>

#include "link/Transport.h"

namespace quorin {

inline constexpr qint32 kPanelBaudRate = 115200;

// The port component's failures in the system's own words.
QString SerialErrorText(QSerialPort::SerialPortError error);

class SerialTransport final : public Transport {
public:
    SerialTransport();
    ~SerialTransport() override;

    // Opens the named port exclusively; on failure the port stays closed and errorText() says why.
    bool open(const QString& portName, qint32 baudRate = kPanelBaudRate);
    void close();
    QString portName() const;

    LinkKind kind() const override { return LinkKind::Serial; }
    bool isReady() const override;
    void discardInput() override;
    bool write(std::string_view text) override;
    bool readSome(std::string& out, std::chrono::milliseconds timeout) override;
    QString errorText() const override { return error_; }

private:
    bool fail(QSerialPort::SerialPortError error);

    std::unique_ptr<QSerialPort> port_;
    QString error_;
};

}  // namespace quorin
