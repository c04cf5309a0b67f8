/*
 * Turns the schedule's answer into two states of the screen, lit and dark, and does the work of
 * each change. The timer, input events and dialogs all lead to check(), which compares the
 * schedule with m_dark and calls goDark() or wake() only when the two disagree. The screen is left
 * alone until start() has been given a window, and again after stop().
 */
#include "app/screensleep.h"

#include "platform/boardsettings.h"
#include "platform/clock.h"
#include "platform/displaycommand.h"
#include "platform/logging.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

ScreenSleep::ScreenSleep(ScreenSleepHost &host, const BoardSettings &settings, const Clock &clock,
                         QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_settings(settings)
    , m_clock(clock)
    , m_schedule(settings, clock)
{
    m_checks.setInterval(1000);
    connect(&m_checks, &QTimer::timeout, this, &ScreenSleep::check);
}

ScreenSleep::~ScreenSleep()
{
    stop();
}

void ScreenSleep::stop()
{
    m_checks.stop();
    m_window = nullptr;
    // The application object may already be gone when the destructor gets here.
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

void ScreenSleep::start(QWindow &window)
{
    if (m_window)
        return;
    m_window = &window;
    QCoreApplication::instance()->installEventFilter(this);
    m_checks.start();
    // check() acts only on a difference from m_dark, which begins as false, so a screen lit from
    // the start has to be held awake here.
    if (m_schedule.litNow())
        m_screenAwake.hold(window);
    else
        goDark();
}

void ScreenSleep::check()
{
    // The pointer clears itself when the window is destroyed, and goDark() and wake() dereference
    // it.
    if (!m_window)
        return;
    const bool lit = m_schedule.litNow();
    if (lit && m_dark)
        wake();
    else if (!lit && !m_dark)
        goDark();
}

void ScreenSleep::hold()
{
    m_schedule.hold();
    check();
}

void ScreenSleep::release()
{
    m_schedule.release();
    // Noted before the check, so that the schedule already knows of the person when it is asked.
    m_schedule.personSeen();
    check();
}

// A mouse move, a click or a key at the board, from the window system (not the moves Qt makes up
// itself when widgets come and go under the pointer).
bool ScreenSleep::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
        if (event->spontaneous()) {
            m_schedule.personSeen();
            // While lit, noting the person is enough and the next timer tick decides; a dark
            // screen should answer at once.
            if (m_dark)
                check();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void ScreenSleep::goDark()
{
    // Set first, so that a check() reached from the calls below finds the change already made.
    m_dark = true;
    const std::optional<QDateTime> opening
        = m_settings.OpeningHours.nextChangeAfter(m_clock.currentDateTime());
    qCInfo(lcApp).noquote() << "The screen goes dark outside the opening hours; it wakes"
                            << (opening ? QStringLiteral("at ") + opening->toString(Qt::ISODate)
                                        : QStringLiteral("when someone is at the board"));
    m_host.darken();
    m_screenAwake.release();
    m_displayPower.powerOff(*m_window);
    runDisplayCommand(QStringLiteral("ScreenOffCommand"), m_settings.ScreenOffCommand);
}

void ScreenSleep::wake()
{
    m_dark = false;
    qCInfo(lcApp) << (m_settings.OpeningHours.isOpenAt(m_clock.currentDateTime())
                              || !m_settings.ScreenOffOutsideHours
                          ? "The screen wakes for the opening hours"
                          : "The screen wakes for someone at the board");
    m_displayPower.powerOn();
    m_screenAwake.hold(*m_window);
    runDisplayCommand(QStringLiteral("ScreenOnCommand"), m_settings.ScreenOnCommand);
    m_host.lightUp();
}
