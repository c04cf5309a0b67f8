/*
 * Paints a push button by hand and leaves clicks, keys and the pressed state to QAbstractButton.
 * Painting reads the live state (enabled, down, hovered, focused) and keeps no copy of it, so the
 * enter and leave handlers only have to ask for a repaint. The layers go on from back to front:
 * body, hover glow, shine, the two borders, focus line and text.
 */
#include "glassbutton.h"

#include "platform/colour.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

constexpr Colour backColour = 0x008D6854;
constexpr Colour glowColour = 0x00FFBD8D;
constexpr Colour innerBorderColour = 0x004F4F4F;
constexpr Colour outerBorderColour = clWhite;
constexpr Colour shineColour = clWhite;
constexpr Colour textColour = clWhite;
constexpr qreal cornerRadius = 3.0;

// The size the dialogs give their glass buttons.
constexpr QSize designSize(74, 29);

QColor withAlpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

// A disabled button keeps its shape and light but loses its colour.
QColor greyed(const QColor &colour)
{
    // The weighted grey is then brightened by a quarter: 100 becomes 125, while white stays at
    // 255.
    const int grey = qGray(colour.rgb());
    return QColor(grey, grey, grey).lighter(125);
}

QPainterPath rounded(const QRectF &rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

} // namespace

GlassButton::GlassButton(QWidget *parent)
    : GlassButton(QString(), parent)
{ }

GlassButton::GlassButton(const QString &text, QWidget *parent)
    : QAbstractButton(parent)
{
    setText(text);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    setFont(tahoma);
}

QSize GlassButton::sizeHint() const
{
    // Adds 20 px of room to the text: a text 60 px wide gives 80, and one of 54 px or less keeps
    // the 74 px minimum.
    const int textWidth = fontMetrics().horizontalAdvance(text()) + 20;
    return QSize(qMax(designSize.width(), textWidth), designSize.height());
}

void GlassButton::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    update();
}

void GlassButton::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    update();
}

void GlassButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool enabled = isEnabled();
    auto colour = [enabled](Colour value) {
        const QColor resolved = toQColor(value);
        return enabled ? resolved : greyed(resolved);
    };

    // The half-pixel inset centres a 1 px pen on whole pixels; without it antialiasing would smear
    // each straight edge over two. At 74 by 29, outer runs from 0.5 to 73.5 across and inner from
    // 1.5 to 72.5.
    const QRectF outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QRectF inner = outer.adjusted(1, 1, -1, -1);
    const QPainterPath body = rounded(inner, cornerRadius - 1);

    // Body: the back colour, a little darker while pressed.
    QColor back = colour(backColour);
    if (isDown())
        back = back.darker(120);
    painter.fillPath(body, back);

    // Glow rising from the bottom edge while the mouse is over an enabled button.
    if (enabled && underMouse() && !isDown()) {
        // With an inner width of 71 the glow fades out 42.6 px from the middle of the bottom edge,
        // so the bottom corners, 35.5 px away, still get a faint tint.
        QRadialGradient glow(QPointF(inner.center().x(), inner.bottom()), inner.width() * 0.6);
        const QColor light = toQColor(glowColour);
        glow.setColorAt(0, withAlpha(light, 220));
        glow.setColorAt(0.6, withAlpha(light, 90));
        glow.setColorAt(1, withAlpha(light, 0));
        painter.fillPath(body, glow);
    }

    // Shine over the upper half.
    QRectF upper = inner;
    upper.setHeight(inner.height() / 2);
    QLinearGradient shine(upper.topLeft(), upper.bottomLeft());
    const QColor white = toQColor(shineColour);
    shine.setColorAt(0, withAlpha(white, isDown() ? 90 : 150));
    shine.setColorAt(1, withAlpha(white, isDown() ? 20 : 45));
    painter.fillPath(body.intersected(rounded(upper, cornerRadius - 1)), shine);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour(innerBorderColour), 1));
    painter.drawPath(body);
    painter.setPen(QPen(colour(outerBorderColour), 1));
    painter.drawPath(rounded(outer, cornerRadius));

    if (hasFocus()) {
        QPen dotted(withAlpha(white, 170), 1, Qt::DotLine);
        painter.setPen(dotted);
        painter.drawRoundedRect(inner.adjusted(2, 2, -2, -2), 1, 1);
    }

    painter.setFont(font());
    // Greying would leave white unchanged, so disabled text has a light grey of its own.
    painter.setPen(enabled ? toQColor(textColour) : QColor(0xe4, 0xe4, 0xe4));
    const QPoint offset = isDown() ? QPoint(0, 1) : QPoint();
    painter.drawText(rect().translated(offset), Qt::AlignCenter | Qt::TextShowMnemonic, text());
}
