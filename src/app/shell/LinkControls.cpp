/*
 * A group box holding the programming-channel controls: a serial side (port list, a hidden baud
 * rate, refresh and open buttons) and a TCP server side (local address, port, ON/OFF button, state
 * label). Clicks become the box's own signals, and the owner answers by calling the show... and
 * set... methods. portOpen_, serverState_ and panelAddress_ are the state from which the open
 * button's caption, the state label and the caller's status-bar label portLabel_ are redrawn.
 * retranslate rebuilds every text from that state, so it can run at any time.
 */
#include "LinkControls.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>

#include "app/editor/FieldCheck.h"
#include "app/shell/ClickableLabel.h"
#include "link/LinkMessages.h"

namespace quorin::app {

namespace {

// kBaud115200 must stay the index of "115200" in this list, which is 12.
const char* const kBaudRates[] = {"110",   "300",   "600",    "1200",   "2400",
                                  "4800",  "9600",  "14400",  "19200",  "38400",
                                  "56000", "57600", "115200", "128000", "256000"};
constexpr int kBaud115200 = 12;
// A flash has kFlashSteps steps: the first runs at once and the other four come 150 ms apart, so
// it lasts about 600 ms.
constexpr int kFlashStepMs = 150;
constexpr int kFlashSteps = 5;  // normal, emphasised, normal, emphasised, normal
// Pixels added to the widest entry's text width to give the drop-down list's minimum width.
constexpr int kDropDownMargin = 6;

// The server state texts come from LinkMessage in Ukrainian rather than through tr(), so they stay
// the same after a language change.
QString Uk(LinkText text) {
    return LinkMessage(text, Language::Ukrainian);
}

}  // namespace

LinkControls::LinkControls(QLabel* portLabel, QWidget* parent)
    : QGroupBox(parent), portLabel_(portLabel) {
    setObjectName(QStringLiteral("sGroupBoxCanalProg"));

    port_ = new QComboBox(this);
    port_->setObjectName(QStringLiteral("cbPort"));
    port_->setView(new QListView(port_));
    // A port the system does not list (a pseudo-terminal, a /dev/serial/by-id/... link) can be
    // typed in; the list keeps only what the system offers.
    port_->setEditable(true);
    // NoInsert keeps a typed name out of the item list, which is how typedEntry tells it apart
    // with findText.
    port_->setInsertPolicy(QComboBox::NoInsert);
    baud_ = new QComboBox(this);
    baud_->setObjectName(QStringLiteral("cbBaudRate"));
    for (const char* rate : kBaudRates)
        baud_->addItem(QLatin1String(rate));
    // The rate starts at 115200 and stays hidden, though showPortOpen and showPortClosed still
    // disable and enable it.
    baud_->setCurrentIndex(kBaud115200);
    baud_->hide();
    refresh_ = new QPushButton(this);
    refresh_->setObjectName(QStringLiteral("sSpeedButton_RefrPrts"));
    open_ = new QPushButton(this);
    open_->setObjectName(QStringLiteral("sButton_OpenPort"));
    com_ = new QRadioButton(QStringLiteral("COM"), this);
    com_->setObjectName(QStringLiteral("sRadioButton_COM"));
    com_->setChecked(true);
    tcp_ = new QRadioButton(QStringLiteral("TCP"), this);
    tcp_->setObjectName(QStringLiteral("sRadioButton_TCP"));

    ipLabel_ = new QLabel(this);
    ipLabel_->setObjectName(QStringLiteral("Label_IP"));
    ip_ = new QLineEdit(QStringLiteral("0.0.0.0"), this);
    ip_->setObjectName(QStringLiteral("AdvMaskEdit_IP_ADR"));
    portServerLabel_ = new QLabel(this);
    portServerLabel_->setObjectName(QStringLiteral("Label_LPORT"));
    portServer_ = new QLineEdit(QStringLiteral("7755"), this);
    portServer_->setObjectName(QStringLiteral("AdvEdit_PortServer"));
    ipLabel_->setBuddy(ip_);
    portServerLabel_->setBuddy(portServer_);
    editor::CheckField(portServer_, editor::FieldRule::Port);
    server_ = new QPushButton(QStringLiteral("ON"), this);
    server_->setObjectName(QStringLiteral("sButton_ServerStart"));
    remProg_ = new ClickableLabel(this);
    remProg_->setObjectName(QStringLiteral("sLabel_RemProg"));
    remProg_->setCursor(Qt::PointingHandCursor);
    remProg_->setWordWrap(true);
    tcpTry_ = new QLabel(this);
    tcpTry_->setObjectName(QStringLiteral("sLabel_TCP_TRY"));

    auto* grid = new QGridLayout(this);
    auto* links = new QHBoxLayout;
    links->addWidget(com_);
    links->addWidget(tcp_);
    links->addStretch();
    grid->addLayout(links, 0, 0, 1, 3);
    grid->addWidget(port_, 1, 0);
    grid->addWidget(refresh_, 1, 1);
    grid->addWidget(open_, 1, 2);
    grid->addWidget(baud_, 2, 0);
    grid->addWidget(ipLabel_, 3, 0);
    grid->addWidget(ip_, 3, 1, 1, 2);
    grid->addWidget(portServerLabel_, 4, 0);
    grid->addWidget(portServer_, 4, 1);
    grid->addWidget(server_, 4, 2);
    grid->addWidget(remProg_, 5, 0, 1, 3);
    grid->addWidget(tcpTry_, 6, 0, 1, 3);

    connect(open_, &QPushButton::clicked, this, &LinkControls::openClicked);
    connect(refresh_, &QPushButton::clicked, this, &LinkControls::refreshClicked);
    connect(com_, &QRadioButton::clicked, this, &LinkControls::serialClicked);
    connect(tcp_, &QRadioButton::clicked, this, &LinkControls::tcpClicked);
    connect(server_, &QPushButton::clicked, this, &LinkControls::serverClicked);
    connect(remProg_, &ClickableLabel::clicked, this, &LinkControls::addressesClicked);

    flash_.setInterval(kFlashStepMs);
    connect(&flash_, &QTimer::timeout, this, &LinkControls::flashStep);

    // showPortClosed must come first, because showSerialLink reads portOpen_; retranslate then
    // fills in the texts for the state both have set.
    showPortClosed();
    showSerialLink();
    retranslate();
}

void LinkControls::retranslate() {
    setTitle(tr("Канал програмування"));
    refresh_->setText(tr("Оновити порти"));
    ipLabel_->setText(tr("Локальна адреса"));
    portServerLabel_->setText(tr("Порт"));
    remProg_->setToolTip(tr("Натисніть для перегляду ІР-адреси"));
    ip_->setToolTip(tr(
        "Статична адреса комп'ютера або до неї повинно бути перенаправлення з внутрішньої мережі"));
    editor::SetOwnHint(portServer_,
                       tr("Порт програмування, повинен бути дозволеним в роутері та компьютері"));
    // The SMS that tells a panel where to call: its fields are the panel's own words.
    server_->setToolTip(tr("Формат SMS:") + QStringLiteral("\n()RPASS&APN&a1.a2.a3.a4&PORT&\n") +
                        tr("Приклади:") +
                        QStringLiteral("\n()R1234&internet&1.2.3.4&7755&\n"
                                       "()R1234&www.kyivstar.net&myhost.example.com&10003&"));
    // The caption follows portOpen_, so a language change while the port is open keeps the
    // translated "Закрити".
    open_->setText(portOpen_ ? tr("Закрити") : tr("Відкрити"));
    showServerState();
}

void LinkControls::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QGroupBox::changeEvent(event);
}

