#include "db/fberror.h"

#include "platform/cp1250.h"

#include <algorithm>
#include <ibase.h>
#include <iterator>
#include <utility>

FbError::FbError(const QString &message)
    : FbError(Parts { message, {}, 0 })
{ }

FbError::FbError(const QString &message, QList<qint64> codes)
    : FbError(Parts { message, std::move(codes), 0 })
{ }

FbError::FbError(const std::intptr_t *statusVector)
    : FbError(interpret(statusVector))
{ }

FbError::FbError(Parts parts)
    : std::runtime_error(parts.message.toStdString())
    , m_message(std::move(parts.message))
    , m_iscCodes(std::move(parts.codes))
    , m_sqlCode(parts.sqlCode)
{ }

QString FbError::firstLine() const
{
    return firstLineOf(*this);
}

QString firstLineOf(const std::exception &error)
{
    return QString::fromUtf8(error.what()).section(QLatin1Char('\n'), 0, 0);
}

QString serverNameNotFoundText(const QString &host)
{
    return QStringLiteral("server name \"%1\" not found").arg(host);
}

bool FbError::serverUnreachable() const
{
    // The client's network codes. A server that takes the TCP connection but does not answer
    // within the connect timeout, and a network that is down, give "connection rejected".
    static const qint64 networkCodes[] = {
        isc_connect_reject,
        isc_conn_lost,
        isc_net_lookup_err,
        isc_network_error,
        isc_net_connect_err,
        isc_net_connect_listen_err,
        isc_net_read_err,
        isc_net_write_err,
        isc_lost_db_connection,
        isc_net_server_shutdown,
        isc_net_event_connect_timeout,
    };
    for (qint64 code : m_iscCodes) {
        if (std::find(std::begin(networkCodes), std::end(networkCodes), code)
            != std::end(networkCodes))
            return true;
    }
    return false;
}

bool FbError::serverNameNotFound() const
{
    return m_iscCodes.contains(isc_net_lookup_err) || m_iscCodes.contains(isc_host_unknown);
}

bool FbError::databaseShutDown() const
{
    return m_iscCodes.contains(isc_shutdown) || m_iscCodes.contains(isc_shutinprog)
        || m_iscCodes.contains(isc_att_shutdown);
}

bool FbError::loginRefused() const
{
    return m_iscCodes.contains(isc_login);
}

FbError::Parts FbError::interpret(const std::intptr_t *statusVector)
{
    Parts parts;
    // The codes: every isc_arg_gds entry; the other kinds of entries are arguments of the
    // messages, each one value long except a counted string, which takes two.
    for (const ISC_STATUS *p = statusVector; *p != isc_arg_end;) {
        const ISC_STATUS kind = *p++;
        if (kind == isc_arg_gds)
            parts.codes.append(*p);
        p += kind == isc_arg_cstring ? 2 : 1;
    }
    parts.sqlCode = isc_sqlcode(statusVector);

    // The texts: fb_interpret formats one entry per call, with its arguments, as the client's
    // own tools print them. Names in the messages come from the databases, in Windows-1250.
    QStringList lines;
    const ISC_STATUS *cursor = statusVector;
    char buffer[1024];
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0)
        lines.append(fromCp1250(buffer));
    parts.message = lines.join(QLatin1Char('\n'));
    if (parts.message.isEmpty())
        parts.message = QStringLiteral("Unknown database error");
    return parts;
}
