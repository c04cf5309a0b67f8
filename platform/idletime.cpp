/*
 * Answers how long the user has been idle, from the X11 query when it is built in and gives a
 * value, otherwise from an application-wide event filter that stamps input on a millisecond clock.
 * Whichever of the two public functions runs first creates the filter, and until input arrives the
 * idle time counts from that moment.
 */
#include "idletime.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>

#include <optional>

#ifdef TAVIX_HAVE_XSS
#include "x11screensaver.h"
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

    // Cut to 32 bits to suit idleSecondsBetween(): a last input at 4294967000 and a reading of
    // 1704 after the wrap give 2000 ms, so 2 seconds.
    quint32 ticks() const { return quint32(m_clock.elapsed()); }
    quint32 lastInputTicks() const { return m_lastInputTicks; }

private:
    QElapsedTimer m_clock;
    quint32 m_lastInputTicks = 0;
};

InputWatch *inputWatch()
{
    static InputWatch *watch = nullptr;
    // Without an application object nothing is created, and a later call tries again.
    if (!watch && QCoreApplication::instance()) {
        watch = new InputWatch;
        watch->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(watch);
    }
    return watch;
}

} // namespace

void startIdleTracking()
{
    inputWatch();
}

quint32 IdleSeconds()
{
#ifdef TAVIX_HAVE_XSS
    if (const std::optional<quint32> seconds = x11IdleSeconds())
        return *seconds;
#endif
    const InputWatch *watch = inputWatch();
    return watch ? idleSecondsBetween(watch->ticks(), watch->lastInputTicks()) : 0;
}
