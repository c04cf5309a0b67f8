#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

class QWindow;
struct wl_display;
struct wl_event_queue;
struct zwp_idle_inhibit_manager_v1;
struct zwp_idle_inhibitor_v1;

// An idle inhibitor of the Wayland idle-inhibit protocol on a window's surface: while the
// window is on screen the compositor neither blanks the screen nor locks the session for want
// of input (sway, KDE Plasma, GNOME from version 45, labwc, wayfire). The surface of a window
// goes when the window is hidden and a new one comes when it shows again (on another output,
// say): the inhibitor follows it.
class WaylandIdleInhibitor : public QObject
{
public:
    // Nothing when the program does not run on Wayland or the compositor lacks the protocol.
    // The window must outlive the inhibitor.
    static std::unique_ptr<WaylandIdleInhibitor> create(QWindow &window);
    ~WaylandIdleInhibitor() override;

    // Whether the window's surface carries the inhibitor now.
    bool isInhibiting() const { return m_inhibitor != nullptr; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WaylandIdleInhibitor(QWindow &window, wl_display *display, wl_event_queue *queue,
                         zwp_idle_inhibit_manager_v1 *manager);
    void followSurface();
    void dropInhibitor();

    QPointer<QWindow> m_window;
    wl_display *m_display;
    wl_event_queue *m_queue;
    zwp_idle_inhibit_manager_v1 *m_manager;
    zwp_idle_inhibitor_v1 *m_inhibitor = nullptr;
};
