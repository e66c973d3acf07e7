#pragma once
// The main page (`sTabSheet_MAIN`): the programming channel, the installer's login password, the
// file and device buttons, the panel's identity, the language selector, the skin and the colour
// of changed options, and the logo panel.

#include <array>

#include <QLabel>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quorin::app {

class ClickableLabel;
class LinkControls;

// `sLabel1_C_DT`: the date and time of the panel's last configuration write. The text is the
// document's ("Дата/Час: " and the stamp, as a read stores it) and stays so; what is shown has
// the prefix of the window's language in its place.
class WriteStampLabel final : public QLabel {
public:
    // The prefix a read stores: the setting's factory text.
    static QString StoredPrefix();
    using QLabel::QLabel;

    void setShownPrefix(const QString& prefix);
    QString shownText() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString prefix_;
};

class MainPage final : public QWidget {
    Q_OBJECT
public:
    // portLabel: `Label_OpenPort` of the status bar, which the link controls keep up to date.
    MainPage(QLabel* portLabel, QWidget* parent = nullptr);

    LinkControls* linkControls() const { return link_; }
    QLineEdit* loginPassword() const { return password_; }
    QPushButton* newButton() const { return new_; }
    QPushButton* openButton() const { return open_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* readButton() const { return read_; }
    QPushButton* writeButton() const { return write_; }
    QPushButton* calculatorButton() const { return calculator_; }
    ClickableLabel* imeiLabel() const { return imei_; }
    ClickableLabel* ukrainianPicture() const { return imageUa_; }
    ClickableLabel* englishPicture() const { return imageEn_; }
    ClickableLabel* ukrainianLabel() const { return labelUa_; }
    ClickableLabel* englishLabel() const { return labelEn_; }
    QComboBox* skinList() const { return skin_; }
    QCheckBox* extendedSkin() const { return extSkin_; }
    QRadioButton* colourButton(int n) const;  // 1 ... 4
    QWidget* logoPanel() const { return logo_; }
    ClickableLabel* webLabel() const { return web_; }

    // The highlight colour of button n (1 the system's menu colour, then pink, lime, aqua).
    QColor highlightColour(int n) const;
    int chosenColour() const;
    void chooseColour(int n);

    // The selector: the current language's picture and label disabled, the other's enabled.
    void showLanguage(bool english);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    LinkControls* link_ = nullptr;
    QGroupBox* passwordBox_ = nullptr;
    QLineEdit* password_ = nullptr;
    QGroupBox* filesBox_ = nullptr;
    QPushButton* new_ = nullptr;
    QPushButton* open_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* read_ = nullptr;
    QPushButton* write_ = nullptr;
    QPushButton* calculator_ = nullptr;
    QGroupBox* identityBox_ = nullptr;
    WriteStampLabel* stamp_ = nullptr;
    ClickableLabel* imei_ = nullptr;
    ClickableLabel* imageUa_ = nullptr;
    ClickableLabel* imageEn_ = nullptr;
    ClickableLabel* labelUa_ = nullptr;
    ClickableLabel* labelEn_ = nullptr;
    QGroupBox* skinBox_ = nullptr;
    QComboBox* skin_ = nullptr;
    QCheckBox* extSkin_ = nullptr;
    QGroupBox* colourBox_ = nullptr;
    std::array<QRadioButton*, 4> colours_{};
    QLabel* about_ = nullptr;
    QWidget* logo_ = nullptr;
    ClickableLabel* web_ = nullptr;
};

}  // namespace quorin::app
