/*
 * Finds one global of the compositor by its interface name and binds it on an event queue made for
 * it. The registry's events fill a Binding while bindWaylandGlobal waits one round trip on that
 * queue, so nothing of Qt's is dispatched meanwhile. The caller gets the queue with the proxy and
 * has to destroy the proxy first.
 */
#include "waylandglobal.h"

#include <QGuiApplication>
#include <cstring>
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>

namespace {

struct Binding
{
    const wl_interface *interface;
    void *proxy = nullptr;
};

void announceGlobal(void *data, wl_registry *registry, uint32_t name, const char *interface,
                    uint32_t /*version*/)
{
    auto *binding = static_cast<Binding *>(data);
    // The first global of that name is kept; a second one is passed over.
    if (binding->proxy || std::strcmp(interface, binding->interface->name) != 0)
        return;
    binding->proxy = wl_registry_bind(registry, name, binding->interface, 1);
}

// Kept though empty: libwayland aborts on an event whose handler is null.
void removeGlobal(void * /*data*/, wl_registry * /*registry*/, uint32_t /*name*/) { }

const wl_registry_listener registryListener { announceGlobal, removeGlobal };

// Qt's Wayland display; none when Qt does not run on its Wayland platform.
wl_display *waylandDisplay()
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return nullptr;
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    return native ? static_cast<wl_display *>(native->nativeResourceForIntegration("wl_display"))
                  : nullptr;
}

} // namespace

WaylandGlobal bindWaylandGlobal(const wl_interface &interface)
{
    wl_display *display = waylandDisplay();
    if (!display)
        return {};
    wl_event_queue *queue = wl_display_create_queue(display);
    // The wrapper carries the queue, so Qt's own display proxy keeps its queue and the registry is
    // born on the new one, with no moment at which its events could land elsewhere.
    auto *displayOnQueue = static_cast<wl_display *>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy *>(displayOnQueue), queue);
    wl_registry *registry = wl_display_get_registry(displayOnQueue);
    Binding binding { &interface };
    wl_registry_add_listener(registry, &registryListener, &binding);
    wl_display_roundtrip_queue(display, queue);
    wl_registry_destroy(registry);
    wl_proxy_wrapper_destroy(displayOnQueue);
    if (!binding.proxy) {
        wl_event_queue_destroy(queue);
        return {};
    }
    return { display, queue, binding.proxy };
}
