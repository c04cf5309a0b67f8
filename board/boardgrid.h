#pragma once

#include "board/gridlook.h"

#include <QList>
#include <QTableView>

class BoardCellDelegate;
class BoardHeader;

// The board's grid over the page table: a read-only table without grid lines, scroll bars or
// focus rectangle, whose columns fill its width exactly in fixed proportions and whose rows are
// as tall as their tallest wrapped cell. It lays itself out at once whenever the page table
// gains, loses or changes a row, so that the page builder sees every row's height the moment the
// row is appended or filled, and it keeps an appended row, the page table's current row, in
// view. With an empty page it shows "< Nema podataka >".
class BoardGrid : public QTableView
{
    Q_OBJECT

public:
    explicit BoardGrid(QWidget *parent = nullptr);

    // The widths of the columns of the page table relative to each other, hidden RecId
    // column first (0).
    static const QList<int> &columnWeights();
    static QString noDataText();

    void setModel(QAbstractItemModel *model) override;

    void setLook(const GridLook &look);
    const GridLook &look() const { return m_look; }

    // True when, with the page shown from its first row, the row shows whole in the data area.
    bool fitsPage(int row) const;
    // Shows the page from its first row and makes that row current without selecting it.
    void showFromTop();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void updateGeometries() override;

private:
    void rowsAppended(int first, int last);
    void rowsChanged(int first, int last);
    void applyColumnWidths();
    void fitRowHeights(int first, int last);
    void keepRowInView(int row);
    int neededRowHeight(int row) const;

    BoardCellDelegate *m_delegate;
    BoardHeader *m_header;
    GridLook m_look;
    QList<QMetaObject::Connection> m_modelConnections;
};
