#pragma once
// 64 clickable zone panels in a grid of 8 × 8, named prefix + k for zone k+1 (`sPanel_GZ_0` …
// `sPanel_GZ_63` on the group page, `sPanel_AD_0` … `sPanel_AD_63` on the page of "Інше"). A panel
// is highlighted or normal; a click reports the panel's number and the page decides the colour.

#include <array>

#include <QColor>
#include <QWidget>

class QLabel;

namespace quorin::app::editor {

class ZonePanels final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPanels = 64;

    ZonePanels(const char* prefix, QWidget* parent = nullptr);

    QLabel* panel(int k) const { return panels_[static_cast<std::size_t>(k)]; }
    void setHighlighted(int k, bool highlighted);
    bool highlighted(int k) const;
    // The colours of both states; panels keep their state and take the new colours.
    void setColours(const QColor& normal, const QColor& highlight);

signals:
    void clicked(int k);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paint(int k);

    std::array<QLabel*, kPanels> panels_{};
    std::array<bool, kPanels> state_{};
    QColor normal_ = Qt::white;
    QColor highlight_ = QColor(0xFF, 0x80, 0xFF);
};

}  // namespace quorin::app::editor
