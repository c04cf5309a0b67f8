/*
 * Builds the databases a test run needs on a private Firebird server and waits for lines in a
 * program's log. The constructor starts from the server's folder, points the client at it, then
 * creates the three databases from schema files and from SQL written on the spot. Failures to
 * write or read a file are thrown as runtime_error.
 */
#include "boardsite.h"

#include "platform/cp1250.h"
#include "platform/regfilestore.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTime>
#include <stdexcept>

namespace {

QString writeSqlFile(const QString &path, const QString &sql)
{
    QFile file(path);
    // Written in code page 1250, not UTF-8, which matters for letters such as the Š in the firm's
    // name.
    if (!file.open(QIODevice::WriteOnly) || file.write(toCp1250(sql)) < 0)
        throw std::runtime_error("cannot write " + path.toStdString());
    return path;
}

// The firm and jobCount one-hour jobs for today, from 07:00 every 20 minutes, each with its
// owner and the advisor 10 of the staff fixture.
QString todaysJobs()
{
    // Read once, so that all jobs share a date even if midnight passes during the loop.
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    QString sql = QStringLiteral("insert into firma (naziv) values ('Auto servis Šumadija');\n");
    for (int i = 1; i <= TestBoardSite::jobCount; ++i) {
        // Job 1 starts at 07:00 and job 12 at 07:00 plus 11 times 20 minutes, 10:40, ending 11:40;
        // neighbouring jobs therefore overlap.
        const QTime start = QTime(7, 0).addSecs((i - 1) * 20 * 60);
        // The first arg fills every %1 with the number; the second fills %2 to %4 with the date,
        // the start and the finish.
        sql += QStringLiteral("insert into partner (ppid, naziv) values (%1, 'Vlasnik %1');\n"
                              "insert into planer (id, ppid, event_start, event_finish, refid) "
                              "values (%1, %1, '%2 %3', '%2 %4', 10);\n")
                   .arg(i)
                   .arg(today, start.toString(QStringLiteral("HH:mm:ss")),
                        start.addSecs(3600).toString(QStringLiteral("HH:mm:ss")));
    }
    return sql + QStringLiteral("commit;\n");
}

} // namespace

TestBoardSite::TestBoardSite(const QString &folder)
    : m_server(FbTestServer::create(folder + QStringLiteral("/server")))
{
    // Set before the first database is created; programs started later inherit it by default.
    qputenv("FIREBIRD", (m_server.folder() + QStringLiteral("/client")).toLocal8Bit());
    m_server.createDatabase(
        QStringLiteral("CONFIGTLN"), 3,
        { schemaFile(QStringLiteral("config.sql")), fixtureFile(QStringLiteral("staff.sql")) });
    m_server.createDatabase(QStringLiteral("board"), 1,
                            { schemaFile(QStringLiteral("business.sql")),
                              writeSqlFile(folder + QStringLiteral("/today.sql"), todaysJobs()) });
    // The firm is there, the planner is not.
    m_server.createDatabase(
        QStringLiteral("noplanner"), 1,
        { writeSqlFile(folder + QStringLiteral("/noplanner.sql"),
                       QStringLiteral("create table firma (naziv varchar(100));\ncommit;\n")) });
}

QString TestBoardSite::password() const
{
    QFile file(m_server.passwordFile());
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the server's password");
    return QString::fromUtf8(file.readLine()).trimmed();
}

void TestBoardSite::writeSettings(const QString &dbPath)
{
    RegFileStore(userSettingsPath()).write({ { QStringLiteral("DBPath"), textValue(dbPath) } });
}

bool waitForLog(QProcess &program, QByteArray &log, const QByteArray &line, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    // A line already in the log ends the wait at once.
    while (!log.contains(line) && program.state() == QProcess::Running
           && waited.elapsed() < timeoutMs) {
        // Short waits let a silent program's state and the time limit be checked again, so the
        // limit can be overrun by about 100 ms.
        program.waitForReadyRead(100);
        log += program.readAllStandardError();
    }
    return log.contains(line);
}
