#include "ZonePanels.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

namespace quorin::app::editor {

namespace {
constexpr int kColumns = 8;
constexpr const char* kNumber = "quorinPanelNumber";
}  // namespace

ZonePanels::ZonePanels(const char* prefix, QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    grid->setSpacing(2);
    for (int k = 0; k < kPanels; ++k) {
        auto* p = new QLabel(QString::number(k + 1), this);
        p->setObjectName(QLatin1String(prefix) + QString::number(k));
        p->setProperty(kNumber, k);
        p->setAlignment(Qt::AlignCenter);
        p->setFrameShape(QFrame::Panel);
        p->setFrameShadow(QFrame::Raised);
        p->setMinimumSize(28, 22);
        p->setAutoFillBackground(true);
        // Reachable and pressable from the keyboard too (Space), and announced by its zone.
        p->setFocusPolicy(Qt::StrongFocus);
        p->setAccessibleName(QStringLiteral("%1").arg(k + 1));
        p->installEventFilter(this);
        grid->addWidget(p, k / kColumns, k % kColumns);
        panels_[static_cast<std::size_t>(k)] = p;
        paint(k);
    }
}

void ZonePanels::setHighlighted(int k, bool highlighted) {
    if (k < 0 || k >= kPanels)
        return;
    state_[static_cast<std::size_t>(k)] = highlighted;
    paint(k);
}

bool ZonePanels::highlighted(int k) const {
    return k >= 0 && k < kPanels && state_[static_cast<std::size_t>(k)];
}

void ZonePanels::setColours(const QColor& normal, const QColor& highlight) {
    if (normal == normal_ && highlight == highlight_)
        return;
    normal_ = normal;
    highlight_ = highlight;
    for (int k = 0; k < kPanels; ++k)
        paint(k);
}

void ZonePanels::paint(int k) {
    QLabel* p = panels_[static_cast<std::size_t>(k)];
    QPalette palette = p->palette();
    palette.setColor(QPalette::Window, state_[static_cast<std::size_t>(k)] ? highlight_ : normal_);
    palette.setColor(QPalette::WindowText, Qt::black);
    p->setPalette(palette);
    p->setAccessibleDescription(state_[static_cast<std::size_t>(k)] ? QStringLiteral("✓")
                                                                    : QString());
}

bool ZonePanels::eventFilter(QObject* watched, QEvent* event) {
    const QVariant number = watched->property(kNumber);
    if (number.isValid()) {
        const bool press = (event->type() == QEvent::MouseButtonRelease &&
                            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) ||
                           (event->type() == QEvent::KeyPress &&
                            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space);
        if (press) {
            emit clicked(number.toInt());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace quorin::app::editor
