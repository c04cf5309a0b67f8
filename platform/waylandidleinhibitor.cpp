/*
 * Keeps one idle inhibitor on the surface a window has at the moment. The constructor and each
 * Expose event lead to followSurface, which makes the inhibitor when the window is exposed and
 * drops it when it is not. The manager and its queue come from bindWaylandGlobal and belong to
 * this object until its destructor.
 */
#include "waylandidleinhibitor.h"

#include "idle-inhibit-unstable-v1-client-protocol.h"
#include "waylandglobal.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>

namespace {

wl_surface *surfaceOf(QWindow &window)
{
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    return native ? static_cast<wl_surface *>(native->nativeResourceForWindow("surface", &window))
                  : nullptr;
}

} // namespace

std::unique_ptr<WaylandIdleInhibitor> WaylandIdleInhibitor::create(QWindow &window)
{
    const WaylandGlobal manager = bindWaylandGlobal(zwp_idle_inhibit_manager_v1_interface);
    if (!manager.proxy)
        return nullptr;
    return std::unique_ptr<WaylandIdleInhibitor>(
        new WaylandIdleInhibitor(window, manager.display, manager.queue,
                                 static_cast<zwp_idle_inhibit_manager_v1 *>(manager.proxy)));
}

WaylandIdleInhibitor::WaylandIdleInhibitor(QWindow &window, wl_display *display,
                                           wl_event_queue *queue,
                                           zwp_idle_inhibit_manager_v1 *manager)
    : m_window(&window)
    , m_display(display)
    , m_queue(queue)
    , m_manager(manager)
{
    // Looks at once as well, since a window already on screen may send no further Expose event.
    window.installEventFilter(this);
    followSurface();
}

WaylandIdleInhibitor::~WaylandIdleInhibitor()
{
    if (m_window)
        m_window->removeEventFilter(this);
    // The inhibitor and the manager live on the queue, so they go before it; the flush sends their
    // destroy requests out.
    dropInhibitor();
    zwp_idle_inhibit_manager_v1_destroy(m_manager);
    wl_display_flush(m_display);
    wl_event_queue_destroy(m_queue);
}

bool WaylandIdleInhibitor::eventFilter(QObject *watched, QEvent *event)
{
    // Expose comes both when the window appears and when it goes, so followSurface asks isExposed
    // which it was. The event is then passed on, not swallowed.
    if (watched == m_window && event->type() == QEvent::Expose)
        followSurface();
    return QObject::eventFilter(watched, event);
}

// The window is exposed while its surface is on screen; it stops being exposed just before the
// surface goes (the window is hidden), and a new surface is exposed when it shows again.
void WaylandIdleInhibitor::followSurface()
{
    if (!m_window || !m_window->isExposed()) {
        dropInhibitor();
        return;
    }
    // Expose also comes for a mere resize, and a second inhibitor would overwrite the pointer to
    // the first.
    if (m_inhibitor)
        return;
    // Without a surface m_inhibitor stays null, and the next Expose event tries again.
    if (wl_surface *surface = surfaceOf(*m_window)) {
        m_inhibitor = zwp_idle_inhibit_manager_v1_create_inhibitor(m_manager, surface);
        wl_display_flush(m_display);
    }
}

void WaylandIdleInhibitor::dropInhibitor()
{
    if (!m_inhibitor)
        return;
    zwp_idle_inhibitor_v1_destroy(m_inhibitor);
    m_inhibitor = nullptr;
    wl_display_flush(m_display);
}
