#pragma once

#include <QDateTime>
#include <QString>

// Whether the jobs on the board are the latest the database holds. While the latest load failed
// (the connection was not live, the query failed, a call was aborted), the board says so in its
// bottom bar, with the time of the last load that worked, so that nobody at the counter trusts a
// stale screen; while loads succeed it says nothing.
class DataFreshness
{
public:
    enum class Change { None, BecameStale, BecameFresh };

    // Each returns how the state changed, so that the log tells when a failure starts and when
    // it ends rather than at every reload.
    Change loadSucceeded(const QDateTime &at);
    Change loadFailed();

    bool isStale() const { return m_stale; }
    // "" while fresh; "Podaci od HH:MM" with the last good load's time; "Nema veze sa serverom"
    // when no load has worked since the start.
    QString text() const;

private:
    bool m_stale = false;
    QDateTime m_lastSuccess;
};
