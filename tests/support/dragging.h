#pragma once

#include <QPoint>

class QWidget;

// Presses the left button on control at grab, drags towards the middle of window and releases,
// as the staff drag a borderless dialog. Tells how far the window moved and how far the mouse
// went; a surface that moves the window moves it by exactly the mouse's way.
struct DragResult
{
    QPoint moved;
    QPoint dragged;
};
DragResult dragOn(QWidget *window, QWidget *control, QPoint grab);
