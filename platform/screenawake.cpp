#include "screenawake.h"

#include "platform/dbusinhibit.h"
#include "platform/logging.h"

#ifdef TAVIX_HAVE_XSS
#include "platform/x11screensaver.h"
#endif
#ifdef TAVIX_HAVE_WAYLAND
#include "platform/waylandidleinhibitor.h"
#endif

#include <QDBusConnection>
#include <QWindow>

namespace {

bool suspendX11(bool suspend)
{
#ifdef TAVIX_HAVE_XSS
    return suspendX11ScreenSaver(suspend);
#else
    Q_UNUSED(suspend);
    return false;
#endif
}

} // namespace

ScreenAwake::ScreenAwake(QObject *parent)
    : QObject(parent)
{ }

ScreenAwake::~ScreenAwake()
{
    release();
}

void ScreenAwake::hold(QWindow &window)
{
    if (m_held)
        return;
    m_held = true;
    const bool first = m_answersAwaited < 0;
    m_x11Suspended = suspendX11(true);
#ifdef TAVIX_HAVE_WAYLAND
    m_waylandInhibitor = WaylandIdleInhibitor::create(window);
#else
    Q_UNUSED(window);
#endif
    if (first) {
        // The session bus is the desktop's: without one (a bare X server, a kiosk compositor)
        // there is no desktop to ask.
        const QDBusConnection bus = QDBusConnection::sessionBus();
        if (bus.isConnected()) {
            for (DBusInhibitService &service : desktopInhibitServices()) {
                auto inhibit = std::make_unique<DBusInhibit>(bus, std::move(service));
                connect(inhibit.get(), &DBusInhibit::answered, this,
                        [this, name = inhibit->service().service](bool taken) {
                            noteAnswer(QStringLiteral("D-Bus ") + name, taken);
                        });
                m_dbusInhibits.push_back(std::move(inhibit));
            }
        }
        m_answersAwaited = int(m_dbusInhibits.size()) + 2;
        noteAnswer(QStringLiteral("the X server's screen-saver suspend"), m_x11Suspended);
        noteAnswer(QStringLiteral("a Wayland idle inhibitor"), m_waylandInhibitor != nullptr);
    }
    for (const std::unique_ptr<DBusInhibit> &inhibit : m_dbusInhibits)
        inhibit->take();
}

void ScreenAwake::release()
{
    if (!m_held)
        return;
    m_held = false;
    if (m_x11Suspended)
        suspendX11(false);
    m_x11Suspended = false;
    m_waylandInhibitor.reset();
    for (const std::unique_ptr<DBusInhibit> &inhibit : m_dbusInhibits)
        inhibit->release();
}

void ScreenAwake::noteAnswer(const QString &means, bool offered)
{
    if (m_answersAwaited <= 0)
        return;
    if (offered)
        m_offered.append(means);
    if (--m_answersAwaited > 0)
        return;
    if (m_offered.isEmpty())
        qCWarning(lcApp) << "Nothing in this session keeps the screen awake: its screen saver "
                            "and power settings decide when it blanks";
    else
        qCInfo(lcApp).noquote() << "The screen is kept awake by"
                                << m_offered.join(QStringLiteral(", "));
    Q_EMIT meansKnown(m_offered);
}
