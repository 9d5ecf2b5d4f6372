#pragma once

#include <QTableWidget>

struct ADMBOOKMARK;

// The bookmarks pane's grid: one row per bookmark (name, file name, line), rows counted from
// 1 below the header; the record is the data of the row's file cell. Rows tell their
// bookmark's name, path and line as a tooltip.
class CBookmarkGridCtrl : public QTableWidget
{
    Q_OBJECT
public:
    static constexpr int NameColumn = 0;
    static constexpr int FileColumn = 1;
    static constexpr int LineColumn = 2;

    explicit CBookmarkGridCtrl(QWidget* parent = nullptr);

    // Rows below the header (from 1).
    int GetRowCount() const { return rowCount(); }
    ADMBOOKMARK* recordOfRow(int row) const;
    int rowOfRecord(const ADMBOOKMARK* record) const;
    // Appends a row for the record; its number.
    int appendRow(ADMBOOKMARK* record);
    void fillRow(int row, const ADMBOOKMARK& record, bool bold);
    void deleteRow(int row) { removeRow(row - 1); }
    // Rows whose name cell is selected, ascending.
    QList<int> selectedRows() const;
    void setRowSelected(int row, bool selected);
    QString tipText(int row) const;

    // Row (from 1; 0 for the header or none) under a point given in screen coordinates.
    static int GridRowFromScreenPoint(const QPoint& screen, const QTableWidget* grid);

signals:
    void rowDoubleClicked(int row);
    void rowRightClicked(int row, const QPoint& screen);
    void deletePressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};
