#pragma once
// The choices before the configuration sheet is printed: only what differs from the standard
// configuration, and whether codes and passwords go on it; then a print preview (from which it
// is printed) or a PDF file.

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace quorin::app {

class SheetOptionsDialog final : public QDialog {
    Q_OBJECT
public:
    enum class Output { None, Preview, Pdf };

    explicit SheetOptionsDialog(QWidget* parent);

    // Runs the dialog; None when it was cancelled.
    Output choose();
    bool nonDefaultOnly() const;
    bool includeCodes() const;

    QCheckBox* nonDefaultBox() const { return nonDefault_; }
    QCheckBox* codesBox() const { return codes_; }
    QPushButton* previewButton() const { return preview_; }
    QPushButton* pdfButton() const { return pdf_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QCheckBox* nonDefault_ = nullptr;
    QCheckBox* codes_ = nullptr;
    QLabel* codesWarning_ = nullptr;
    QPushButton* preview_ = nullptr;
    QPushButton* pdf_ = nullptr;
    QPushButton* cancel_ = nullptr;
    Output output_ = Output::None;
};

}  // namespace quorin::app
