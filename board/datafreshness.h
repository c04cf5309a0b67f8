#pragma once

#include <QDateTime>
#include <QString>

// Whether the jobs on the board are the latest the database holds. While the latest load failed
// (the connection was not live, the query failed, a call was aborted, no answer came), or no load
// has succeeded for longer than the board ever waits between two (whatever the reason), the
// board says so in its bottom bar, with the time of the last load that worked, so that nobody at
// the counter trusts a stale screen; while loads succeed it says nothing.
//
// Times come in two kinds: the time of day of a load, which the bottom bar shows, and moments on
// a clock that only goes forward (Clock::steadyMs), from which the data's age is measured.
class DataFreshness
{
public:
    enum class Change { None, BecameStale, BecameFresh };

    // startedMs: when the board started, on the steady clock; the age of its data counts from
    // then until a load succeeds.
    explicit DataFreshness(qint64 startedMs = 0);

    // Each returns how the state changed, so that the log tells when a failure starts and when
    // it ends rather than at every reload.
    Change loadSucceeded(const QDateTime &at, qint64 atMs);
    Change loadFailed();
    // The data is stale once nowMs is more than maxAgeMs after the last successful load (or the
    // start, when none has succeeded).
    Change checkAge(qint64 nowMs, qint64 maxAgeMs);

    bool isStale() const { return m_stale; }
    // "" while fresh; "Podaci od HH:MM" with the last good load's time; "Nema veze sa serverom"
    // when no load has worked since the start.
    QString text() const;

private:
    Change becomeStale();

    bool m_stale = false;
    QDateTime m_lastSuccess;
    qint64 m_lastSuccessMs;
};
