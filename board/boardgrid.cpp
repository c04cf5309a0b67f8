#include "board/boardgrid.h"

#include "board/boardcelldelegate.h"
#include "board/boardheader.h"
#include "board/celltext.h"
#include "board/columnwidths.h"
#include "board/pagetablemodel.h"

#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

BoardGrid::BoardGrid(QWidget *parent)
    : QTableView(parent)
    , m_delegate(new BoardCellDelegate(this))
    , m_header(new BoardHeader(this))
{
    setHorizontalHeader(m_header);
    setItemDelegate(m_delegate);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(0);
    setShowGrid(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The rows are laid out from a whole top row: a page shown from its top starts with its
    // first row.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);
    setDragEnabled(false);
    setAutoScroll(false);
    setLook(GridLook());
}

const QList<int> &BoardGrid::columnWeights()
{
    static const QList<int> weights { 0, 28, 320, 145, 145, 145, 150, 270 };
    return weights;
}

QString BoardGrid::noDataText()
{
    return QStringLiteral("< Nema podataka >");
}

void BoardGrid::setModel(QAbstractItemModel *model)
{
    if (model == this->model())
        return;
    for (const QMetaObject::Connection &connection : std::as_const(m_modelConnections))
        disconnect(connection);
    m_modelConnections.clear();
    QTableView::setModel(model);
    if (!model)
        return;
    // Connected after the view and its headers have connected theirs, so the rows are known to
    // the headers when these run.
    m_modelConnections = {
        connect(model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex &parent, int first, int last) {
                    if (!parent.isValid())
                        rowsAppended(first, last);
                }),
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                    rowsChanged(topLeft.row(), bottomRight.row());
                }),
        connect(model, &QAbstractItemModel::rowsRemoved, this, &BoardGrid::updateGeometries),
        connect(model, &QAbstractItemModel::modelReset, this, &BoardGrid::updateGeometries),
    };
    setColumnHidden(PageTableModel::RecId, true);
    applyColumnWidths();
}

void BoardGrid::setLook(const GridLook &look)
{
    m_look = look;
    m_delegate->setLook(look);
    m_header->setLook(gridStyleFont(look.headerFace, look.headerPixelSize),
                      toQColor(look.headerColour), toQColor(look.HeaderColor));
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Base, toQColor(look.BackColor));
    viewport()->setPalette(palette);
    // The fonts decide the row heights.
    if (model())
        fitRowHeights(0, model()->rowCount() - 1);
    updateGeometries();
    viewport()->update();
}

bool BoardGrid::fitsPage(int row) const
{
    int bottom = 0;
    for (int r = 0; r <= row; ++r) {
        if (!isRowHidden(r))
            bottom += rowHeight(r);
    }
    return bottom <= viewport()->height();
}

void BoardGrid::showFromTop()
{
    verticalScrollBar()->setValue(0);
    if (model() && model()->rowCount() > 0)
        selectionModel()->setCurrentIndex(model()->index(0, PageTableModel::IMG),
                                          QItemSelectionModel::NoUpdate);
}

void BoardGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    applyColumnWidths();
}

void BoardGrid::paintEvent(QPaintEvent *event)
{
    if (model() && model()->rowCount() > 0) {
        QTableView::paintEvent(event);
        return;
    }
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), toQColor(m_look.BackColor));
    // The notice takes the place of a first row, across the whole width.
    const QFont &font = m_delegate->contentFont();
    QRect notice = viewport()->rect();
    notice.setHeight(cellTextHeight(noDataText(), font, notice.width()));
    drawCellText(painter, notice, noDataText(), font, toQColor(m_look.contentColour));
}

void BoardGrid::wheelEvent(QWheelEvent *event)
{
    // The board never scrolls; rows that do not fit are simply not seen.
    event->ignore();
}

void BoardGrid::updateGeometries()
{
    QTableView::updateGeometries();
    // At the end of its scroll range the view would align the last row with the bottom edge
    // and cut the top row in view. The board lays its rows out from a whole top row, so the
    // range reaches one past the last row and the rows always start with the top row in view.
    QScrollBar *bar = verticalScrollBar();
    bar->setRange(0, model() ? model()->rowCount() : 0);
    const int offset = verticalHeader()->offset();
    verticalHeader()->setOffsetToSectionPosition(bar->value());
    if (verticalHeader()->offset() != offset)
        viewport()->update();
}

void BoardGrid::rowsAppended(int first, int last)
{
    fitRowHeights(first, last);
    updateGeometries();
    keepRowInView(last);
}

void BoardGrid::rowsChanged(int first, int last)
{
    fitRowHeights(first, last);
    updateGeometries();
}

void BoardGrid::applyColumnWidths()
{
    const QList<int> widths = proportionalWidths(viewport()->width(), columnWeights());
    for (int column = 0; column < m_header->count() && column < widths.size(); ++column) {
        if (!isColumnHidden(column))
            m_header->resizeSection(column, widths[column]);
    }
    // Wrapping depends on the widths.
    if (model())
        fitRowHeights(0, model()->rowCount() - 1);
    updateGeometries();
}

void BoardGrid::fitRowHeights(int first, int last)
{
    for (int row = first; row <= last; ++row)
        verticalHeader()->resizeSection(row, neededRowHeight(row));
}

int BoardGrid::neededRowHeight(int row) const
{
    int height = 0;
    for (int column = 0; column < model()->columnCount(); ++column) {
        if (!isColumnHidden(column))
            height = qMax(height,
                          m_delegate->cellHeight(model()->index(row, column), columnWidth(column)));
    }
    return height;
}

void BoardGrid::keepRowInView(int row)
{
    // Scroll the rows above up, a whole row at a time, until the row shows whole or is the
    // top row in view.
    const int areaHeight = viewport()->height();
    int top = qMax(0, verticalScrollBar()->value());
    int height = 0;
    for (int r = top; r <= row; ++r)
        height += rowHeight(r);
    while (top < row && height > areaHeight) {
        height -= rowHeight(top);
        ++top;
    }
    if (top != verticalScrollBar()->value())
        verticalScrollBar()->setValue(top);
}
