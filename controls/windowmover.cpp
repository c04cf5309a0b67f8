#include "windowmover.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

WindowMover *WindowMover::install(QWidget *surface)
{
    return new WindowMover(surface);
}

WindowMover::WindowMover(QWidget *surface)
    : QObject(surface)
    , m_surface(surface)
{
    surface->installEventFilter(this);
}

bool WindowMover::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_surface)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A press that a child did not take reaches the surface too; it does not count.
        if (m_surface->childAt(mouse->position().toPoint()))
            return false;
        QWidget *window = m_surface->window();
        QWindow *handle = window->windowHandle();
        if (mouse->button() != Qt::RightButton && handle && handle->startSystemMove())
            return false;
        m_dragging = true;
        m_grabOffset = mouse->globalPosition().toPoint() - window->pos();
        return false;
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A release can go elsewhere (to a context menu that took the mouse): a move without
        // buttons ends the drag as well.
        if (mouse->buttons() == Qt::NoButton)
            m_dragging = false;
        if (m_dragging)
            m_surface->window()->move(mouse->globalPosition().toPoint() - m_grabOffset);
        return false;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->buttons() == Qt::NoButton)
            m_dragging = false;
        return false;
    default:
        return false;
    }
}
