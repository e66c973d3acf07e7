#pragma once
// The keypad's screensaver pictures as images. Each picture (`EeAdr_Zastavka_0` … `3`) is the
// display's 128 bytes as hex digits: byte c is column c of a 128 × 8 dot display, bit 0 the top
// dot. The view sits in the group box that Ctrl+M shows and draws the pictures from the
// document each time the box is shown and whenever a picture's text changes.

#include <array>

#include <QImage>
#include <QObject>
#include <QString>

class QGroupBox;
class QLabel;

namespace quorin::app {
class DocumentBinding;
class OpenConfiguration;
}  // namespace quorin::app

namespace quorin::app::editor {

inline constexpr int kScreensaverPictures = 4;
inline constexpr int kScreensaverColumns = 128;
inline constexpr int kScreensaverRows = 8;

// The picture of a hex text: set dots black on white. Missing bytes and pairs that are not hex
// digits are blank columns, so a damaged text still shows what it holds.
QImage ScreensaverImage(const QString& hex);

class ScreensaverView final : public QObject {
    Q_OBJECT
public:
    ScreensaverView(const OpenConfiguration& configuration, DocumentBinding& binding,
                    QGroupBox* box);

    // Draws the four pictures from the document.
    void refresh();
    QLabel* picture(int p) const { return pictures_[static_cast<std::size_t>(p)]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Each picture is named for screen readers after the box and its number.
    void namePictures();

    const OpenConfiguration& configuration_;
    QGroupBox* box_;
    std::array<QLabel*, kScreensaverPictures> pictures_{};
};

}  // namespace quorin::app::editor