void LinkControls::setPortEntries(const QStringList& entries) {
    port_->clear();
    port_->addItems(entries);
    int widest = 0;
    const QFontMetrics metrics(port_->font());
    for (const QString& entry : entries)
        widest = std::max(widest, metrics.horizontalAdvance(entry));
    // For example, a widest entry of 120 px gives a list at least 126 px wide; the combo box
    // itself keeps its own width.
    port_->view()->setMinimumWidth(widest + kDropDownMargin);
    // New entries replace the old ones and any typed text; the first entry is selected, or none
    // (-1) when the list is empty.
    port_->setCurrentIndex(entries.isEmpty() ? -1 : 0);
}

QString LinkControls::selectedEntry() const {
    return port_->currentText().trimmed();
}

QString LinkControls::typedEntry() const {
    // A name matching an item exactly gives an empty result: with "COM3" listed, "COM3" gives ""
    // and an unlisted "/dev/pts/4" gives itself. Spaces around a typed name are trimmed away
    // first.
    const QString entry = selectedEntry();
    return port_->findText(entry, Qt::MatchExactly) < 0 ? entry : QString();
}

void LinkControls::setTypedEntry(const QString& entry) {
    port_->setEditText(entry);
}

void LinkControls::showPortOpen(const QString& portName) {
    portOpen_ = true;
    open_->setText(tr("Закрити"));
    showPortLabel(QStringLiteral("OPEN ") + portName, true);
    // While the port is open, the port list, baud rate and TCP choice are locked; showPortClosed
    // unlocks them and re-enables refresh_ as well.
    port_->setEnabled(false);
    baud_->setEnabled(false);
    tcp_->setEnabled(false);
}

void LinkControls::showPortClosed() {
    portOpen_ = false;
    open_->setText(tr("Відкрити"));
    showPortLabel(QStringLiteral("CLOSE COM"), false);
    port_->setEnabled(true);
    baud_->setEnabled(true);
    refresh_->setEnabled(true);
    tcp_->setEnabled(true);
}

