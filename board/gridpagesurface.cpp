/*
 * Passes the page builder's steps to the page table and asks the grid about the fit, so both must
 * belong together.
 */
#include "board/gridpagesurface.h"

#include "board/boardgrid.h"
#include "board/pagetablemodel.h"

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

bool GridPageSurface::lastRowFitsPage()
{
    // The height is current, since the grid refits a row when the model signals its insertion.
    return m_grid.fitsPage(m_model.rowCount() - 1);
}

void GridPageSurface::cancelAppend()
{
    m_model.cancelAppend();
}

void GridPageSurface::fillLastRow(const ScheduleRow &row, qint16 marker)
{
    m_model.fillLastRow(row, marker);
}
