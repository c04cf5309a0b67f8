#include "idletime.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>

#include <optional>

#ifdef TAVIX_HAVE_XSS
#include <QtGui/qguiapplication_platform.h>
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#endif

namespace {

// Watches every input event the program receives, for platforms that cannot tell the
// desktop-wide idle time.
class InputWatch : public QObject
{
public:
    InputWatch() { m_clock.start(); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
            m_lastInputTicks = ticks();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

    quint32 ticks() const { return quint32(m_clock.elapsed()); }
    quint32 lastInputTicks() const { return m_lastInputTicks; }

private:
    QElapsedTimer m_clock;
    quint32 m_lastInputTicks = 0;
};

InputWatch *inputWatch()
{
    static InputWatch *watch = nullptr;
    if (!watch && QCoreApplication::instance()) {
        watch = new InputWatch;
        watch->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(watch);
    }
    return watch;
}

#ifdef TAVIX_HAVE_XSS
std::optional<quint32> desktopIdleSeconds()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return std::nullopt;
    int eventBase = 0;
    int errorBase = 0;
    if (!XScreenSaverQueryExtension(display, &eventBase, &errorBase))
        return std::nullopt;
    XScreenSaverInfo *info = XScreenSaverAllocInfo();
    if (!info)
        return std::nullopt;
    std::optional<quint32> seconds;
    if (XScreenSaverQueryInfo(display, DefaultRootWindow(display), info))
        seconds = quint32(info->idle / 1000u);
    XFree(info);
    return seconds;
}
#endif

} // namespace

void startIdleTracking()
{
    inputWatch();
}

quint32 IdleSeconds()
{
#ifdef TAVIX_HAVE_XSS
    if (const std::optional<quint32> seconds = desktopIdleSeconds())
        return *seconds;
#endif
    const InputWatch *watch = inputWatch();
    return watch ? idleSecondsBetween(watch->ticks(), watch->lastInputTicks()) : 0;
}
