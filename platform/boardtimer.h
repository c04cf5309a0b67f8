#pragma once

#include <QObject>
#include <QtGlobal>

class QTimer;

// A repeating timer with the board's rules: it runs while enabled and its interval is
// positive. Enabling a stopped timer starts a fresh countdown of the full interval; enabling a
// running one changes nothing; disabling cancels a pending tick. A different interval restarts
// the countdown of an enabled timer. An interval of 0 or less never fires (isEnabled() still
// reports what was set); an interval above the longest one Qt can wait (INT_MAX ms, about 24.8
// days) waits that longest interval.
class BoardTimer : public QObject
{
    Q_OBJECT

public:
    explicit BoardTimer(QObject *parent = nullptr);

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    qint64 intervalMs() const { return m_intervalMs; }
    void setIntervalMs(qint64 intervalMs);

    // Disables the timer and keeps what was left of its countdown; resume() enables it again and
    // goes on from there, the following ticks coming at the full interval. A timer that was not
    // running when it was paused starts a fresh countdown, as enabling it does. For work that
    // must not be interrupted by the tick but must not postpone it either.
    void pause();
    void resume();
    // Milliseconds until the next tick; -1 when none is due.
    qint64 remainingMs() const;

Q_SIGNALS:
    void timeout();

private:
    void restart();
    void tick();

    QTimer *m_timer;
    bool m_enabled = false;
    qint64 m_intervalMs = 1000;
    qint64 m_pausedRemainingMs = -1; // -1: not paused while running
    bool m_shortened = false; // the running countdown is the rest of a paused one
};

// Settings hold seconds; the timers take milliseconds. In 64 bits, so no count of seconds
// overflows.
constexpr qint64 secondsToMs(qint32 seconds)
{
    return qint64(seconds) * 1000;
}
