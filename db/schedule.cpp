/*
 * Turns one day's planner entries into rows for the board. The planner setting is parsed into
 * integer ids, these shape the SQL text, and load() runs it on the business connection. load()
 * then walks the result twice: once to collect advisor ids, once to build rows with the names
 * fetched from the configuration connection in between. The business query is essential and its
 * failure ends the load, while missing names only leave the advisor column empty. Connections,
 * transactions and the business query are borrowed references, so loads must not overlap.
 */
#include "db/schedule.h"

#include "db/calllimits.h"
#include "db/fbconnection.h"
#include "db/fberror.h"
#include "db/fbquery.h"
#include "platform/logging.h"

#include <QElapsedTimer>
#include <algorithm>
#include <exception>

namespace {

// Field sizes of a schedule row, in characters.
constexpr qsizetype ownerSize = 50;
constexpr qsizetype plateSize = 20;
constexpr qsizetype statusSize = 30;
constexpr qsizetype advisorSize = 50;
// The most values the server takes in one IN list.
constexpr qsizetype maxIdsPerQuery = 1500;

// An invalid date-time becomes midnight instead of a null QTime, so a row's times are valid either
// way.
QTime timeOfDay(const QDateTime &value)
{
    return value.isValid() ? value.time() : QTime(0, 0);
}

} // namespace

QString StatusText(qint32 code)
{
    switch (code) {
    case 0:
        return QStringLiteral("Nije započet");
    case 1:
        return QStringLiteral("U toku");
    case 2:
        return QStringLiteral("Završeno");
    case 3:
        return QStringLiteral("Nemoguća popravka");
    default:
        return {};
    }
}

// Order and duplicates are kept. "3, x,7," gives 3 and 7: toInt fails on "x", on the empty last
// entry and on numbers beyond 32 bits. An empty setting therefore gives an empty list, which
// scheduleStatement reads as no planner filter.
QList<qint32> parsePlannerIds(const QString &AktivniPlaneri)
{
    QList<qint32> ids;
    const QStringList entries = AktivniPlaneri.split(QLatin1Char(','));
    for (const QString &entry : entries) {
        bool ok = false;
        const qint32 id = entry.trimmed().toInt(&ok, 10);
        if (ok)
            ids.append(id);
    }
    return ids;
}

// The left joins keep an entry that has no partner, vehicle or document. Both ends must lie within
// the bounds, so an entry running past time_end is left out.
QStringList scheduleStatement(const QList<qint32> &plannerIds)
{
    QStringList lines = {
        QStringLiteral(
            "select p.naziv, v.registracija, pl.event_start, pl.event_finish, d.status, pl.refid"),
        QStringLiteral("from planer pl left join partner p on pl.ppid=p.ppid"),
        QStringLiteral("left join vozila v on pl.voziloid=v.voziloid"),
        QStringLiteral("left join dokument d on pl.vrdok=d.vrdok and pl.brdok=d.brdok"),
        QStringLiteral("where pl.event_start >= :time_start and pl.event_finish <= :time_end"),
    };
    // With ids 3 and 7 this adds "and pl.planid in (3,7)". Without ids the line is omitted, since
    // an empty IN list is not valid SQL.
    if (!plannerIds.isEmpty()) {
        QStringList literals;
        for (qint32 id : plannerIds)
            literals.append(QString::number(id));
        lines.append(QStringLiteral("and pl.planid in (%1)").arg(literals.join(QLatin1Char(','))));
    }
    lines.append(QStringLiteral("order by pl.event_start"));
    return lines;
}

ScheduleLoader::ScheduleLoader(FbConnection &DBFirma, FbTransaction &TRFirma, FbQuery &qryFirmaData,
                               FbConnection &DBConfig, FbTransaction &TRConfig)
    : DBFirma(DBFirma)
    , TRFirma(TRFirma)
    , qryFirmaData(qryFirmaData)
    , DBConfig(DBConfig)
    , TRConfig(TRConfig)
{ }

// The function must be callable: load() and AdvisorNames() call it without checking, and
// AdvisorNames() does so outside its try block.
void ScheduleLoader::setReopen(Reopen reopen)
{
    m_reopen = std::move(reopen);
}

bool ScheduleLoader::reopenAtOnce(FbConnection &connection, FbTransaction &transaction)
{
    try {
        connection.open();
        transaction.start();
        return true;
    } catch (const std::exception &) {
        // Also reached when open() succeeded but the transaction did not start; closing keeps a
        // half-ready connection from passing for an open one.
        connection.close();
        return false;
    }
}

