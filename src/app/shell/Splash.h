#pragma once
// The splash window (`FormHelp`): shown while the program starts, its 100 ms timer advances the
// progress bar by 10 a tick with a status line, and at 100 it shows the maker's web link and says
// finished(). The same window is the "About" window (Help → "Про програму").

#include <QTimer>
#include <QWidget>

class QLabel;
class QProgressBar;

namespace quorin::app {

class ClickableLabel;

// The maker's web site, opened by the link labels.
extern const char* const kMakerSite;

class Splash final : public QWidget {
    Q_OBJECT
public:
    explicit Splash(QWidget* parent = nullptr);

    // Shows the window centred on the screen and starts its timer.
    void start();
    bool running() const { return timer_.isActive(); }
    int progress() const;
    QString statusText() const;

    // About: the two version labels, then shown without a modal loop.
    void showAbout();

    // The caption override of "1_Leng.ini".
    void setCaptions(const QString& windowCaption, const QString& linkCaption);

    // One tick of the timer (also called by the tests).
    void tick();

signals:
    void finished();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer timer_;
    QProgressBar* progress_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* studioVersion_ = nullptr;
    QLabel* bootloaderVersion_ = nullptr;
    ClickableLabel* link_ = nullptr;
};

}  // namespace quorin::app
