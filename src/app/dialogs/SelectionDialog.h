#pragma once
// The read/write selection dialog (`Form_RewData`): before a configuration read or write the
// installer confirms and chooses which of the seven groups of data it covers. Every showing starts
// with everything ticked; the dialog closes only with "Так" or "Ні". Its captions follow the
// interface language.
// Before a write it also offers two options, both off at every showing: only the changes since
// the panel was last read (when the window knows what the panel holds), and reading back what
// was written.

#include <array>

#include <QDialog>

#include "common/Language.h"
#include "config/Selection.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace quorin::app {

class SelectionDialog final : public QDialog {
    Q_OBJECT
public:
    explicit SelectionDialog(Language lang, QWidget* parent = nullptr);

    // Lays the captions in the language (the window's switch calls it).
    void setLanguage(Language lang);

    // "Так" was pressed in the last showing: the operation may run.
    bool started() const { return started_; }
    // "Ні" was pressed in the last showing: the operation must not run.
    bool declined() const { return declined_; }
    // The ticks as they stand.
    config::Selection selection() const;

    QCheckBox* selectAllBox() const { return selectAll_; }
    QCheckBox* groupBox(config::DataGroup group) const;
    // Shows the write options (before a write) or hides them (before a read); "only changes" can
    // be ticked only when changesKnown. Both start unticked.
    void offerWriteOptions(bool write, bool changesKnown);
    bool onlyChanges() const;
    bool verify() const;
    QCheckBox* onlyChangesBox() const { return onlyChanges_; }
    QCheckBox* verifyBox() const { return verify_; }

    QPushButton* yesButton() const { return yes_; }
    QPushButton* noButton() const { return no_; }

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void selectAllClicked(bool ticked);

    QGroupBox* group_ = nullptr;
    QCheckBox* selectAll_ = nullptr;
    std::array<QCheckBox*, config::kDataGroupCount> boxes_{};
    QGroupBox* writeOptions_ = nullptr;
    QCheckBox* onlyChanges_ = nullptr;
    QCheckBox* verify_ = nullptr;
    QLabel* onlyChangesNote_ = nullptr;
    QLabel* begin_ = nullptr;
    QPushButton* yes_ = nullptr;
    QPushButton* no_ = nullptr;
    bool started_ = false;
    bool declined_ = false;
};

}  // namespace quorin::app
