#pragma once
// The journal page (`sTabSheet_Jurnal`): the six category filter boxes on their coloured panels,
// "Прочитати", "Зберегти", "Відкрити" and "Експорт CSV" with its separator choice, the grid
// `StringGrid`, and a search field over a sortable view of it. The grid's data is the JournalGrid
// of the last read or opened file; the view only sorts and filters what it shows, so saving and
// export keep the grid's own order. The reading window `Form_Remote` belongs to this page.

#include <array>

#include <QWidget>

#include "journal/JournalExport.h"
#include "journal/JournalFilter.h"
#include "journal/JournalGrid.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

namespace quorin::app {

class JournalTableModel;
class MainWindow;
class Prompter;
class RemoteReadWindow;

class JournalPage final : public QWidget {
    Q_OBJECT
public:
    JournalPage(MainWindow& window, Prompter& prompter);

    // `Butt_Jurnal_Read`, `Butt_Jurnal_Save`, `Butt_Jurnal_Open`, and the CSV export.
    void readJournal();
    void saveJournal();
    void openJournal();
    // "Відкрити" without the dialog: a journal file named on the command line.
    void openJournalFile(const QString& file);
    void exportCsv();

    const JournalGrid& grid() const;
    // The categories ticked now.
    JournalFilter filter() const;
    // The CSV export's field separator chosen in the window.
    CsvSeparator csvSeparator() const;

    JournalTableModel* model() const { return model_; }
    QSortFilterProxyModel* view() const { return proxy_; }
    QTableView* table() const { return table_; }
    RemoteReadWindow* readingWindow() const { return remote_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void fitRowsAndColumns();
    void applyRead(int status, JournalGrid grid);

    MainWindow& window_;
    Prompter& prompter_;
    JournalTableModel* model_ = nullptr;
    QSortFilterProxyModel* proxy_ = nullptr;
    QTableView* table_ = nullptr;
    QGroupBox* filterBox_ = nullptr;
    std::array<QCheckBox*, 6> categories_{};
    QPushButton* read_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* open_ = nullptr;
    QPushButton* export_ = nullptr;
    QLabel* separatorLabel_ = nullptr;
    QComboBox* separator_ = nullptr;
    QLineEdit* search_ = nullptr;
    RemoteReadWindow* remote_ = nullptr;
};

}  // namespace quorin::app
