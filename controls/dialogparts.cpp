/*
 * Builds the parts that dialogs share: plain labels, glass buttons, and the caption and footer
 * bars with their texts. Each widget is created as a child of the given parent or of the bar it
 * sits on, so Qt deletes it along with that parent. Positions are fixed pixels and no layout is
 * involved. The close button is returned unconnected; closing is up to the caller.
 */
#include "dialogparts.h"

#include "glassbutton.h"
#include "shader.h"

#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QToolButton>

namespace {

// Used by both bars, so a change here recolours the caption and the footer together.
constexpr Colour barBlue = 0x00A27862;

} // namespace

QFont trebuchet(int pixelSize, bool bold, bool italic)
{
    QFont font(QStringLiteral("Trebuchet MS"));
    // A size in pixels does not grow with the screen's font resolution, which keeps texts in step
    // with the fixed pixel positions.
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

void setTextColour(QWidget *widget, Colour colour)
{
    QPalette palette = widget->palette();
    // The Disabled group keeps its colour, so a disabled widget can still look different.
    palette.setColor(QPalette::Active, QPalette::WindowText, toQColor(colour));
    palette.setColor(QPalette::Inactive, QPalette::WindowText, toQColor(colour));
    widget->setPalette(palette);
}

QLabel *createLabel(QWidget *parent, const QString &name, const QString &text, QPoint position,
                    const QFont &font, Colour colour)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    // With the default automatic format, a text that looks like markup would be shown as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    setTextColour(label, colour);
    // Needs the text and font set first, as the size comes from them; without a layout nothing
    // else sizes the label.
    label->adjustSize();
    label->move(position);
    return label;
}

GlassButton *createGlassButton(QWidget *parent, const QString &name, const QString &text,
                               const QRect &geometry)
{
    auto *button = new GlassButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    return button;
}

DialogCaption createDialogCaption(QWidget *parent, const QRect &geometry, const QString &title,
                                  int closeLeft)
{
    auto *bar = new TShader(parent);
    bar->setObjectName(QStringLiteral("Shader1"));
    bar->setGeometry(geometry);
    bar->setFromColor(clWhite);
    bar->setToColor(barBlue);
    bar->setFromColorMirror(barBlue);
    bar->setToColorMirror(0x00C2A89A);
    bar->setDirection(false);
    // Being a child of the bar, the button takes closeLeft from the bar's left edge, not the
    // dialog's.
    auto *close = new QToolButton(bar);
    close->setObjectName(QStringLiteral("btnClose"));
    close->setText(QStringLiteral("x"));
    close->setFont(trebuchet(11, true));
    close->setAutoRaise(true);
    // A click on the button leaves the keyboard focus where it was, and Tab skips it.
    close->setFocusPolicy(Qt::NoFocus);
    // The dialogs have a fixed size, so the button stays at the bar's right end.
    close->setGeometry(closeLeft, 5, 14, 13);
    return { bar,
             createLabel(bar, QStringLiteral("Label6"), title, QPoint(9, 4),
                         trebuchet(11, true, true), clWhite),
             createLabel(bar, QStringLiteral("Label7"), QStringLiteral("Tavix™"), QPoint(176, 3),
                         trebuchet(12, true), clWhite),
             close };
}

DialogFooter createDialogFooter(QWidget *parent, const QRect &geometry)
{
    auto *bar = new TShader(parent);
    bar->setObjectName(QStringLiteral("Shader2"));
    bar->setGeometry(geometry);
    bar->setFromColor(barBlue);
    bar->setToColor(barBlue);
    bar->setFromColorMirror(barBlue);
    bar->setToColorMirror(clWhite);
    bar->setDirection(false);
    return { bar,
             createLabel(bar, QStringLiteral("Label8"), QStringLiteral("Quben Computers"),
                         QPoint(11, -2), trebuchet(11, false, true), 0x00F7F7F7) };
}

void centreOnPrimaryScreen(QWidget *dialog)
{
    // The dialog must have its final size by now. On a 1920 x 1080 screen at the origin, a 400 x
    // 300 dialog moves to (959 - 199, 539 - 149), that is (760, 390). With no screen it stays put.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        dialog->move(screen->geometry().center() - dialog->rect().center());
}
