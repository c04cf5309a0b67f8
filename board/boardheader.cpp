/*
 * Paints the caption band: setLook stores the font and colours, and paintSection fills each
 * section and has drawCellText wrap and centre the model's caption in it.
 */
#include "board/boardheader.h"

#include "board/celltext.h"

#include <QPainter>

namespace {

// The same inner margin as the data cells.
constexpr int CaptionMargin = 2;

} // namespace

BoardHeader::BoardHeader(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setFixedHeight(BandHeight);
    setSectionsClickable(false);
    setSectionsMovable(false);
    setHighlightSections(false);
    setSortIndicatorShown(false);
    setSectionResizeMode(QHeaderView::Fixed);
    setMinimumSectionSize(0);
    setAutoFillBackground(true);
}

void BoardHeader::setLook(const QFont &font, const QColor &text, const QColor &background)
{
    m_font = font;
    m_text = text;
    m_background = background;
    // The palette covers what the band paints outside its sections; paintSection itself reads only
    // m_background, so both must carry the same colour.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::Button, background);
    setPalette(palette);
    viewport()->update();
}

void BoardHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    painter->fillRect(rect, m_background);
    if (!model())
        return;
    const QString caption = model()->headerData(logicalIndex, orientation()).toString();
    // The margins leave 51 of the band's 55 pixels for text, and caption lines beyond that are not
    // drawn.
    drawCellText(*painter,
                 rect.adjusted(CaptionMargin, CaptionMargin, -CaptionMargin, -CaptionMargin),
                 caption, m_font, m_text);
}
