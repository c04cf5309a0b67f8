#include "board/datafreshness.h"

DataFreshness::Change DataFreshness::loadSucceeded(const QDateTime &at)
{
    m_lastSuccess = at;
    if (!m_stale)
        return Change::None;
    m_stale = false;
    return Change::BecameFresh;
}

DataFreshness::Change DataFreshness::loadFailed()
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
