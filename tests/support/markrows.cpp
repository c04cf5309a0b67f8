/*
 * Measures text by comparing pictures pixel by pixel: where a picture with text differs from an
 * empty one there is ink, and the first such row is the top of the text. Both measurements
 * subtract the top of the accented capitals from that of the plain ones, one on an image of its
 * own, the other on a grabbed widget.
 */
#include "markrows.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QWidget>

QList<int> differingRows(const QImage &a, const QImage &b, int left, int right)
{
    QList<int> rows;
    for (int y = 0; y < qMin(a.height(), b.height()); ++y) {
        for (int x = left; x < right; ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                rows.append(y);
                break;
            }
        }
    }
    return rows;
}

int markRows(const QFont &font)
{
    const int lineHeight = QFontMetrics(font).height();
    QImage blank(400, 3 * lineHeight, QImage::Format_RGB32);
    blank.fill(Qt::white);
    auto firstInkRow = [&](const QString &text) {
        QImage image = blank;
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(10, 2 * lineHeight), text);
        painter.end();
        return differingRows(blank, image, 0, image.width()).value(0, -1);
    };
    // Rows count downwards: plain capitals starting at row 20 and accented ones at row 16 give 4.
    return firstInkRow(QStringLiteral("SZCC")) - firstInkRow(QStringLiteral("ŠŽČĆ"));
}

int shownMarkRows(QWidget *label, const std::function<void(const QString &)> &setText)
{
    QWidget *parent = label->parentWidget();
    setText(QStringLiteral("ŠŽČĆ"));
    // Read while the accented text is set, since setText also sizes the label.
    const int left = label->x();
    const int right = qMin(parent->width(), left + label->width());
    setText(QString());
    const QImage empty = parent->grab().toImage();
    setText(QStringLiteral("SZCC"));
    const QList<int> capitals = differingRows(empty, parent->grab().toImage(), left, right);
    setText(QStringLiteral("ŠŽČĆ"));
    const QList<int> marked = differingRows(empty, parent->grab().toImage(), left, right);
    if (capitals.isEmpty() || marked.isEmpty())
        return -1;
    return capitals.first() - marked.first();
}
