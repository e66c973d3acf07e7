#pragma once
// The journal grid (`StringGrid`) as a Qt table model: rows 1..R-1 of a JournalGrid (the empty
// bottom row included), the headings of the current language, read-only cells. The sort role
// orders the number column by value and the date column by time, so that the sortable view
// over it sorts as an installer expects.

#include <QAbstractTableModel>

#include "common/Language.h"
#include "journal/JournalGrid.h"

namespace quorin::app {

class JournalTableModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    // The role that orders rows; the view's proxy sorts by it.
    static constexpr int kSortRole = Qt::UserRole + 1;

    explicit JournalTableModel(QObject* parent = nullptr);

    const JournalGrid& grid() const { return grid_; }
    void setGrid(JournalGrid grid);
    // A row read just now: it fills the last (empty) row and a new empty row follows.
    void addEvent(const JournalRow& row);
    void setLanguage(Language lang);

    // True when all seven cells of a row are empty (the grid's bottom row).
    bool rowIsEmpty(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    JournalGrid grid_;
    Language language_ = Language::Ukrainian;
};

}  // namespace quorin::app
