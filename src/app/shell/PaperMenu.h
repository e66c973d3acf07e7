#pragma once
// The File menu's entries for paper and comparison: "Порівняти з файлом…" (the compare window),
// "Друк конфігурації…" (the configuration sheet: print preview and printing, or a PDF file) and
// "Друк журналу…" (the journal page's rows, as sorted and filtered there, under the header of the
// journal's own panel; a journal that shows no event is not printed, the installer is told so).
// It adds itself to the window's File menu after "Зберегти" and follows the window's language.

#include <vector>

#include <QObject>
#include <QString>

#include "journal/JournalGrid.h"

class QAction;

namespace quorin::app {

class CompareWindow;
class MainWindow;
class Prompter;

class PaperMenu final : public QObject {
    Q_OBJECT
public:
    PaperMenu(MainWindow& window, Prompter& prompter);

    void compareWithFile();
    void printConfiguration();
    void printJournal();

    // What the preview, the printer and the PDF are given.
    QString sheetHtml(bool nonDefaultOnly, bool includeCodes) const;
    QString journalHtml() const;
    // The journal page's rows as it shows them: its sort order, its search.
    std::vector<JournalRow> journalRows() const;

    CompareWindow* compareWindow() const { return compare_; }
    QAction* compareAction() const { return compareAction_; }
    QAction* printSheetAction() const { return printSheetAction_; }
    QAction* printJournalAction() const { return printJournalAction_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void retranslate();
    void preview(const QString& html);
    void savePdf(const QString& html, const QString& title);

    MainWindow& window_;
    Prompter& prompter_;
    CompareWindow* compare_ = nullptr;
    QAction* compareAction_ = nullptr;
    QAction* printSheetAction_ = nullptr;
    QAction* printJournalAction_ = nullptr;
};

}  // namespace quorin::app
