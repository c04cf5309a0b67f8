/*
 * Keeps one stale flag, which a failed load or too great an age sets and only a successful load
 * clears; a change is reported just when the flag flips.
 */
#include "board/datafreshness.h"

DataFreshness::DataFreshness(qint64 startedMs)
    : m_lastSuccessMs(startedMs)
{ }

DataFreshness::Change DataFreshness::loadSucceeded(const QDateTime &at, qint64 atMs)
{
    m_lastSuccess = at;
    m_lastSuccessMs = atMs;
    if (!m_stale)
        return Change::None;
    m_stale = false;
    return Change::BecameFresh;
}

DataFreshness::Change DataFreshness::loadFailed()
{
    return becomeStale();
}

DataFreshness::Change DataFreshness::checkAge(qint64 nowMs, qint64 maxAgeMs)
{
    // The limit itself is still fresh: with maxAgeMs 1000 and a success at 5000, 6000 passes and
    // 6001 is stale. Passing does not clear staleness left by a failed load.
    if (nowMs - m_lastSuccessMs <= maxAgeMs)
        return Change::None;
    return becomeStale();
}

DataFreshness::Change DataFreshness::becomeStale()
{
    if (m_stale)
        return Change::None;
    m_stale = true;
    return Change::BecameStale;
}

QString DataFreshness::text() const
{
    if (!m_stale)
        return {};
    if (!m_lastSuccess.isValid())
        return QStringLiteral("Nema veze sa serverom");
    return QStringLiteral("Podaci od ") + m_lastSuccess.time().toString(QStringLiteral("HH:mm"));
}
