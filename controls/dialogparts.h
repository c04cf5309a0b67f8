#pragma once

#include "platform/colour.h"

#include <QPoint>

class GlassButton;
class QFont;
class QLabel;
class QRect;
class QString;
class QToolButton;
class QWidget;
class TShader;

// Building blocks that the two staff dialogs share: their face, their labels, their glass
// buttons, and the caption and bottom bars that frame them.

// The light violet behind every editor of the dialogs.
inline constexpr Colour editorBackground = 0x00FFE6E7;

// The dialogs' face, Trebuchet MS (the font substitutes draw Tahoma where it is missing).
QFont trebuchet(int pixelSize, bool bold = false, bool italic = false);

// The text colour of an enabled widget; a disabled one keeps the palette's grey.
void setTextColour(QWidget *widget, Colour colour);

// A plain-text label sized to its text.
QLabel *createLabel(QWidget *parent, const QString &name, const QString &text, QPoint position,
                    const QFont &font, Colour colour);

GlassButton *createGlassButton(QWidget *parent, const QString &name, const QString &text,
                               const QRect &geometry);

// The caption bar: white fading to steel blue in its upper half and that blue fading to a
// lighter grey-blue in its lower half, with the dialog's title, "Tavix™" and the close button.
struct DialogCaption
{
    TShader *Shader1;
    QLabel *Label6;
    QLabel *Label7;
    QToolButton *btnClose;
};
DialogCaption createDialogCaption(QWidget *parent, const QRect &geometry, const QString &title,
                                  int closeLeft);

// The bottom bar: plain steel blue above, fading to white below, with the maker's name.
struct DialogFooter
{
    TShader *Shader2;
    QLabel *Label8;
};
DialogFooter createDialogFooter(QWidget *parent, const QRect &geometry);

// Moves the dialog to the middle of the primary screen, not over the board.
void centreOnPrimaryScreen(QWidget *dialog);
