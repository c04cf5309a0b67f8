#include "db/boarddatabase.h"

#include "db/callwatchdog.h"
#include "db/fberror.h"
#include "db/password.h"
#include "db/serverofpath.h"
#include "platform/logging.h"

#include <exception>

BoardDatabase::BoardDatabase(QObject *parent)
    : QObject(parent)
    , m_firmaKeeper(m_connections.DBFirma, m_connections.TRFirma,
                    QStringLiteral("business database"), this)
    , m_configKeeper(m_connections.DBConfig, m_connections.TRConfig,
                     QStringLiteral("configuration database"), this)
    , m_loader(m_connections.DBFirma, m_connections.TRFirma, m_connections.qryFirmaData,
               m_connections.DBConfig, m_connections.TRConfig)
{
    // A load that finds a connection lost asks for it again and goes on without it: the
    // keepers open it once the load has answered.
    m_loader.setReopen(
        [this](FbConnection &connection, FbTransaction &) { return reopenLater(connection); });
    connect(&m_firmaKeeper, &ConnectionKeeper::attemptEnded, this,
            [this] { keeperAttemptEnded(true); });
    connect(&m_configKeeper, &ConnectionKeeper::attemptEnded, this,
            [this] { keeperAttemptEnded(false); });
}

BoardDatabase::~BoardDatabase() = default;

StartupConnection BoardDatabase::connectAtStartup(const QString &DBPath, bool firstRun)
{
    BoardConnections &c = m_connections;
    c.DBConfig.setPath(configPathOfDatabase(DBPath));
    c.DBFirma.setPath(DBPath);
    const bool firmaWasOpen = c.DBFirma.isOpen();
    // A server that cannot be reached at all, or a database shut down for a while (a backup or a
    // restore at boot), on a board that knows its database, is nothing a person at the board can
    // help: the start-up goes on without data, and the keepers open both connections once it
    // answers. So is a server whose name is not found, as the name service may not be up yet at
    // boot; the log tells it apart, so that a mistyped name can be told from a server that is
    // away.
    const auto comesBackLater = [&](const FbError &error) -> std::optional<StartupConnection> {
        if (firstRun || !(error.serverUnreachable() || error.databaseShutDown()))
            return std::nullopt;
        QString reason;
        if (error.serverNameNotFound()) {
            reason = serverNameNotFoundText(hostOfServer(ServerOfPath(DBPath)));
            qCWarning(lcDb).noquote() << "The database" << reason
                                      << "- trying again, as the name service may not be up yet";
        } else if (error.databaseShutDown()) {
            reason = QStringLiteral("the database is shut down");
            qCWarning(lcDb).noquote() << "The database is shut down:" << error.firstLine();
        } else {
            reason = QStringLiteral("the database server cannot be reached");
            qCWarning(lcDb).noquote()
                << "The database server cannot be reached:" << error.firstLine();
        }
        m_firmaKeeper.reopen();
        m_configKeeper.reopen();
        return StartupConnection { StartupConnection::Outcome::Unavailable, reason };
    };
    // The business database is attached first, so that a server that does not answer holds the
    // start-up for one attach, not two. Otherwise the outcome is that of opening the
    // configuration database first: its error is the one reported, and a business database that
    // answers while the configuration database does not still needs a person.
    std::optional<FbError> firmaError;
    std::optional<QString> firmaFailure;
    try {
        c.DBFirma.open();
        c.TRFirma.start();
    } catch (const FbError &error) {
        if (error.serverUnreachable())
            if (std::optional<StartupConnection> later = comesBackLater(error))
                return *later;
        firmaError = error;
    } catch (const std::exception &error) {
        firmaFailure = firstLineOf(error);
    }
    try {
        c.DBConfig.open();
        c.TRConfig.start();
    } catch (const FbError &error) {
        // A configuration database shut down comes back by itself: the keepers open both
        // connections then. But when the business database answers while its server cannot be
        // reached for the configuration database, that one is what a person must look into.
        if (error.databaseShutDown() && !firmaWasOpen)
            c.DBFirma.close();
        if (!c.DBFirma.isOpen())
            if (std::optional<StartupConnection> later = comesBackLater(error))
                return *later;
        // The business database stays open only when the configuration database's server is
        // away: whether the business database answers was worth knowing then.
        if (!firmaWasOpen && !error.serverUnreachable())
            c.DBFirma.close();
        return { StartupConnection::Outcome::NotConfirmed, error.firstLine() };
    } catch (const std::exception &error) {
        if (!firmaWasOpen)
            c.DBFirma.close();
        return { StartupConnection::Outcome::NotConfirmed, firstLineOf(error) };
    }
    if (firmaError) {
        if (std::optional<StartupConnection> later = comesBackLater(*firmaError))
            return *later;
        return { StartupConnection::Outcome::NotConfirmed, firmaError->firstLine() };
    }
    if (firmaFailure)
        return { StartupConnection::Outcome::NotConfirmed, firmaFailure };
    // The configuration database is asked only when the business database answered.
    const bool confirmed = c.DBFirma.liveCheck() && c.DBConfig.liveCheck();
    return { confirmed ? StartupConnection::Outcome::Confirmed
                       : StartupConnection::Outcome::NotConfirmed,
             std::nullopt };
}

