#pragma once

#include "board/pagebuilder.h"

class BoardGrid;
class PageTableModel;

// The page builder's surface on the board: the page table and the grid that shows it.
class GridPageSurface : public PageSurface
{
public:
    GridPageSurface(PageTableModel &mdShowData, BoardGrid &grid);

    void clear() override;
    void appendBlank() override;
    bool lastRowFitsPage() override;
    void cancelAppend() override;
    void fillLastRow(const ScheduleRow &row, qint16 marker) override;

private:
    PageTableModel &m_model;
    BoardGrid &m_grid;
};
