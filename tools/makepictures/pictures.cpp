#include "pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QtMath>

namespace {

// A transparent square canvas; painters on it smooth their edges.
QImage canvas(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void smooth(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

// PNG files keep straight (not premultiplied) alpha.
QImage finished(const QImage &image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

QLinearGradient verticalGradient(qreal top, qreal bottom, const QColor &from, const QColor &to)
{
    QLinearGradient gradient(0, top, 0, bottom);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    return gradient;
}

QPainterPath circle(QPointF centre, qreal radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

// A letter as an outline, centred on the given point, so that it is antialiased like the rest
// of the picture and does not depend on text layout.
QPainterPath letter(const QString &text, const QFont &font, QPointF centre)
{
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF box = path.boundingRect();
    return path.translated(centre - box.center());
}

QFont font(const QString &family, int pixelSize, bool bold, bool italic)
{
    QFont result(family);
    result.setPixelSize(pixelSize);
    result.setBold(bold);
    result.setItalic(italic);
    return result;
}

// Gear wheel with `teeth` trapezoid teeth between the root and the outer radius and a round
// hole in the middle.
QPainterPath gear(QPointF centre, int teeth, qreal outer, qreal root, qreal hole)
{
    QPolygonF outline;
    const qreal period = 2 * M_PI / teeth;
    auto at = [centre](qreal angle, qreal radius) {
        return centre + QPointF(radius * qCos(angle), radius * qSin(angle));
    };
    for (int k = 0; k < teeth; ++k) {
        const qreal mid = k * period;
        outline << at(mid - 0.32 * period, root) << at(mid - 0.17 * period, outer)
                << at(mid + 0.17 * period, outer) << at(mid + 0.32 * period, root);
    }
    QPainterPath path;
    path.addPolygon(outline);
    path.closeSubpath();
    return path.subtracted(circle(centre, hole));
}

// Open-ended spanner lying along the x axis around the origin: a jaw on the right, a ring on
// the left.
QPainterPath spanner()
{
    QPainterPath handle;
    handle.addRoundedRect(QRectF(-17, -2.8, 34, 5.6), 2, 2);
    QPainterPath jawSlot;
    jawSlot.addRect(QRectF(17.5, -2.9, 12, 5.8));
    QPainterPath ring = circle(QPointF(-18, 0), 6.3).subtracted(circle(QPointF(-18, 0), 3));
    return handle.united(circle(QPointF(18.5, 0), 7.4)).subtracted(jawSlot).united(ring);
}

// The badge is drawn on a 70-unit square, the size the heading bar shows it at; other sizes
// (the desktop's icons) scale the same drawing.
QImage logo(int size)
{
    QImage image = canvas(size);
    QPainter p(&image);
    smooth(p);
    p.scale(size / 70.0, size / 70.0);
    const QPointF centre(35, 35);

    // Metal rim around a deep blue badge.
    QLinearGradient rim
        = verticalGradient(1, 69, QColor(0xf6, 0xf8, 0xfa), QColor(0xdf, 0xe4, 0xea));
    rim.setColorAt(0.5, QColor(0x8e, 0x99, 0xa6));
    p.setPen(QPen(QColor(0x2a, 0x31, 0x3a), 1));
    p.setBrush(rim);
    p.drawEllipse(centre, 33.5, 33.5);
    p.setPen(QPen(QColor(0x1c, 0x33, 0x52), 1));
    p.setBrush(verticalGradient(6, 64, QColor(0x3f, 0x82, 0xc8), QColor(0x12, 0x33, 0x5c)));
    p.drawEllipse(centre, 29, 29);

    // Soft shine on the upper half of the badge, beneath the emblem.
    p.setPen(Qt::NoPen);
    p.setBrush(verticalGradient(7, 36, QColor(255, 255, 255, 120), QColor(255, 255, 255, 0)));
    p.drawPath(circle(QPointF(35, 24), 22).intersected(circle(centre, 28)));

    // Silver gear with the amber spanner laid across it.
    p.setPen(QPen(QColor(0x1d, 0x27, 0x33), 1.1));
    QLinearGradient silver
        = verticalGradient(13, 57, QColor(0xfb, 0xfc, 0xfd), QColor(0x9f, 0xab, 0xb8));
    p.setBrush(silver);
    p.drawPath(gear(centre, 10, 21, 16.5, 7));

    const QTransform diagonal = QTransform().translate(centre.x(), centre.y()).rotate(-45);
    QLinearGradient amber(diagonal.map(QPointF(0, -7)), diagonal.map(QPointF(0, 7)));
    amber.setColorAt(0, QColor(0xff, 0xd5, 0x7a));
    amber.setColorAt(1, QColor(0xd9, 0x84, 0x12));
    p.setPen(QPen(QColor(0x4a, 0x2c, 0x05), 1.1));
    p.setBrush(amber);
    p.drawPath(diagonal.map(spanner()));
    return finished(image);
}

// Glossy ball: a radial shade from a light centre below the middle to a darker rim, and a white
// highlight at the top. `light` and `dark` set the colour; the mean colour of the ball lies
// between them.
QImage ball(const QColor &light, const QColor &dark)
{
    QImage image = canvas(24);
    QPainter p(&image);
    smooth(p);
    const QPointF centre(12, 12);
    QRadialGradient shade(QPointF(12, 14.5), 12.5, QPointF(12, 15.5));
    shade.setColorAt(0, light);
    shade.setColorAt(1, dark);
    p.setPen(QPen(dark.darker(135), 0.8));
    p.setBrush(shade);
    p.drawEllipse(centre, 10.6, 10.6);

    p.setPen(Qt::NoPen);
    QLinearGradient highlight
        = verticalGradient(2.4, 10.8, QColor(255, 255, 255, 250), QColor(255, 255, 255, 30));
    highlight.setColorAt(0.45, QColor(255, 255, 255, 190));
    p.setBrush(highlight);
    p.drawEllipse(QPointF(12, 6.6), 6.4, 4.2);
    return finished(image);
}

QImage tick()
{
    QImage image = canvas(16);
    QPainter p(&image);
    smooth(p);
    QPainterPath path;
    path.moveTo(3.2, 8.4);
    path.lineTo(6.4, 11.6);
    path.lineTo(12.8, 4.2);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x17, 0x6b, 0x1c), 4.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(
        QPen(QBrush(verticalGradient(4, 12, QColor(0x7c, 0xe8, 0x6c), QColor(0x2c, 0xb0, 0x2c))),
             2.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    return finished(image);
}

QImage prohibited()
{
    QImage image = canvas(16);
    QPainter p(&image);
    smooth(p);
    const QPointF centre(8, 8);
    QPainterPath bar;
    bar.addRect(QRectF(-5.5, -1.35, 11, 2.7));
    const QPainterPath sign = circle(centre, 7.2)
                                  .subtracted(circle(centre, 4.8))
                                  .united(QTransform().translate(8, 8).rotate(45).map(bar));
    p.setPen(QPen(QColor(0x7a, 0x0b, 0x0b), 0.8));
    p.setBrush(verticalGradient(1, 15, QColor(0xf5, 0x5a, 0x50), QColor(0xb3, 0x12, 0x12)));
    p.drawPath(sign);
    return finished(image);
}

QImage warning()
{
    QImage image = canvas(32);
    QPainter p(&image);
    smooth(p);
    QPainterPath triangle;
    triangle.addPolygon(QPolygonF({ QPointF(16, 4), QPointF(29, 27.5), QPointF(3, 27.5) }));
    triangle.closeSubpath();
    QPainterPathStroker corners;
    corners.setWidth(3.5);
    corners.setJoinStyle(Qt::RoundJoin);
    const QPainterPath rounded = triangle.united(corners.createStroke(triangle));
    p.setPen(QPen(QColor(0x8a, 0x5c, 0x00), 1));
    p.setBrush(verticalGradient(3, 29, QColor(0xff, 0xec, 0x85), QColor(0xf2, 0xb2, 0x05)));
    p.drawPath(rounded);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x26, 0x22, 0x1a));
    p.drawPolygon(QPolygonF(
        { QPointF(14, 10.5), QPointF(18, 10.5), QPointF(17.1, 20.5), QPointF(14.9, 20.5) }));
    p.drawEllipse(QPointF(16, 24), 1.9, 1.9);
    return finished(image);
}

QImage arrow()
{
    QImage image = canvas(16);
    QPainter p(&image);
    smooth(p);
    QPainterPath shaft;
    shaft.addRect(QRectF(1.5, 5.5, 8, 5));
    QPainterPath head;
    head.addPolygon(QPolygonF({ QPointF(8, 1.5), QPointF(14.5, 8), QPointF(8, 14.5) }));
    head.closeSubpath();
    p.setPen(QPen(QColor(0x14, 0x5e, 0x1a), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(verticalGradient(2, 14, QColor(0x8c, 0xe6, 0x7e), QColor(0x22, 0x9a, 0x2c)));
    p.drawPath(shaft.united(head));
    return finished(image);
}

// Tool-button pictures: dark glyphs that read on the white tool bar and on its hot and pressed
// greys, centred in 22 x 22.
const QColor ink(0x2b, 0x30, 0x36);

QImage glyph(const QPainterPath &path)
{
    QImage image = canvas(22);
    QPainter p(&image);
    smooth(p);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(path);
    return finished(image);
}

// A bold serif letter; the stems of a regular weight are too thin to read at this size.
QImage textLetter(const QString &text, bool italic, bool underline)
{
    const QPointF centre(11, underline ? 9.5 : 11);
    QPainterPath path
        = letter(text, font(QStringLiteral("Liberation Serif"), 17, true, italic), centre);
    if (underline)
        path.addRect(QRectF(5, 18, 12, 2));
    return glyph(path);
}

// Four text lines, long and short in turn, pushed to one side or centred.
QImage alignment(Qt::Alignment side)
{
    QImage image = canvas(22);
    QPainter p(&image);
    const int lengths[] = { 16, 10, 16, 10 };
    for (int row = 0; row < 4; ++row) {
        const int length = lengths[row];
        int left = 3;
        if (side == Qt::AlignHCenter)
            left = 3 + (16 - length) / 2;
        else if (side == Qt::AlignRight)
            left = 19 - length;
        p.fillRect(QRect(left, 4 + row * 4, length, 2), ink);
    }
    return finished(image);
}

QImage bullets()
{
    QImage image = canvas(22);
    QPainter p(&image);
    smooth(p);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2a, 0x5d, 0xa8));
    for (int row = 0; row < 3; ++row) {
        // Whole-pixel lines stay crisp; the dot is centred on the line.
        const int top = 4 + row * 6;
        p.drawEllipse(QPointF(5, top + 1), 2, 2);
        p.fillRect(QRect(9, top, 10, 2), ink);
    }
    return finished(image);
}

QImage fontColour()
{
    QImage image = canvas(22);
    QPainter p(&image);
    smooth(p);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(letter(QStringLiteral("A"), font(QStringLiteral("Liberation Sans"), 15, true, false),
                      QPointF(11, 9)));
    p.setPen(QPen(QColor(0x7a, 0x0c, 0x0c), 1));
    p.setBrush(QColor(0xe0, 0x22, 0x22));
    p.drawRect(QRectF(3.5, 16.5, 15, 3.5));
    return finished(image);
}

QImage fontBackground()
{
    QImage image = canvas(22);
    QPainter p(&image);
    smooth(p);
    p.setPen(QPen(QColor(0x9a, 0x7a, 0x00), 1));
    p.setBrush(QColor(0xff, 0xe8, 0x3c));
    p.drawRoundedRect(QRectF(2.5, 2.5, 17, 17), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(letter(QStringLiteral("A"), font(QStringLiteral("Liberation Sans"), 14, true, false),
                      QPointF(11, 11)));
    return finished(image);
}

QImage openFolder()
{
    QImage image = canvas(22);
    QPainter p(&image);
    smooth(p);
    const QPen outline(QColor(0x85, 0x5a, 0x08), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(outline);

    // Back of the folder with its tab.
    p.setBrush(QColor(0xe3, 0xa9, 0x2e));
    p.drawPolygon(QPolygonF({ QPointF(2.5, 4.5), QPointF(8, 4.5), QPointF(9.5, 6.5),
                              QPointF(17.5, 6.5), QPointF(17.5, 18.5), QPointF(2.5, 18.5) }));
    // A sheet standing in it.
    p.setPen(QPen(QColor(0x8c, 0x93, 0x9b), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5.5, 8.5, 10, 8));
    // Front flap, opened towards the viewer.
    p.setPen(outline);
    p.setBrush(verticalGradient(10, 19, QColor(0xff, 0xe0, 0x80), QColor(0xf4, 0xb8, 0x3a)));
    p.drawPolygon(QPolygonF(
        { QPointF(5.5, 10.5), QPointF(20.5, 10.5), QPointF(17.5, 18.5), QPointF(2.5, 18.5) }));
    return finished(image);
}

QImage floppy()
{
    QImage image = canvas(22);
    QPainter p(&image);
    smooth(p);
    p.setPen(QPen(QColor(0x14, 0x2f, 0x5c), 1));
    p.setBrush(verticalGradient(3, 19, QColor(0x4f, 0x86, 0xd0), QColor(0x23, 0x52, 0x98)));
    p.drawPolygon(QPolygonF({ QPointF(3.5, 3.5), QPointF(16.5, 3.5), QPointF(18.5, 5.5),
                              QPointF(18.5, 18.5), QPointF(3.5, 18.5) }));
    // Metal shutter with its window at the top, paper label at the bottom.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xd8, 0xde, 0xe5));
    p.drawRect(QRectF(6.5, 3.5, 9, 5.5));
    p.setBrush(QColor(0x23, 0x52, 0x98));
    p.drawRect(QRectF(12, 4.5, 2, 3.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5.5, 11.5, 11, 7));
    p.fillRect(QRectF(7, 13.5, 8, 1), QColor(0x9a, 0xa4, 0xb0));
    p.fillRect(QRectF(7, 15.5, 8, 1), QColor(0x9a, 0xa4, 0xb0));
    return finished(image);
}

} // namespace

QList<Picture> paintPictures()
{
    return {
        { QStringLiteral("logo.png"), logo(70) },
        { QStringLiteral("ic_ok.png"), tick() },
        { QStringLiteral("ic_error.png"), prohibited() },
        { QStringLiteral("warning.png"), warning() },
        { QStringLiteral("arrow_green.png"), arrow() },
        { QStringLiteral("ball_green.png"),
          ball(QColor(0x76, 0xff, 0x7a), QColor(0x13, 0xac, 0x23)) },
        { QStringLiteral("ball_yellow.png"),
          ball(QColor(0xff, 0xff, 0x86), QColor(0xf6, 0xb3, 0x0e)) },
        { QStringLiteral("tb_load.png"), openFolder() },
        { QStringLiteral("tb_save.png"), floppy() },
        { QStringLiteral("tb_bold.png"), textLetter(QStringLiteral("B"), false, false) },
        { QStringLiteral("tb_italic.png"), textLetter(QStringLiteral("I"), true, false) },
        { QStringLiteral("tb_underline.png"), textLetter(QStringLiteral("U"), false, true) },
        { QStringLiteral("tb_alignleft.png"), alignment(Qt::AlignLeft) },
        { QStringLiteral("tb_aligncenter.png"), alignment(Qt::AlignHCenter) },
        { QStringLiteral("tb_alignright.png"), alignment(Qt::AlignRight) },
        { QStringLiteral("tb_bullets.png"), bullets() },
        { QStringLiteral("tb_fontcolor.png"), fontColour() },
        { QStringLiteral("tb_fontbackground.png"), fontBackground() },
        // The program's icon for the desktop, in the sizes of the hicolor theme it is
        // installed in.
        { QStringLiteral("icon_64.png"), logo(64) },
        { QStringLiteral("icon_128.png"), logo(128) },
        { QStringLiteral("icon_256.png"), logo(256) },
    };
}

QImage contactSheet(const QList<Picture> &pictures)
{
    constexpr int zoom = 4;
    constexpr int gap = 12;
    const QColor backgrounds[] = { Qt::white, QColor(0x6e, 0x6e, 0x6e), QColor(0xca, 0xc7, 0xc7) };
    int width = gap;
    int height = 0;
    for (const Picture &picture : pictures) {
        width = qMax(width, gap + 4 * (picture.image.width() * zoom + gap));
        height += picture.image.height() * zoom + gap;
    }
    QImage sheet(width, height + gap, QImage::Format_ARGB32);
    sheet.fill(QColor(0xf0, 0xf0, 0xf0));
    QPainter p(&sheet);
    int y = gap;
    for (const Picture &picture : pictures) {
        const QSize size = picture.image.size() * zoom;
        int x = gap;
        // Checkerboard first, so that stray half-transparent pixels show.
        for (int cy = 0; cy < size.height(); cy += 8)
            for (int cx = 0; cx < size.width(); cx += 8)
                p.fillRect(x + cx, y + cy, 8, 8,
                           ((cx + cy) / 8) % 2 ? QColor(0xbb, 0xbb, 0xbb) : Qt::white);
        p.drawImage(QRect(QPoint(x, y), size), picture.image);
        x += size.width() + gap;
        for (const QColor &background : backgrounds) {
            p.fillRect(QRect(QPoint(x, y), size), background);
            p.drawImage(QRect(QPoint(x, y), size), picture.image);
            x += size.width() + gap;
        }
        y += size.height() + gap;
    }
    return sheet;
}
