/*
 * Simulates a drag with QTest mouse events sent straight to the control, and measures it by the
 * window's position before and after.
 */
#include "dragging.h"

#include <QTest>
#include <QWidget>

DragResult dragOn(QWidget *window, QWidget *control, QPoint grab)
{
    const QPoint start = window->pos();
    const QPoint globalGrab = control->mapToGlobal(grab);
    // Towards the middle of the window, so the pointer stays over it.
    const bool upperHalf = window->mapFromGlobal(globalGrab).y() < window->height() / 2;
    const QPoint shift(30, upperHalf ? 20 : -20);
    const QPoint globalDrop = globalGrab + shift;

    QTest::mousePress(control, Qt::LeftButton, {}, grab);
    QTest::mouseMove(control, control->mapFromGlobal(globalDrop));
    // Mapped afresh, because a window that followed the move gives the same global point new local
    // coordinates.
    QTest::mouseRelease(control, Qt::LeftButton, {}, control->mapFromGlobal(globalDrop));
    return { window->pos() - start, shift };
}
