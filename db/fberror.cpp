#include "db/fberror.h"

#include "platform/cp1250.h"

#include <ibase.h>
#include <utility>

FbError::FbError(const QString &message)
    : FbError(Parts { message, {}, 0 })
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
