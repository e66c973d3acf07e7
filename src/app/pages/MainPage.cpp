/*
 * Builds the main page's widgets once in the constructor, arranged in three columns: link
 * controls, password and file buttons on the left; identity, language, skin, colour choice and
 * description in the middle; the logo panel on the right. WriteStampLabel keeps the stored
 * write-stamp text as its QLabel text but reports its size and paints it with the translated
 * prefix swapped in. The four colour radio buttons share one parent, so Qt keeps only one checked;
 * chooseColour and chosenColour set and read that choice by number. retranslate runs at the end of
 * the constructor and again on every LanguageChange, so every translated text is set there.
 */
#include "MainPage.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "app/shell/ClickableLabel.h"
#include "app/shell/LinkControls.h"
#include "app/shell/Skins.h"
#include "app/shell/Splash.h"
#include "config/SettingsCatalogue.h"

namespace quorin::app {

namespace {

constexpr int kFlagWidth = 48;
constexpr int kFlagHeight = 32;
constexpr int kLoginPasswordLength = 8;

QPixmap UkrainianFlag() {
    QPixmap pixmap(kFlagWidth, kFlagHeight);
    QPainter p(&pixmap);
    p.fillRect(0, 0, kFlagWidth, kFlagHeight / 2, QColor(0, 87, 183));
    p.fillRect(0, kFlagHeight / 2, kFlagWidth, kFlagHeight / 2, QColor(255, 215, 0));
    return pixmap;
}

// Later drawing covers earlier: the white diagonals are overdrawn by thinner red ones, then the
// white cross by a narrower red one.
QPixmap EnglishFlag() {
    QPixmap pixmap(kFlagWidth, kFlagHeight);
    pixmap.fill(QColor(1, 33, 105));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 6));
    p.drawLine(0, 0, kFlagWidth, kFlagHeight);
    p.drawLine(0, kFlagHeight, kFlagWidth, 0);
    p.setPen(QPen(QColor(200, 16, 46), 2));
    p.drawLine(0, 0, kFlagWidth, kFlagHeight);
    p.drawLine(0, kFlagHeight, kFlagWidth, 0);
    p.fillRect(kFlagWidth / 2 - 5, 0, 10, kFlagHeight, Qt::white);
    p.fillRect(0, kFlagHeight / 2 - 5, kFlagWidth, 10, Qt::white);
    p.fillRect(kFlagWidth / 2 - 3, 0, 6, kFlagHeight, QColor(200, 16, 46));
    p.fillRect(0, kFlagHeight / 2 - 3, kFlagWidth, 6, QColor(200, 16, 46));
    return pixmap;
}

