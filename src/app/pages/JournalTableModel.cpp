/*
 * Presents a JournalGrid to Qt views as a read-only table in which model row r shows grid row r+1,
 * with the column headings taken from JournalHeading in the stored language. Replacing the grid
 * resets the model, an added event inserts one row, and a language switch rewrites the grid's
 * texts and signals all headings and cells as changed. A separate sort role gives the number and
 * date columns keys that order as values.
 */
#include "JournalTableModel.h"

#include "app/shell/QtText.h"

namespace quorin::app {

namespace {

// "dd.mm.yy  hh:mm:ss" ordered as yymmddhhmmss; any other text orders as itself.
QString DateSortKey(const QString& cell) {
    // Only the length and the two dots are checked; the key then takes characters 6-7, 3-4, 0-1,
    // 10-11, 13-14 and 16-17, so a text comparison of two keys compares year, month, day, hour,
    // minute and second in that order.
    if (cell.size() != 18 || cell[2] != QLatin1Char('.') || cell[5] != QLatin1Char('.'))
        return cell;
    return cell.mid(6, 2) + cell.mid(3, 2) + cell.mid(0, 2) + cell.mid(10, 2) + cell.mid(13, 2) +
           cell.mid(16, 2);
}

}  // namespace

JournalTableModel::JournalTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void JournalTableModel::setGrid(JournalGrid grid) {
    beginResetModel();
    grid_ = std::move(grid);
    endResetModel();
}

void JournalTableModel::addEvent(const JournalRow& row) {
    // The empty bottom row: a row is inserted after it while AddEvent writes the event into it, so
    // its cells change too and need their own dataChanged.
    const int last = rowCount() - 1;
    beginInsertRows({}, last + 1, last + 1);
    grid_.AddEvent(row);
    endInsertRows();
    emit dataChanged(index(last, 0), index(last, kJournalColumnCount - 1));
}

void JournalTableModel::setLanguage(Language lang) {
    language_ = lang;
    emit headerDataChanged(Qt::Horizontal, 0, kJournalColumnCount - 1);
    // A journal read before a switch speaks the new language too, on the page and on paper.
    grid_.DescribeEventsIn(lang);
    // With no rows, index(-1, ...) would be invalid, so the signal is skipped.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, kJournalColumnCount - 1));
}

bool JournalTableModel::rowIsEmpty(int row) const {
    for (int c = 0; c < kJournalColumnCount; ++c) {
        if (!grid_.Cell(c, row + 1).empty())
            return false;
    }
    return true;
}

int JournalTableModel::rowCount(const QModelIndex& parent) const {
    // Grid row 0 is never shown; the model has one row fewer than the grid.
    return parent.isValid() ? 0 : grid_.RowCount() - 1;
}

int JournalTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kJournalColumnCount;
}

QVariant JournalTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const QString cell = Utf8(grid_.Cell(index.column(), index.row() + 1));
    switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return cell;
        case kSortRole:
            // Whole numbers sort by value, so 10 follows 9 rather than 1; text that does not parse
            // sorts as itself.
            if (index.column() == 0) {
                bool ok = false;
                const int n = cell.toInt(&ok);
                return ok ? QVariant(n) : QVariant(cell);
            }
            if (index.column() == 1)
                return DateSortKey(cell);
            return cell;
        default:
            return {};
    }
}

QVariant JournalTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    // Row headers count from 1.
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= kJournalColumnCount)
        return {};
    return Utf8(JournalHeading(section, language_));
}

Qt::ItemFlags JournalTableModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace quorin::app