LoadResult ScheduleLoader::load(const QString &AktivniPlaneri, const QDateTime &dayStart,
                                const QDateTime &dayEnd, QList<ScheduleRow> &mdGetData)
{
    if (!DBFirma.liveCheck() && !m_reopen(DBFirma, TRFirma)) {
        m_lastFailure = QStringLiteral("no connection to the business database");
        return LoadResult::NotLive;
    }

    QElapsedTimer timer;
    timer.start();
    // The previous load leaves this query open, so it is closed before its statement is replaced.
    qryFirmaData.close();
    qryFirmaData.setStatement(scheduleStatement(parsePlannerIds(AktivniPlaneri)));
    // Up to here and in this block mdGetData is untouched, so after NotLive or QueryFailed it
    // still holds the earlier rows.
    try {
        qryFirmaData.setParamByName(QStringLiteral("time_start"), dayStart);
        qryFirmaData.setParamByName(QStringLiteral("time_end"), dayEnd);
        qryFirmaData.open();
    } catch (const std::exception &error) {
        m_lastFailure = firstLineOf(error);
        return LoadResult::QueryFailed;
    }
    m_lastFailure.clear();

    // This first pass only gathers ids, so the names take one look-up for the whole day and not
    // one per row.
    QList<qint32> advisors;
    for (qryFirmaData.first(); !qryFirmaData.eof(); qryFirmaData.next())
        advisors.append(qryFirmaData.fieldAsInteger(QStringLiteral("refid")));
    const QHash<qint32, QString> names = AdvisorNames(advisors);

    mdGetData.clear();
    qint32 n = 1;
    for (qryFirmaData.first(); !qryFirmaData.eof(); qryFirmaData.next()) {
        ScheduleRow row;
        row.INDEX = n;
        row.IME_VLASNIKA = qryFirmaData.fieldAsText(QStringLiteral("naziv")).left(ownerSize);
        row.REGISTRACIJA = qryFirmaData.fieldAsText(QStringLiteral("registracija")).left(plateSize);
        row.VREME_PRIJEMA = timeOfDay(qryFirmaData.fieldAsDateTime(QStringLiteral("event_start")));
        row.VREME_KRAJA = timeOfDay(qryFirmaData.fieldAsDateTime(QStringLiteral("event_finish")));
        row.STATUS
            = StatusText(qryFirmaData.fieldAsInteger(QStringLiteral("status"))).left(statusSize);
        // An id without a name yields an empty string here.
        row.REFERENT
            = names.value(qryFirmaData.fieldAsInteger(QStringLiteral("refid"))).left(advisorSize);
        mdGetData.append(row);
        ++n;
    }
    qCDebug(lcDb) << "Loaded" << mdGetData.size() << "rows in" << timer.elapsed() << "ms";
    return LoadResult::Loaded;
}

QHash<qint32, QString> ScheduleLoader::AdvisorNames(const QList<qint32> &employeeIds)
{
    if (employeeIds.isEmpty())
        return {};
    // A connection that is closed, or lost while the names are read, is asked for once.
    bool asked = false;
    // A second round happens only if the connection is closed after an error. It is then asked for
    // again, unless that was already done, in which case the result is empty. An error that leaves
    // the connection open ends the look-up at once.
    for (;;) {
        if (!DBConfig.isOpen()) {
            if (asked || !m_reopen(DBConfig, TRConfig))
                return {};
            asked = true;
        }
        try {
            return readAdvisorNames(employeeIds);
        } catch (const std::exception &error) {
            qCWarning(lcDb).noquote() << "Cannot read the advisors' names -" << firstLineOf(error);
            if (DBConfig.isOpen())
                return {};
        }
    }
}

QHash<qint32, QString> ScheduleLoader::readAdvisorNames(const QList<qint32> &employeeIds)
{
    // Sorting comes first because std::unique drops only neighbouring duplicates: 7, 3, 7 becomes
    // 3, 7.
    QList<qint32> ids = employeeIds;
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());

    // Run in the configuration connection's own read-committed transaction, which sees every
    // name committed up to this moment, so no transaction of its own costs round trips.
    TRConfig.start();
    FbQuery query(DBConfig, TRConfig);
    QHash<qint32, QString> names;
    // 3200 distinct ids run as batches of 1500, 1500 and 200; mid() stops at the end of the list.
    // If a batch throws, the names gathered so far are lost with it.
    for (qsizetype from = 0; from < ids.size(); from += maxIdsPerQuery) {
        QStringList literals;
        for (qint32 id : ids.mid(from, maxIdsPerQuery))
            literals.append(QString::number(id));
        query.setStatement(
            { QStringLiteral("SELECT ZAPID, NAZIV FROM ZAPOSLENI WHERE ZAPID IN (%1)")
                  .arg(literals.join(QLatin1Char(','))) });
        // A look-up by key, which a healthy server answers at once.
        query.open(shortCallLimit);
        for (; !query.eof(); query.next()) {
            const QString name = query.fieldAsText(QStringLiteral("NAZIV"));
            if (!name.isEmpty())
                names.insert(query.fieldAsInteger(QStringLiteral("ZAPID")), name);
        }
    }
    return names;
}
