#pragma once

#include "options/colourpicker.h"

#include <QPoint>

class QCheckBox;
class QLabel;
class QSpinBox;
class QString;
class QWidget;

// The builders of the controls that the pages of the options dialog share, in the pages' common
// looks: group headings, field labels, labels that hold a spin edit in their run of blanks,
// spin edits, check boxes.

// Every editor of the pages is as high as a colour picker.
inline constexpr int editorHeight = ColourPicker::Height;

// Every editor: Trebuchet MS 12 px on the light violet.
void styleEditor(QWidget *editor);

// A group heading: white text with a blank on either side on an opaque steel-blue background,
// and right of it a line at its middle height that runs to 12 px before the page's right edge
// and follows the page's width. Like the dialog's bars, a heading drags the dialog.
void createHeading(QWidget *page, const QString &name, const QString &text, QPoint position);

// A field label, vertically centred on the row of the control at top.
QLabel *createFieldLabel(QWidget *parent, const QString &name, const QString &text, int left,
                         int top);

// A label whose run of blanks holds a spin edit: placed so that the run is centred on the spin
// edit, whatever face draws the text, and under it, so that the spin edit gets the mouse.
QLabel *createGapLabel(QWidget *parent, const QString &name, const QString &text, QWidget *spin);

// A spin edit showing its number centred, width wide and as high as every editor.
QSpinBox *createSpinEdit(QWidget *page, const QString &name, QPoint position, int width,
                         int minimum, int maximum);

QCheckBox *createCheckBox(QWidget *page, const QString &name, const QString &text, QPoint position);
