#include "gridpagesurface.h"

#include "boardgrid.h"
#include "pagetablemodel.h"

GridPageSurface::GridPageSurface(PageTableModel &mdShowData, BoardGrid &grid)
    : m_model(mdShowData)
    , m_grid(grid)
{ }

void GridPageSurface::clear()
{
    m_model.close();
}

void GridPageSurface::appendBlank()
{
    m_model.appendBlank();
}

int GridPageSurface::measure()
{
    return m_grid.RowsHeight();
}

bool GridPageSurface::lastRowBelowPage()
{
    return m_grid.isBelowPage(m_model.rowCount() - 1);
}

void GridPageSurface::cancelAppend()
{
    m_model.cancelAppend();
}

void GridPageSurface::removeLastRow()
{
    m_model.removeLastRow();
}

void GridPageSurface::fillLastRow(const ScheduleRow &row, qint16 marker)
{
    m_model.fillLastRow(row, marker);
}
