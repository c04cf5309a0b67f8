#include "waylandidleinhibitor.h"

#include "idle-inhibit-unstable-v1-client-protocol.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWindow>
#include <cstring>
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>

namespace {

wl_display *waylandDisplay()
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return nullptr;
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    return native ? static_cast<wl_display *>(native->nativeResourceForIntegration("wl_display"))
                  : nullptr;
}

wl_surface *surfaceOf(QWindow &window)
{
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    return native ? static_cast<wl_surface *>(native->nativeResourceForWindow("surface", &window))
                  : nullptr;
}

void announceGlobal(void *data, wl_registry *registry, uint32_t name, const char *interface,
                    uint32_t /*version*/)
{
    if (std::strcmp(interface, zwp_idle_inhibit_manager_v1_interface.name) != 0)
        return;
    *static_cast<zwp_idle_inhibit_manager_v1 **>(data) = static_cast<zwp_idle_inhibit_manager_v1 *>(
        wl_registry_bind(registry, name, &zwp_idle_inhibit_manager_v1_interface, 1));
}

void removeGlobal(void * /*data*/, wl_registry * /*registry*/, uint32_t /*name*/) { }

const wl_registry_listener registryListener { announceGlobal, removeGlobal };

} // namespace

std::unique_ptr<WaylandIdleInhibitor> WaylandIdleInhibitor::create(QWindow &window)
{
    wl_display *display = waylandDisplay();
    if (!display)
        return nullptr;
    // The compositor's globals are listed on a queue of our own, dispatched only here: Qt's
    // queue, and what Qt does with its events, stay Qt's. One round trip to the compositor.
    wl_event_queue *queue = wl_display_create_queue(display);
    auto *displayOnQueue = static_cast<wl_display *>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy *>(displayOnQueue), queue);
    wl_registry *registry = wl_display_get_registry(displayOnQueue);
    zwp_idle_inhibit_manager_v1 *manager = nullptr;
    wl_registry_add_listener(registry, &registryListener, &manager);
    wl_display_roundtrip_queue(display, queue);
    wl_registry_destroy(registry);
    wl_proxy_wrapper_destroy(displayOnQueue);
    if (!manager) {
        wl_event_queue_destroy(queue);
        return nullptr;
    }
    return std::unique_ptr<WaylandIdleInhibitor>(
        new WaylandIdleInhibitor(window, display, queue, manager));
}

WaylandIdleInhibitor::WaylandIdleInhibitor(QWindow &window, wl_display *display,
                                           wl_event_queue *queue,
                                           zwp_idle_inhibit_manager_v1 *manager)
    : m_window(&window)
    , m_display(display)
    , m_queue(queue)
    , m_manager(manager)
{
    window.installEventFilter(this);
    followSurface();
}

WaylandIdleInhibitor::~WaylandIdleInhibitor()
{
    if (m_window)
        m_window->removeEventFilter(this);
    dropInhibitor();
    zwp_idle_inhibit_manager_v1_destroy(m_manager);
    wl_display_flush(m_display);
    wl_event_queue_destroy(m_queue);
}

bool WaylandIdleInhibitor::eventFilter(QObject *watched, QEvent *event)
{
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
    if (m_inhibitor)
        return;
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
