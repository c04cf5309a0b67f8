#pragma once

struct wl_display;
struct wl_event_queue;
struct wl_interface;

// A global of the compositor the board binds for itself, beside Qt's Wayland platform: the
// display is Qt's, and the queue is one of the board's own, which only its owner dispatches, so
// that Qt's queue, and what Qt does with its events, stay Qt's.
struct WaylandGlobal
{
    wl_display *display = nullptr;
    wl_event_queue *queue = nullptr;
    void *proxy = nullptr; // the bound global, of the interface asked for, on the queue
};

// Binds the compositor's global of the interface at version 1, after one round trip to the
// compositor. Empty (nothing left to destroy) when Qt does not run on Wayland or the compositor
// does not offer the interface.
WaylandGlobal bindWaylandGlobal(const wl_interface &interface);
