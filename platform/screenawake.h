#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <vector>

class DBusInhibit;
class QWindow;
class WaylandIdleInhibitor;

// Keeps the screen facing the customers on: no screen saver, no display power-down, no idle
// blanking or lock of the desktop, while it is held. Nobody touches the board for hours, so
// every session would otherwise take it for idle. What a session offers for it differs, and the
// hold takes all that is there:
// - an X server: the screen-saver extension's suspend, which holds DPMS off too;
// - a Wayland compositor: an idle inhibitor on the board's surface;
// - a desktop: its idle inhibit over D-Bus (the freedesktop.org screen saver, GNOME's session
//   manager), which also covers the desktop's own lock on X11.
// The log says once, at the first hold, which of them the session offered. Everything is given
// back on release() and when the hold ends.
class ScreenAwake : public QObject
{
    Q_OBJECT

public:
    explicit ScreenAwake(QObject *parent = nullptr);
    ~ScreenAwake() override;

    // Holds the screen awake while window shows. The window must outlive the hold.
    void hold(QWindow &window);
    // Lets the screen sleep as the session's settings say.
    void release();
    bool isHeld() const { return m_held; }

Q_SIGNALS:
    // Once, after the first hold, when every means has answered: the names of those the session
    // offered (the same as in the log).
    void meansKnown(const QStringList &offered);

private:
    void noteAnswer(const QString &means, bool offered);

    bool m_held = false;
    bool m_x11Suspended = false;
    std::unique_ptr<WaylandIdleInhibitor> m_waylandInhibitor;
    std::vector<std::unique_ptr<DBusInhibit>> m_dbusInhibits;
    // Until the first hold's answers are all in: how many are awaited, and what was offered.
    int m_answersAwaited = -1;
    QStringList m_offered;
};
