#include "dbusinhibit.h"

#include "platform/logging.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

// How long a service may take to answer; the board goes on meanwhile.
constexpr int answerLimitMs = 5000;

const QString reason = QStringLiteral("The board of the day's service jobs faces the customers");

} // namespace

QList<DBusInhibitService> desktopInhibitServices()
{
    // GNOME's flag 8: the session is not marked idle (no blanking, no lock).
    constexpr uint gnomeInhibitIdle = 8;
    const QString application = QCoreApplication::applicationName();
    return {
        { QStringLiteral("org.freedesktop.ScreenSaver"),
          QStringLiteral("/org/freedesktop/ScreenSaver"),
          QStringLiteral("org.freedesktop.ScreenSaver"),
          QStringLiteral("Inhibit"),
          { application, reason },
          QStringLiteral("UnInhibit") },
        { QStringLiteral("org.gnome.SessionManager"),
          QStringLiteral("/org/gnome/SessionManager"),
          QStringLiteral("org.gnome.SessionManager"),
          QStringLiteral("Inhibit"),
          { application, uint(0), reason, gnomeInhibitIdle },
          QStringLiteral("Uninhibit") },
    };
}

DBusInhibit::DBusInhibit(const QDBusConnection &bus, DBusInhibitService service, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
    , m_service(std::move(service))
{ }

DBusInhibit::~DBusInhibit()
{
    release();
}

void DBusInhibit::take()
{
    m_wanted = true;
    if (m_asking || m_cookie)
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        m_service.service, m_service.path, m_service.interface, m_service.inhibitMethod);
    call.setArguments(m_service.inhibitArguments);
    // A service that is not running is not offered: it is not started for this.
    call.setAutoStartService(false);
    m_asking = true;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, answerLimitMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher *answer) {
                answer->deleteLater();
                m_asking = false;
                const QDBusPendingReply<uint> reply = *answer;
                if (reply.isError()) {
                    qCDebug(lcApp).noquote()
                        << m_service.service << "does not inhibit idle:" << reply.error().message();
                    Q_EMIT answered(false);
                    return;
                }
                m_cookie = reply.value();
                // Let go meanwhile: the inhibit goes back at once.
                if (!m_wanted)
                    release();
                Q_EMIT answered(true);
            });
}

void DBusInhibit::release()
{
    m_wanted = false;
    if (!m_cookie)
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        m_service.service, m_service.path, m_service.interface, m_service.releaseMethod);
    call.setArguments({ *m_cookie });
    call.setAutoStartService(false);
    // Nobody waits for its answer: a service that has gone has let go already.
    m_bus.send(call);
    m_cookie.reset();
}
