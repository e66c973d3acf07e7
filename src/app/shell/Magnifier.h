#pragma once
// The screen magnifier of the menu bar's "Лупа" ("Magnifier"): a small window above all others that
// shows the screen around the mouse pointer enlarged, refreshed while it is shown. Where the
// platform cannot grab the screen (offscreen, some Wayland desktops) it shows an empty view.

#include <QPixmap>
#include <QPoint>
#include <QTimer>
#include <QWidget>

namespace quorin::app {

class Magnifier final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kZoom = 2;
    static constexpr int kIntervalMs = 50;
    static constexpr int kViewWidth = 320;
    static constexpr int kViewHeight = 200;

    explicit Magnifier(QWidget* parent = nullptr);

    // Whether the view follows the pointer now (only while the window is shown).
    bool following() const { return timer_.isActive(); }
    // The enlarged picture last grabbed; null when the screen could not be grabbed.
    const QPixmap& view() const { return view_; }
    // Grabs the screen around the point now.
    void grabAround(QPoint globalPos);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer timer_;
    QPixmap view_;
};

}  // namespace quorin::app
