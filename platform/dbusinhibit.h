#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <optional>

// A desktop service that keeps the session from going idle (the screen from blanking, the
// session from locking) on request over D-Bus: one call takes the inhibit and answers a cookie,
// another gives it back with the cookie. The service also gives it back by itself when the
// program's connection to the bus ends, a crash included.
struct DBusInhibitService
{
    QString service;
    QString path;
    QString interface;
    QString inhibitMethod;
    QVariantList inhibitArguments;
    QString releaseMethod;
};

// The freedesktop.org screen saver (KDE Plasma, Xfce, LXQt, Cinnamon, MATE) and GNOME's session
// manager (GNOME before version 45 offers no Wayland idle inhibitor).
QList<DBusInhibitService> desktopInhibitServices();

// One inhibit of one service, asked for without waiting: the answer comes through the event
// loop, and a bus or a service that does not answer holds nothing up.
class DBusInhibit : public QObject
{
    Q_OBJECT

public:
    DBusInhibit(const QDBusConnection &bus, DBusInhibitService service, QObject *parent = nullptr);
    // Gives the inhibit back if it is held.
    ~DBusInhibit() override;

    const DBusInhibitService &service() const { return m_service; }
    void take();
    void release();
    bool isHeld() const { return m_cookie.has_value(); }

Q_SIGNALS:
    // The answer to take(): whether the service gave the inhibit.
    void answered(bool taken);

private:
    QDBusConnection m_bus;
    DBusInhibitService m_service;
    bool m_wanted = false;
    bool m_asking = false;
    std::optional<uint> m_cookie;
};
