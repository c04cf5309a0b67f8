/*
 * Paints the board's grid cells and measures their heights from the font, colours and first-row
 * room that setLook() stores. paint() and cellHeight() both take the text's offset from textTop(),
 * so a change there moves the drawing and the measuring together. Heights measured before a new
 * look no longer apply.
 */
#include "board/boardcelldelegate.h"

#include "board/accentroom.h"
#include "board/celltext.h"
#include "board/pagetablemodel.h"

#include <QPainter>
#include <QWidget>

BoardCellDelegate::BoardCellDelegate(QObject *parent)
    : QAbstractItemDelegate(parent)
    , m_finished(QStringLiteral(":/ball_green.png"))
    , m_due(QStringLiteral(":/ball_yellow.png"))
{
    setLook(GridLook());
}

void BoardCellDelegate::setLook(const GridLook &look)
{
    m_font = gridStyleFont(look.contentFace, look.contentPixelSize);
    // The cell's margin already covers part of the marks' reach: a reach of 6 adds 4, a reach of 2
    // or less adds nothing.
    m_firstRowRoom = qMax(0, accentRoom(m_font) - TextMargin);
    m_text = toQColor(look.contentColour);
    m_back = toQColor(look.BackColor);
    m_altBack = toQColor(look.AltBackColor);
}

const QPixmap *BoardCellDelegate::markerPicture(const QModelIndex &index) const
{
    // Data that holds no number converts to 0 and picks m_finished, so a row without a marker
    // needs some other number.
    switch (index.data(PageTableModel::MarkerRole).toInt()) {
    case 0:
        return &m_finished;
    case 1:
        return &m_due;
    default:
        return nullptr;
    }
}

int BoardCellDelegate::textTop(const QModelIndex &index) const
{
    return TextMargin + (index.row() == 0 ? m_firstRowRoom : 0);
}

void BoardCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    // A selected row shows only while the grid has the keyboard focus.
    const bool selected
        = (option.state & QStyle::State_Selected) && option.widget && option.widget->hasFocus();
    const QColor background = selected ? option.palette.color(QPalette::Highlight)
                                       : (index.row() % 2 == 0 ? m_altBack : m_back);
    painter->fillRect(option.rect, background);

    if (index.column() == PageTableModel::IMG) {
        const QPixmap *picture = markerPicture(index);
        if (picture && !picture->isNull()) {
            const QSize size = picture->deviceIndependentSize().toSize();
            // Centred beside the text, below the first row's room for the marks.
            QRect target(QPoint(), size);
            // Lowering only the top edge moves the centre by half the room: 4 pixels of room put
            // the picture 2 lower.
            target.moveCenter(option.rect.adjusted(0, textTop(index) - TextMargin, 0, 0).center());
            painter->drawPixmap(target, *picture);
        }
        return;
    }
    const QColor text = selected ? option.palette.color(QPalette::HighlightedText) : m_text;
    drawCellText(*painter,
                 option.rect.adjusted(TextMargin, textTop(index), -TextMargin, -TextMargin),
                 index.data(Qt::DisplayRole).toString(), m_font, text);
}

QSize BoardCellDelegate::sizeHint(const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    return QSize(option.rect.width(), cellHeight(index, option.rect.width()));
}

int BoardCellDelegate::cellHeight(const QModelIndex &index, int columnWidth) const
{
    // The finished picture's height stands for every row, whichever marker it shows.
    if (index.column() == PageTableModel::IMG)
        return m_finished.deviceIndependentSize().toSize().height();
    // Measures at the width paint() leaves for the text, 96 in a column of 100, so lines wrap
    // alike. In row 0 with 4 pixels of room, a text height of 20 gives 20 + 6 + 2 = 28.
    return cellTextHeight(index.data(Qt::DisplayRole).toString(), m_font,
                          columnWidth - 2 * TextMargin)
        + textTop(index) + TextMargin;
}
