#include "board/celltext.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QTextLayout>

namespace {

QString withLineSeparators(QString text)
{
    // Line breaks of the text start new lines; the layout only knows the Unicode separator.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', QChar::LineSeparator);
    text.replace(u'\n', QChar::LineSeparator);
    return text;
}

// Breaks the text into lines of the given width, one line pitch apart, and returns the number
// of lines. Every line is as high as the font's line spacing, so a blank row and a row of one
// line are exactly as high.
int layoutLines(QTextLayout &layout, int width, int lineSpacing)
{
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    int lines = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(qMax(width, 1));
        line.setPosition(QPointF(0, lines * lineSpacing));
        ++lines;
    }
    layout.endLayout();
    return lines;
}

} // namespace

int cellTextHeight(const QString &text, const QFont &font, int width)
{
    const int lineSpacing = QFontMetrics(font).lineSpacing();
    if (text.isEmpty())
        return lineSpacing;
    QTextLayout layout(withLineSeparators(text), font);
    return qMax(1, layoutLines(layout, width, lineSpacing)) * lineSpacing;
}

void drawCellText(QPainter &painter, const QRect &area, const QString &text, const QFont &font,
                  const QColor &colour)
{
    if (text.isEmpty() || area.isEmpty())
        return;
    const int lineSpacing = QFontMetrics(font).lineSpacing();
    QTextLayout layout(withLineSeparators(text), font);
    const int lines = layoutLines(layout, area.width(), lineSpacing);
    const int blockHeight = lines * lineSpacing;
    const int top = blockHeight <= area.height() ? area.top() + (area.height() - blockHeight) / 2
                                                 : area.top();
    // Only whole lines are drawn.
    const int linesShown = qMin(lines, (area.bottom() + 1 - top) / lineSpacing);
    painter.save();
    painter.setPen(colour);
    for (int i = 0; i < linesShown; ++i)
        layout.lineAt(i).draw(&painter, QPointF(area.left(), top));
    painter.restore();
}
