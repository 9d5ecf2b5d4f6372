/*
 * Shows bookmark records as table rows and turns mouse and key input into signals, leaving the
 * removing and opening of bookmarks to whoever listens. A row is made by appendRow, which ties it
 * to its record, and gets its texts from fillRow. Row numbers passed in and out start at 1, so
 * each method shifts by one against Qt's count from 0, and 0 means no row.
 */
#include "editors/CBookmarkGridCtrl.h"

#include "project/ADMBOOKMARK.h"

#include <QContextMenuEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>

namespace {
// The record's address is kept under this role as an integer, so recordOfRow must cast it back to
// the same pointer type.
constexpr int RecordRole = Qt::UserRole;
} // namespace

CBookmarkGridCtrl::CBookmarkGridCtrl(QWidget* parent) : QTableWidget(0, 3, parent)
{
    setHorizontalHeaderLabels({ QStringLiteral("Bookmark"), QStringLiteral("File Location"), QStringLiteral("Line") });
    setColumnWidth(NameColumn, 150);
    setColumnWidth(FileColumn, 300);
    setColumnWidth(LineColumn, 80);
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setStyleSheet(QStringLiteral("QTableWidget { background: white; }"));
    connect(this, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { emit rowDoubleClicked(row + 1); });
}

ADMBOOKMARK* CBookmarkGridCtrl::recordOfRow(int row) const
{
    // Row 0 and rows past the end give null, since item() has no cell there.
    const QTableWidgetItem* cell = row >= 1 ? item(row - 1, FileColumn) : nullptr;
    return cell ? reinterpret_cast<ADMBOOKMARK*>(cell->data(RecordRole).value<quintptr>()) : nullptr;
}

// Searches row by row; a null record ends the loop at once and gives 0.
int CBookmarkGridCtrl::rowOfRecord(const ADMBOOKMARK* record) const
{
    for (int row = 1; record && row <= rowCount(); ++row)
        if (recordOfRow(row) == record)
            return row;
    return 0;
}

int CBookmarkGridCtrl::appendRow(ADMBOOKMARK* record)
{
    const int at = rowCount();
    insertRow(at);
    for (int column = 0; column < columnCount(); ++column) {
        auto* cell = new QTableWidgetItem;
        cell->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Only name cells stay editable, and with the edit triggers off, editing starts only when
        // code asks for it.
        if (column != NameColumn)
            cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
        setItem(at, column, cell);
    }
    // The grid does not own the record: removing the row leaves it alive.
    item(at, FileColumn)->setData(RecordRole, QVariant::fromValue(reinterpret_cast<quintptr>(record)));
    return at + 1;
}

// Expects a row made by appendRow, because its cells are used without a null check.
void CBookmarkGridCtrl::fillRow(int row, const ADMBOOKMARK& record, bool bold)
{
    if (row < 1 || row > rowCount())
        return;
    QTableWidgetItem* name = item(row - 1, NameColumn);
    name->setText(record.name);
    QFont font = name->font();
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    name->setFont(font);
    item(row - 1, FileColumn)->setText(QFileInfo(record.fileLocation).fileName());
    item(row - 1, LineColumn)->setText(QString::number(record.line));
    const QString tip = QStringLiteral("%1: %2 - %3").arg(record.name, record.fileLocation).arg(record.line);
    for (int column = 0; column < columnCount(); ++column)
        item(row - 1, column)->setToolTip(tip);
}

QList<int> CBookmarkGridCtrl::selectedRows() const
{
    QList<int> rows;
    // A row whose file or line cell alone is selected does not count.
    for (int row = 0; row < rowCount(); ++row)
        if (item(row, NameColumn) && item(row, NameColumn)->isSelected())
            rows << row + 1;
    return rows;
}

void CBookmarkGridCtrl::setRowSelected(int row, bool selected)
{
    if (QTableWidgetItem* cell = row >= 1 ? item(row - 1, NameColumn) : nullptr)
        cell->setSelected(selected);
}

QString CBookmarkGridCtrl::tipText(int row) const
{
    const QTableWidgetItem* cell = row >= 1 ? item(row - 1, NameColumn) : nullptr;
    return cell ? cell->toolTip() : QString();
}

int CBookmarkGridCtrl::GridRowFromScreenPoint(const QPoint& screen, const QTableWidget* grid)
{
    const int row = grid->rowAt(grid->viewport()->mapFromGlobal(screen).y());
    // rowAt gives -1 where no row lies, which becomes 0; Qt row 0 becomes 1.
    return row < 0 ? 0 : row + 1;
}

void CBookmarkGridCtrl::keyPressEvent(QKeyEvent* event)
{
    // Delete removes the selected bookmarks, but not while a name is being edited.
    if (event->key() == Qt::Key_Delete && state() != QAbstractItemView::EditingState) {
        emit deletePressed();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void CBookmarkGridCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    const int row = GridRowFromScreenPoint(event->globalPos(), this);
    if (row > 0)
        emit rowRightClicked(row, event->globalPos());
}
