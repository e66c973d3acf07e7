/*
 * Builds the modal about dialog: an emblem, the program title and the maker's site as a live link
 * are stacked above an OK button. The layout fixes the size, and OK, Enter or a plain F1 accept
 * the dialog.
 */
#include "bootloader/AboutWindow.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "bootloader/BootloaderTexts.h"

namespace quorin::bootloader {

namespace {
// Side of the square emblem in pixels, passed to pixmap().
constexpr int kEmblemSize = 64;
}

AboutWindow::AboutWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFormHelp"));
    setWindowTitle(QStringLiteral("Про програму"));
    // Only a title bar and a close button; the fixed-size hint drops resizing.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);

    // The emblem: the platform's own computer icon until the product's picture is supplied.
    auto* emblem = new QLabel(this);
    emblem->setObjectName(QStringLiteral("Image1"));
    emblem->setAlignment(Qt::AlignCenter);
    emblem->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(kEmblemSize));

    auto* title = new QLabel(ProgramTitle(), this);
    title->setObjectName(QStringLiteral("LabelTitle"));
    title->setAlignment(Qt::AlignCenter);

    auto* site = new QLabel(this);
    site->setObjectName(QStringLiteral("LabelSite"));
    site->setAlignment(Qt::AlignCenter);
    // The site address is both the link's text and its target. Together with the next two calls, a
    // click opens it in the system browser.
    site->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(MakerSite()));
    site->setTextInteractionFlags(Qt::TextBrowserInteraction);
    site->setOpenExternalLinks(true);

    auto* ok = new QPushButton(QStringLiteral("ОК"), this);
    ok->setObjectName(QStringLiteral("ButtonOk"));
    // The default button, so Enter accepts the dialog.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(emblem);
    layout->addWidget(title);
    layout->addWidget(site);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    // The dialog takes the layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void AboutWindow::keyPressEvent(QKeyEvent* event) {
    // Only a bare F1 accepts; F1 with any modifier, and every other key, go to QDialog, which
    // handles Escape.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace quorin::bootloader