QPushButton* Button(const char* name, QWidget* parent) {
    auto* b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// Lets the user select the label's text with the mouse, without making it editable.
QLabel* Label(QLabel* label, const char* name) {
    label->setObjectName(QLatin1String(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

void WriteStampLabel::setShownPrefix(const QString& prefix) {
    prefix_ = prefix;
    // The width hint depends on the prefix, so the layout is asked to measure again before the
    // label is repainted.
    updateGeometry();
    update();
}

QString WriteStampLabel::StoredPrefix() {
    // Built on the first call only and reused afterwards; it is the setting's default text, not
    // anything read from the panel.
    static const QString prefix = [] {
        const std::string_view text =
            config::Setting(*config::FindSetting("sLabel1_C_DT")).defaultValue;
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }();
    return prefix;
}

QString WriteStampLabel::shownText() const {
    const QString stored = StoredPrefix();
    const QString t = text();
    // Any other text, such as an empty label or one set without the stored prefix, is shown
    // unchanged. Only the display is affected, since text() still returns the stored text.
    if (prefix_.isEmpty() || !t.startsWith(stored))
        return t;
    // The stored prefix is cut by its length and the translated one is put in front of the rest,
    // so the stamp after the prefix is kept as it is.
    return prefix_ + t.mid(stored.size());
}

QSize WriteStampLabel::sizeHint() const {
    const QSize hint = QLabel::sizeHint();
    // QLabel measures text(), so the hint grows by how much wider the shown text is; a shorter
    // translation never shrinks it.
    const int extra =
        fontMetrics().horizontalAdvance(shownText()) - fontMetrics().horizontalAdvance(text());
    return {hint.width() + std::max(extra, 0), hint.height()};
}

QSize WriteStampLabel::minimumSizeHint() const {
    // Keeps the layout from squeezing the label narrower than the shown text.
    return sizeHint();
}

void WriteStampLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFrame(&painter);
    // Draws shownText() in place of QLabel's own painting of text(), using the label's alignment,
    // palette and enabled state.
    style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()), palette(),
                          isEnabled(), shownText(), foregroundRole());
}

MainPage::MainPage(QLabel* portLabel, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sTabSheet_MAIN_Content"));

    link_ = new LinkControls(portLabel, this);

    passwordBox_ = new QGroupBox(this);
    passwordBox_->setObjectName(QStringLiteral("sGroupBoxPassInst"));
    password_ = new QLineEdit(QStringLiteral("580417"), passwordBox_);
    password_->setObjectName(QStringLiteral("EditPassComm"));
    // The login password is limited to kLoginPasswordLength characters.
    password_->setMaxLength(kLoginPasswordLength);
    (new QVBoxLayout(passwordBox_))->addWidget(password_);

    filesBox_ = new QGroupBox(this);
    filesBox_->setObjectName(QStringLiteral("MainPage_Configuration"));
    new_ = Button("PNGButton_NEW", filesBox_);
    open_ = Button("PNGButton_Open", filesBox_);
    save_ = Button("PNGButton_Save", filesBox_);
    read_ = Button("PNGButton_Read", filesBox_);
    write_ = Button("ButtonWrite", filesBox_);
    calculator_ = Button("sSpeedButton_Calc", filesBox_);
    auto* files = new QGridLayout(filesBox_);
    files->addWidget(new_, 0, 0);
    files->addWidget(open_, 0, 1);
    files->addWidget(save_, 0, 2);
    files->addWidget(read_, 1, 0, 1, 2);
    files->addWidget(write_, 1, 2);
    files->addWidget(calculator_, 2, 2);

    identityBox_ = new QGroupBox(this);
    identityBox_->setObjectName(QStringLiteral("MainPage_Device"));
    auto* identity = new QVBoxLayout(identityBox_);
    // Starts with the stored prefix as its text, so shownText() replaces it once retranslate sets
    // the shown prefix.
    stamp_ = new WriteStampLabel(WriteStampLabel::StoredPrefix(), identityBox_);
    stamp_->setObjectName(QStringLiteral("sLabel1_C_DT"));
    identity->addWidget(stamp_);
    identity->addWidget(Label(new QLabel(identityBox_), "sLabel_C_NAME"));
    identity->addWidget(Label(new QLabel(QStringLiteral("LOC: "), identityBox_), "EeAdr_Location"));
    imei_ = new ClickableLabel(QStringLiteral("IMEI: "), identityBox_);
    imei_->setObjectName(QStringLiteral("sLabel_IMEI"));
    imei_->setCursor(Qt::PointingHandCursor);
    identity->addWidget(imei_);
    identity->addWidget(Label(new QLabel(QStringLiteral("MAC: "), identityBox_), "EeAdr_WiFi_MAC"));
    identity->addWidget(
        Label(new QLabel(QStringLiteral("SIM: "), identityBox_), "sLabel_NomerSim"));

    auto* languageBox = new QGroupBox(QStringLiteral("Мова / Language"), this);
    languageBox->setObjectName(QStringLiteral("MainPage_Language"));
    imageUa_ = new ClickableLabel(languageBox);
    imageUa_->setObjectName(QStringLiteral("Image_UA"));
    imageUa_->setPixmap(UkrainianFlag());
    imageEn_ = new ClickableLabel(languageBox);
    imageEn_->setObjectName(QStringLiteral("Image_EN"));
    imageEn_->setPixmap(EnglishFlag());
    labelUa_ = new ClickableLabel(QStringLiteral("Українська"), languageBox);
    labelUa_->setObjectName(QStringLiteral("sWebLabel_UA"));
    labelEn_ = new ClickableLabel(QStringLiteral("English"), languageBox);
    labelEn_->setObjectName(QStringLiteral("sWebLabel_EN"));
    for (ClickableLabel* l : {imageUa_, imageEn_, labelUa_, labelEn_})
        l->setCursor(Qt::PointingHandCursor);
    auto* language = new QGridLayout(languageBox);
    language->addWidget(imageUa_, 0, 0, Qt::AlignHCenter);
    language->addWidget(imageEn_, 0, 1, Qt::AlignHCenter);
    language->addWidget(labelUa_, 1, 0, Qt::AlignHCenter);
    language->addWidget(labelEn_, 1, 1, Qt::AlignHCenter);

    skinBox_ = new QGroupBox(this);
    skinBox_->setObjectName(QStringLiteral("MainPage_Skin"));
    skin_ = new QComboBox(skinBox_);
    skin_->setObjectName(QStringLiteral("sComboBox_Skin"));
    skin_->addItems(SkinNames(SkinFolders()));
    extSkin_ = new QCheckBox(skinBox_);
    extSkin_->setObjectName(QStringLiteral("sCheckBox_ExtSkin"));
    // Hidden from the page but still created, so extendedSkin() always returns a live checkbox.
    extSkin_->hide();
    auto* skin = new QVBoxLayout(skinBox_);
    skin->addWidget(skin_);
    skin->addWidget(extSkin_);

    colourBox_ = new QGroupBox(this);
    colourBox_->setObjectName(QStringLiteral("sGroupBox53"));
    auto* colours = new QHBoxLayout(colourBox_);
    // Every button is created first; the second loop only colours them.
    for (int n = 1; n <= 4; ++n) {
        auto* b = new QRadioButton(colourBox_);
        b->setObjectName(QStringLiteral("sColorButton%1").arg(n));
        // Without auto-fill the Window colour set below would not be painted behind the button.
        b->setAutoFillBackground(true);
        colours_[static_cast<std::size_t>(n - 1)] = b;
        colours->addWidget(b);
    }
    for (int n = 1; n <= 4; ++n) {
        QRadioButton* b = colourButton(n);
        QPalette p = b->palette();
        p.setColor(QPalette::Window, highlightColour(n));
        b->setPalette(p);
    }
    // Button 4 starts checked, the same value chosenColour falls back to.
    chooseColour(4);

    about_ = new QLabel(this);
    about_->setObjectName(QStringLiteral("sLabelMainAbout"));
    about_->setWordWrap(true);

    logo_ = new QWidget(this);
    logo_->setObjectName(QStringLiteral("sPanel_LOGO"));
    auto* logoLayout = new QVBoxLayout(logo_);
    auto* logoText = new QLabel(QStringLiteral("QUORIN"), logo_);
    logoText->setObjectName(QStringLiteral("sPanel_LOGO_Picture"));
    QFont logoFont = logoText->font();
    logoFont.setBold(true);
    logoFont.setPointSizeF(logoFont.pointSizeF() * 2.5);
    logoText->setFont(logoFont);
    web_ = new ClickableLabel(QString::fromLatin1(kMakerSite), logo_);
    web_->setObjectName(QStringLiteral("sLabel81"));
    web_->setCursor(Qt::PointingHandCursor);
    // A link: the skin's link colour (its palette's, or its sheet's for labels marked so),
    // never a fixed blue that a dark skin would lose.
    web_->setProperty("link", true);
    web_->setForegroundRole(QPalette::Link);
    QFont webFont = web_->font();
    webFont.setUnderline(true);
    web_->setFont(webFont);
    logoLayout->addWidget(logoText, 0, Qt::AlignHCenter);
    logoLayout->addWidget(web_, 0, Qt::AlignHCenter);
    logoLayout->addStretch();

    auto* left = new QVBoxLayout;
    left->addWidget(link_);
    left->addWidget(passwordBox_);
    left->addWidget(filesBox_);
    left->addStretch();
    auto* middle = new QVBoxLayout;
    middle->addWidget(identityBox_);
    middle->addWidget(languageBox);
    middle->addWidget(skinBox_);
    middle->addWidget(colourBox_);
    middle->addWidget(about_);
    middle->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(middle);
    layout->addWidget(logo_);

    // Must come last: it sets texts on widgets created above.
    retranslate();
}

QRadioButton* MainPage::colourButton(int n) const {
    // Numbers outside 1 to 4 give nullptr, which chooseColour relies on to ignore them.
    if (n < 1 || n > 4)
        return nullptr;
    return colours_[static_cast<std::size_t>(n - 1)];
}

QColor MainPage::highlightColour(int n) const {
    switch (n) {
        case 1:
            // Button 1 takes the page palette's button colour as it is when called; the other
            // cases are fixed colours, and any number other than 1, 2 or 3 gets the last one.
            return palette().color(QPalette::Button);
        case 2:
            return QColor(255, 128, 255);
        case 3:
            return QColor(0, 255, 0);
        default:
            return QColor(0, 255, 255);
    }
}

int MainPage::chosenColour() const {
    for (int n = 1; n <= 4; ++n) {
        // Safe to dereference, since n stays within 1 to 4 and every slot was filled by the
        // constructor.
        if (colourButton(n)->isChecked())
            return n;
    }
    // Reached only when no button is checked.
    return 4;
}

void MainPage::chooseColour(int n) {
    if (QRadioButton* b = colourButton(n))
        b->setChecked(true);
}

void MainPage::showLanguage(bool english) {
    // The current language's picture and label are disabled and the other language's are enabled;
    // english true disables the English pair.
    imageUa_->setEnabled(english);
    labelUa_->setEnabled(english);
    imageEn_->setEnabled(!english);
    labelEn_->setEnabled(!english);
}

void MainPage::retranslate() {
    passwordBox_->setTitle(tr("Пароль інсталятора"));
    filesBox_->setTitle(tr("Конфігурація"));
    new_->setText(tr("Новий"));
    open_->setText(tr("Відкрити"));
    save_->setText(tr("Зберегти"));
    read_->setText(tr("Прочитати"));
    write_->setText(tr("Записати"));
    calculator_->setText(tr("Калькулятор"));
    identityBox_->setTitle(tr("Прилад"));
    stamp_->setShownPrefix(tr("Дата/Час: "));
    skinBox_->setTitle(tr("Оформлення"));
    extSkin_->setText(tr("Розширений"));
    colourBox_->setTitle(tr("Колір змінених опцій"));
    about_->setText(
        tr("QUORIN Studio: читання, редагування та запис конфігурації приладів "
           "QUORIN-64, журнал подій, моніторинг, оновлення програмного забезпечення."));
}

void MainPage::changeEvent(QEvent* event) {
    // Texts are refreshed before the base class handles the event.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

}  // namespace quorin::app
