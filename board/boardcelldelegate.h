#pragma once

#include "board/gridlook.h"

#include <QAbstractItemDelegate>
#include <QColor>
#include <QFont>
#include <QPixmap>

// Draws the cells of the board's grid: the row's background over the whole cell, the text
// centred and word-wrapped inside the cell shrunk by 2 pixels, and in the marker column the
// picture of the marker. Rows alternate between the two backgrounds by their position, the
// first row taking the alternate one.
class BoardCellDelegate : public QAbstractItemDelegate
{
    Q_OBJECT

public:
    // Between the cell's edge and its text area, on every side.
    static constexpr int TextMargin = 2;

    explicit BoardCellDelegate(QObject *parent = nullptr);

    void setLook(const GridLook &look);
    const QFont &contentFont() const { return m_font; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    // The height the cell needs at the given column width.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    int cellHeight(const QModelIndex &index, int columnWidth) const;

private:
    const QPixmap *markerPicture(const QModelIndex &index) const;

    QFont m_font;
    QColor m_text;
    QColor m_back;
    QColor m_altBack;
    QPixmap m_finished;
    QPixmap m_due;
};
