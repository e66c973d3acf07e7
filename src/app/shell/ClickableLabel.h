#pragma once
// A label that reports a left click (link labels, the pictures of the language selector, the
// server state, the IMEI).

#include <QLabel>

namespace quorin::app {

class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickableLabel(QWidget* parent = nullptr);
    explicit ClickableLabel(const QString& text, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace quorin::app
