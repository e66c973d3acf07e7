#pragma once
// `TFormHelp`: the about window. The emblem, the maker's address (opens in the browser) and
// "ОК"; F1 closes it as it opened it.

#include <QDialog>

namespace quorin::bootloader {

class AboutWindow final : public QDialog {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace quorin::bootloader
