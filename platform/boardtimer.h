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

Q_SIGNALS:
    void timeout();

private:
    void restart();

    QTimer *m_timer;
    bool m_enabled = false;
    qint64 m_intervalMs = 1000;
};

// Settings hold seconds; the timers take milliseconds. In 64 bits, so no count of seconds
// overflows.
constexpr qint64 secondsToMs(qint32 seconds)
{
    return qint64(seconds) * 1000;
}