std::optional<QString> BoardDatabase::firmName()
{
    try {
        return m_connections.DBFirma.singleValue(QStringLiteral("select naziv from firma"));
    } catch (const std::exception &error) {
        qCInfo(lcDb).noquote() << "Cannot read the firm's name -" << firstLineOf(error);
        return std::nullopt;
    }
}

ScheduleLoad BoardDatabase::loadSchedule(const QString &AktivniPlaneri, const QDateTime &dayStart,
                                         const QDateTime &dayEnd)
{
    ScheduleLoad load;
    try {
        load.result = m_loader.load(AktivniPlaneri, dayStart, dayEnd, load.rows);
        load.failure = m_loader.lastFailure();
    } catch (const std::exception &error) {
        load.result = LoadResult::QueryFailed;
        load.readError = QString::fromUtf8(error.what());
        load.failure = firstLineOf(error);
    }
    return load;
}

PlannerList BoardDatabase::plannerList()
{
    PlannerList list;
    if (!m_connections.DBFirma.liveCheck())
        return list;
    try {
        FbQuery qryPlanerTip(m_connections.DBFirma, m_connections.TRFirma);
        qryPlanerTip.setStatement({ QStringLiteral("select planid, planname"),
                                    QStringLiteral("from planer_tip"),
                                    QStringLiteral("order by planname") });
        qryPlanerTip.open();
        for (; !qryPlanerTip.eof(); qryPlanerTip.next()) {
            // Both values are read before the planner is added, so a failure leaves no planner
            // without an id behind.
            const qint32 id = qryPlanerTip.fieldAsInteger(QStringLiteral("planid"));
            const QString name = qryPlanerTip.fieldAsText(QStringLiteral("planname"));
            list.planners.append({ id, name });
        }
        list.complete = true;
    } catch (const std::exception &error) {
        qCInfo(lcDb).noquote() << "Cannot read the planners -" << firstLineOf(error);
    }
    return list;
}

ServerTest BoardDatabase::testServer(const QString &configPath,
                                     const std::optional<QString> &password)
{
    BoardConnections &c = m_connections;
    // Closing the connection closes the list query with it.
    c.DBConfig.close();
    c.DBConfig.setPath(configPath);
    c.DBConfig.setPassword(password);
    c.DBFirma.setPassword(password);
    ServerTest test;
    try {
        c.DBConfig.open();
        c.TRConfig.start();
    } catch (const PasswordUnavailable &error) {
        test.error = error.message();
        test.passwordFault = passwordAvailability().reason;
        return test;
    } catch (const FbError &error) {
        test.error = error.message();
        if (error.loginRefused())
            test.passwordFault = QStringLiteral("Lozinka nije ispravna.");
        return test;
    }
    test.live = c.DBConfig.liveCheck();
    if (test.live)
        test.aliases = UcitajAliase(test.listError);
    return test;
}

// The list of business databases, read into the list query, which then stands on its first row;
// none when the list cannot be read (error then says why). The configuration connection has just
// been found live.
std::optional<QList<DatabaseAlias>> BoardDatabase::UcitajAliase(std::optional<QString> &error)
{
    FbQuery &query = m_connections.qryConfigData;
    query.close();
    query.setStatement({ QStringLiteral("SELECT IME, STAZA FROM ALIAS ORDER BY IME") });
    try {
        query.open();
        return aliasList();
    } catch (const FbError &failure) {
        error = failure.message();
        return std::nullopt;
    }
}

