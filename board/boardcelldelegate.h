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
// The marks of accented capitals reach above the font's ascent. Below the first row they are
// drawn over the foot of the row above; the first row lies right under the header, where the
// grid's data area ends, so it holds their room above its text itself.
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
    // Pixels between the text area's top and the cell's, the marks' room included.
    int textTop(const QModelIndex &index) const;

    QFont m_font;
    int m_firstRowRoom = 0;
    QColor m_text;
    QColor m_back;
    QColor m_altBack;
    QPixmap m_finished;
    QPixmap m_due;
};
