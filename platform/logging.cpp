#include "platform/logging.h"

// Debug lines (a load's rows and time, each page) are off unless the rules ask for them.
Q_LOGGING_CATEGORY(lcApp, "tavix.app", QtInfoMsg)
Q_LOGGING_CATEGORY(lcDb, "tavix.db", QtInfoMsg)
Q_LOGGING_CATEGORY(lcBoard, "tavix.board", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSettings, "tavix.settings", QtInfoMsg)
Q_LOGGING_CATEGORY(lcClock, "tavix.clock", QtInfoMsg)

void installLogFormat()
{
    qSetMessagePattern(
        QStringLiteral("%{time yyyy-MM-dd hh:mm:ss.zzz} %{category} "
                       "%{if-debug}debug%{endif}%{if-info}info%{endif}%{if-warning}warning%{endif}"
                       "%{if-critical}critical%{endif}%{if-fatal}fatal%{endif}: %{message}"));
}