std::optional<QList<DatabaseAlias>> BoardDatabase::aliasList()
{
    FbQuery &query = m_connections.qryConfigData;
    if (!query.isOpen())
        return std::nullopt;
    // Walking the rows moves the query; it goes back to the row it stood on, which the database
    // test reads.
    const bool onRow = !query.eof();
    const QString current = onRow ? query.fieldAsText(QStringLiteral("IME")) : QString();
    QList<DatabaseAlias> aliases;
    for (query.first(); !query.eof(); query.next())
        aliases.append({ query.fieldAsText(QStringLiteral("IME")),
                         query.fieldAsText(QStringLiteral("STAZA")) });
    query.first();
    if (onRow)
        query.locate(QStringLiteral("IME"), current);
    return aliases;
}

void BoardDatabase::locateAlias(const QString &IME)
{
    FbQuery &query = m_connections.qryConfigData;
    if (query.isOpen())
        query.locate(QStringLiteral("IME"), IME);
}

DatabaseTest BoardDatabase::testDatabase()
{
    BoardConnections &c = m_connections;
    DatabaseTest test;
    if (!c.DBConfig.liveCheck())
        return test;
    c.DBFirma.close();
    const FbQuery &list = c.qryConfigData;
    if (list.isOpen() && list.isEmpty()) {
        test.outcome = DatabaseTest::Outcome::NothingToTest;
        return test;
    }
    // A list that could not be read has no current row: that error is not the database's.
    try {
        const QString staza = list.fieldAsText(QStringLiteral("STAZA"));
        const QString site = namesItsServer(staza) ? QString() : c.DBConfig.siteName();
        test.path = businessPathOf(staza, ServerOfPath(c.DBConfig.path()), site);
    } catch (const FbError &error) {
        test.pathError = error.message();
        test.outcome = DatabaseTest::Outcome::PathUnknown;
        return test;
    }
    c.DBFirma.setPath(test.path);
    try {
        c.DBFirma.open();
        c.TRFirma.start();
        test.outcome = c.DBFirma.liveCheck() ? DatabaseTest::Outcome::Passed
                                             : DatabaseTest::Outcome::NotLive;
    } catch (const FbError &) {
        test.outcome = DatabaseTest::Outcome::Failed;
    }
    return test;
}

void BoardDatabase::closeAll()
{
    m_connections.DBFirma.close();
    m_connections.DBConfig.close();
}

void BoardDatabase::rest(bool resting)
{
    m_firmaKeeper.setResting(resting);
    m_configKeeper.setResting(resting);
}

DatabaseState BoardDatabase::state() const
{
    const BoardConnections &c = m_connections;
    return { c.DBFirma.isOpen(), c.DBFirma.path(), c.DBConfig.isOpen(), c.DBConfig.path() };
}

// Both databases live on one server: when the business connection is found lost, the
// configuration connection has most likely gone with it, so it is dropped (without waiting for
// the server) and opened again too, and the first load after the server is back finds both
// ready. Only when the loss is found, not at every load while the business connection is on its
// way back.
bool BoardDatabase::reopenLater(FbConnection &connection)
{
    const bool business = &connection == &m_connections.DBFirma;
    if (business && !m_firmaKeeper.isReopening())
        m_connections.DBConfig.abandon();
    // Business first: the keepers try in the order they were asked.
    if (business)
        m_firmaKeeper.reopen();
    m_configKeeper.reopen();
    return false;
}

// A keeper's attempt has ended. Once the business connection is there, the GUI hears of it, but
// only after the configuration connection has had its try: the server has just answered, and a
// day without its advisors' names should not go on screen when they could be had.
void BoardDatabase::keeperAttemptEnded(bool businessAttempt)
{
    if (!m_connections.DBFirma.isOpen())
        return;
    if (businessAttempt && m_configKeeper.isReopening()) {
        m_configKeeper.retryNow(); // its end comes back here
        return;
    }
    Q_EMIT connectionsRestored();
}
