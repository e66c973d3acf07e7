#pragma once
// The journal reading window (`Form_Remote`): a small tool window, not modal, that counts the
// records of a read (`Label_ReadQty`) and stops it (`sButton_Stop`). The stop button only raises
// the host's stop flag: the read shows the stop message and its end message itself.

#include <QWidget>

#include "common/Language.h"

class QLabel;
class QPushButton;

namespace quorin::app {

class RemoteReadWindow final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 280;
    static constexpr int kHeight = 63;

    explicit RemoteReadWindow(QWidget* parent);

    // Shown centred on the screen, in front, the count at its start text.
    void open();
    // Record n was read.
    void showCount(int n, Language lang);

    QLabel* countLabel() const { return count_; }
    QPushButton* stopButton() const { return stop_; }

signals:
    void stopRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QLabel* count_ = nullptr;
    QPushButton* stop_ = nullptr;
    bool counting_ = false;
};

}  // namespace quorin::app
