#pragma once
// The window's message boxes, one after another and never blocking: a device step may report a
// failure and then its warning while the window goes on handling keys (Ctrl+Delete above all).
// The next box opens when the one before it is closed, so they are read in the order sent.

#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QString>

#include "link/OperationHost.h"

class QMessageBox;
class QWidget;

namespace quorin::bootloader {

class MessageQueue final : public QObject {
    Q_OBJECT
public:
    explicit MessageQueue(QWidget* parent);

    void show(MessageKind kind, const QString& text);

private:
    struct Pending {
        MessageKind kind;
        QString text;
    };
    void showNext();

    QWidget* parent_;
    QQueue<Pending> pending_;
    QPointer<QMessageBox> open_;
};

}  // namespace quorin::bootloader
