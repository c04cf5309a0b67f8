#pragma once

#include <QObject>
#include <QPoint>

class QWidget;

// Lets a borderless window be dragged by one of its surfaces (the board's heading bar, the
// dialogs' bars, body and pictures). A press of any mouse button on the surface itself starts
// moving the surface's top-level window: through the window manager (QWindow::startSystemMove)
// when there is one, otherwise by following the mouse until the buttons are released.
//
// Only presses on the installed surface count. A press on a child widget (a logo or a label on
// the bar) does not move the window, even when the child passes the press on to the surface;
// a child that should drag as well is installed itself.
//
// The mover only watches: it never consumes the press, so the surface's context menu still
// opens on the right button. A right-button press always takes the manual way rather than the
// window manager's move, which would hold the pointer the menu needs: where context menus open
// on the press (X11) the menu takes the mouse and the window stays where it is; where they open
// on the release (Windows) the window follows the mouse while the button is held and the menu
// opens when it is released.
class WindowMover : public QObject
{
    Q_OBJECT

public:
    // The mover belongs to the surface and ends with it.
    static WindowMover *install(QWidget *surface);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WindowMover(QWidget *surface);

    QWidget *m_surface;
    bool m_dragging = false;
    // Mouse position relative to the window's top left corner at the press.
    QPoint m_grabOffset;
};