void LinkControls::showPortLabel(const QString& text, bool open) {
    portLabel_->setText(text);
    portLabel_->setToolTip(text);  // whole, should a narrow window cut the panel short
    QFont font = portLabel_->font();
    // Bold blue text marks a link in use, and a closed link falls back to the label's normal
    // weight and style.
    font.setBold(open);
    portLabel_->setFont(font);
    portLabel_->setStyleSheet(open ? QStringLiteral("color: blue;") : QString());
}

void LinkControls::showTcpLabel() {
    // The first status panel names the link in use: a panel connected over TCP is not a closed
    // COM port.
    if (!tcp_->isChecked() || portOpen_)
        return;
    if (serverState_ == ServerState::Connected)
        showPortLabel(QStringLiteral("OPEN TCP ") + panelAddress_, true);
    else
        showPortLabel(QStringLiteral("CLOSE TCP"), false);
}

void LinkControls::setWaitCursor(bool waiting) {
    if (waiting)
        open_->setCursor(Qt::WaitCursor);
    else
        open_->unsetCursor();
}

void LinkControls::showSerialLink() {
    com_->setChecked(true);
    if (!portOpen_)
        showPortLabel(QStringLiteral("CLOSE COM"), false);
    // baud_ is not in this list, so it stays hidden on the serial side as well.
    for (QWidget* w : std::initializer_list<QWidget*>{port_, refresh_, open_})
        w->show();
    // The TCP widgets are disabled as well as hidden, so none of them takes input while the serial
    // link is chosen.
    for (QWidget* w : std::initializer_list<QWidget*>{ipLabel_, ip_, portServerLabel_, portServer_,
                                                      server_, remProg_, tcpTry_}) {
        w->hide();
        w->setEnabled(false);
    }
}

void LinkControls::showTcpLink() {
    tcp_->setChecked(true);
    showTcpLabel();
    for (QWidget* w : std::initializer_list<QWidget*>{port_, refresh_, baud_, open_})
        w->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{ipLabel_, ip_, portServerLabel_, portServer_,
                                                      server_, remProg_, tcpTry_}) {
        w->show();
        w->setEnabled(true);
    }
}

bool LinkControls::tcpSelected() const {
    return tcp_->isChecked();
}

void LinkControls::showServerRunning(bool running) {
    serverRunning_ = running;
    server_->setText(running ? QStringLiteral("OFF") : QStringLiteral("ON"));
}

void LinkControls::setServerState(ServerState state, const QString& panelAddress) {
    // Both the state text and, on the TCP link, the status-bar label are redrawn from the new
    // state and address.
    serverState_ = state;
    panelAddress_ = panelAddress;
    showServerState();
    showTcpLabel();
}

void LinkControls::showServerState() {
    QString text;
    switch (serverState_) {
        case ServerState::Off:
            text = tr("Сервер відключено");
            break;
        case ServerState::EnterAddress:
            text = Uk(LinkText::ServerEnterAddress);
            break;
        case ServerState::Waiting:
            text = Uk(LinkText::ServerWaiting);
            break;
        case ServerState::Connected:
            text = Uk(LinkText::ServerConnected) + panelAddress_;
            break;
        case ServerState::Disconnected:
            text = Uk(LinkText::ServerDisconnected);
            break;
    }
    remProg_->setText(text);
}

QString LinkControls::serverAddress() const {
    return ip_->text();
}

QString LinkControls::serverPort() const {
    return portServer_->text();
}

void LinkControls::setServerAddress(const QString& address) {
    ip_->setText(address);
}

void LinkControls::setServerPort(const QString& port) {
    portServer_->setText(port);
}

void LinkControls::emphasiseOpenButton(bool emphasised) {
    emphasised_ = emphasised;
    QFont font = open_->font();
    font.setBold(emphasised);
    // Emphasis uses 1.25 times the application's default point size, so 9 pt becomes 11.25 pt;
    // turning it off gives the default size, not the button's earlier size.
    font.setPointSizeF(emphasised ? QFont().pointSizeF() * 1.25 : QFont().pointSizeF());
    open_->setFont(font);
    open_->setStyleSheet(emphasised ? QStringLiteral("color: red;") : QString());
    // Focus moves only when emphasis is turned on, so each emphasised flash step gives the button
    // focus again.
    if (emphasised)
        open_->setFocus();
}

void LinkControls::flashPromptOpenPort() {
    // Resetting the count means a call in the middle of a flash starts it over; step 0 runs now
    // and the timer runs the rest.
    flashSteps_ = 0;
    flashStep();
    flash_.start();
}

void LinkControls::flashStep() {
    // Steps 0, 2, 4 normal; 1, 3 emphasised; the caption ends normal.
    emphasiseOpenButton(flashSteps_ % 2 == 1);
    // The timer stops after step 4, which is a normal step, so the button never stays emphasised.
    if (++flashSteps_ >= kFlashSteps)
        flash_.stop();
}

}  // namespace quorin::app
