/*
 * Shows messages as window-modal boxes that never block, one at a time in the order received. show
 * queues each message and opens a box only when none is open; each box deletes itself when closed,
 * and its finished signal opens the next.
 */
#include "bootloader/MessageQueue.h"

#include <QApplication>
#include <QMessageBox>

#include "bootloader/BootloaderTexts.h"

namespace quorin::bootloader {

MessageQueue::MessageQueue(QWidget* parent) : QObject(parent), parent_(parent) {}

void MessageQueue::show(MessageKind kind, const QString& text) {
    pending_.enqueue({kind, text});
    // open_ is a QPointer, so it becomes null once the last box has been deleted after closing.
    if (open_.isNull())
        showNext();
}

void MessageQueue::showNext() {
    if (pending_.isEmpty())
        return;
    const Pending next = pending_.dequeue();
    const QMessageBox::Icon icon = next.kind == MessageKind::Error     ? QMessageBox::Critical
                                   : next.kind == MessageKind::Warning ? QMessageBox::Warning
                                                                       : QMessageBox::Information;
    auto* box = new QMessageBox(icon, ProgramTitle(), next.text, QMessageBox::Ok, parent_);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    // Every message comes with its beep.
    QApplication::beep();
    // Closing a box pulls the next message, so the queue drains one box at a time.
    connect(box, &QMessageBox::finished, this, [this] { showNext(); });
    open_ = box;
    box->open();
}

}  // namespace quorin::bootloader
