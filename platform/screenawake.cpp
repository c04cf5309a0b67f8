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
#include <QFileInfo>
#include <QWindow>

namespace {

// Whether the session has a bus of its own: its address in the environment, or the user's bus
// of a systemd user manager where libdbus looks for it. Without either, libdbus would start a
// new bus for the X display (dbus-launch, forked from the board), where no desktop listens.
bool sessionBusThere()
{
    if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo(runtime + QStringLiteral("/bus")).exists();
}

// The desktops' inhibits, on the session bus; none without one (a bare X server, a kiosk
// compositor), where there is no desktop to ask.
std::vector<std::unique_ptr<DBusInhibit>> desktopInhibits()
{
    std::vector<std::unique_ptr<DBusInhibit>> inhibits;
    if (!sessionBusThere())
        return inhibits;
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return inhibits;
    for (DBusInhibitService &service : desktopInhibitServices())
        inhibits.push_back(std::make_unique<DBusInhibit>(bus, std::move(service)));
    return inhibits;
}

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
        m_dbusInhibits = desktopInhibits();
        for (const std::unique_ptr<DBusInhibit> &inhibit : m_dbusInhibits) {
            connect(inhibit.get(), &DBusInhibit::answered, this,
                    [this, name = inhibit->service().service](bool taken) {
                        noteAnswer(QStringLiteral("D-Bus ") + name, taken);
                    });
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
