/*
 * Runs a Firebird server for the database tests through an external tool and the client programs
 * isql-fb and gfix, and turns each failure into an exception that a test can report. An instance
 * is only a folder and an ownership flag; port, process id and password are read from files in
 * that folder whenever they are needed. create() yields an owned server that the destructor stops,
 * shared() one that outlives the object. TestPasswordInstall gives the code under test a password
 * file in a configuration folder of its own.
 */
#include "fbtestserver.h"

#include "db/password.h"
#include "platform/cp1250.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <csignal>
#include <stdexcept>
#include <utility>

namespace {

// Marked noreturn so that callers with a result need no return statement after it.
[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

} // namespace

FbTestServer::FbTestServer(QString folder, bool owned)
    : m_folder(std::move(folder))
    , m_owned(owned)
{ }

// Leaves the source unowned with an empty folder, so that only one object ever stops the server.
FbTestServer::FbTestServer(FbTestServer &&other) noexcept
    : m_folder(std::exchange(other.m_folder, QString()))
    , m_owned(std::exchange(other.m_owned, false))
{ }

FbTestServer::~FbTestServer()
{
    if (!m_owned)
        return;
    // A destructor must not let an exception escape, as that would end the whole test program.
    try {
        stop();
    } catch (const std::exception &) {
        // The folder is a temporary one; a server that will not stop is reported by its test.
    }
}

FbTestServer FbTestServer::shared()
{
    const QString folder = qEnvironmentVariable("TAVIX_FBSERVER");
    if (folder.isEmpty())
        fail(QStringLiteral(
            "TAVIX_FBSERVER is not set: run this suite through ctest (fixture fbserver)"));
    return FbTestServer(folder, false);
}

FbTestServer FbTestServer::create(const QString &folder)
{
    // Not owned until the folder has been created: if that fails, the destructor has no server to
    // stop. Ownership is taken before start(), so a start that fails halfway is still followed by
    // a stop.
    FbTestServer server(folder, false);
    server.run({ QStringLiteral("create"), folder });
    server.m_owned = true;
    server.start();
    return server;
}

int FbTestServer::port() const
{
    QFile file(m_folder + QStringLiteral("/port"));
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("no port file in %1").arg(m_folder));
    // Read anew at each call, so a port that changed with a restart is picked up. Text that is not
    // a number gives 0.
    return file.readAll().trimmed().toInt();
}

QString FbTestServer::createDatabase(const QString &alias, int dialect,
                                     const QStringList &sqlFiles) const
{
    run(QStringList { QStringLiteral("createdb"), m_folder, alias, QString::number(dialect) }
        + sqlFiles);
    return pathOf(alias);
}

QString FbTestServer::pathOf(const QString &alias) const
{
    // A shared server is addressed without a port. An owned one needs it in the path: port 3055
    // and alias test give localhost/3055:test.
    if (!m_owned)
        return QStringLiteral("localhost:") + alias;
    return QStringLiteral("localhost/%1:%2").arg(port()).arg(alias);
}

void FbTestServer::start() const
{
    run({ QStringLiteral("start"), m_folder });
}

// Leaves the ownership flag alone. If a test stops an owned server itself, the destructor runs the
// command once more and swallows any error from it.
void FbTestServer::stop() const
{
    run({ QStringLiteral("stop"), m_folder });
}

QProcessEnvironment FbTestServer::administratorEnvironment() const
{
    QFile passwordFile(this->passwordFile());
    if (!passwordFile.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1").arg(this->passwordFile()));
    // The password goes only through the environment, never onto a command line.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Changes a copy of the environment for the child process only; the test's own environment
    // stays without these credentials.
    environment.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
    environment.insert(QStringLiteral("ISC_PASSWORD"),
                       QString::fromUtf8(passwordFile.readLine().trimmed()));
    environment.insert(QStringLiteral("FIREBIRD"), m_folder + QStringLiteral("/client"));
    return environment;
}

void FbTestServer::execute(const QString &alias, const QString &sql) const
{
    QProcess isql;
    isql.setProcessEnvironment(administratorEnvironment());
    isql.setProcessChannelMode(QProcess::MergedChannels);
    // With -b isql stops at the first failing statement instead of carrying on. The port is always
    // given here, for a shared server too, unlike in pathOf().
    isql.start(QStringLiteral("isql-fb"),
               { QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-m"),
                 QStringLiteral("localhost/%1:%2").arg(port()).arg(alias) });
    if (!isql.waitForStarted(10000))
        fail(QStringLiteral("isql-fb did not start"));
    // The SQL must end its last statement itself, or the commit would become part of it. The line
    // break keeps the commit effective when the text ends in a comment.
    isql.write(toCp1250(sql + QStringLiteral("\ncommit;\n")));
    // isql reads until its input ends; left open, it would wait for more until the timeout below.
    isql.closeWriteChannel();
    const bool finished = isql.waitForFinished(60000);
    const QString output = QString::fromLocal8Bit(isql.readAll());
    // The output is searched as well, so a reported statement error counts even when the exit code
    // is 0.
    if (!finished || isql.exitCode() != 0 || output.contains(QStringLiteral("Statement failed")))
        fail(QStringLiteral("isql on %1 failed: %2").arg(alias, output));
}

void FbTestServer::shutDown(const QString &alias) const
{
    // Full shutdown admits no connections at all, and force with 0 seconds drops the existing ones
    // without waiting. The database stays closed until bringOnline() is called.
    runGfix(alias,
            { QStringLiteral("-shut"), QStringLiteral("full"), QStringLiteral("-force"),
              QStringLiteral("0") });
}

void FbTestServer::bringOnline(const QString &alias) const
{
    runGfix(alias, { QStringLiteral("-online"), QStringLiteral("normal") });
}

void FbTestServer::runGfix(const QString &alias, const QStringList &arguments) const
{
    QProcess gfix;
    gfix.setProcessEnvironment(administratorEnvironment());
    gfix.setProcessChannelMode(QProcess::MergedChannels);
    gfix.start(QStringLiteral("gfix"),
               arguments
                   + QStringList { QStringLiteral("localhost/%1:%2").arg(port()).arg(alias) });
    const bool finished = gfix.waitForFinished(60000);
    // A program that could not be started also makes waitForFinished return false, so it ends up
    // in the same error.
    if (!finished || gfix.exitStatus() != QProcess::NormalExit || gfix.exitCode() != 0)
        fail(QStringLiteral("gfix %1 on %2 failed: %3")
                 .arg(arguments.join(QLatin1Char(' ')), alias,
                      QString::fromLocal8Bit(gfix.readAll())));
}

qint64 FbTestServer::pid() const
{
    QFile file(m_folder + QStringLiteral("/server.pid"));
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("no server.pid in %1").arg(m_folder));
    // Only the first word of the file is the process id; anything after a space is ignored.
    return file.readAll().split(' ').value(0).toLongLong();
}

void FbTestServer::freeze() const
{
    // A stopped process keeps its connections open but answers nothing, so clients wait instead of
    // getting an error. thaw() lets it continue where it was.
    if (::kill(pid_t(pid()), SIGSTOP) != 0)
        fail(QStringLiteral("cannot stop the server process"));
}

void FbTestServer::thaw() const
{
    if (::kill(pid_t(pid()), SIGCONT) != 0)
        fail(QStringLiteral("cannot continue the server process"));
}

void FbTestServer::run(const QStringList &arguments) const
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(TAVIX_FBSERVER_TOOL), arguments);
    // The exit code means something only after a normal exit, hence the order of the checks. Both
    // output channels are merged so that the message can quote them.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        fail(QStringLiteral("fbserver %1 failed: %2")
                 .arg(arguments.join(QLatin1Char(' ')), QString::fromLocal8Bit(process.readAll())));
    }
}

TestPasswordInstall::TestPasswordInstall()
{
    // Set before the path is asked for below, so that the password file goes to the temporary
    // folder and not to the user's own configuration. An inherited ISC_PASSWORD is removed so that
    // it cannot stand in for the file.
    qputenv("XDG_CONFIG_HOME", m_configHome.path().toLocal8Bit());
    qunsetenv("ISC_PASSWORD");
    QDir().mkpath(QFileInfo(passwordFilePath()).absolutePath());
}

void TestPasswordInstall::use(const FbTestServer &server) const
{
    QFile source(server.passwordFile());
    if (!source.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1").arg(server.passwordFile()));
    write(source.readAll());
}

// Takes raw bytes and checks nothing about them, so a test can also install malformed content.
// Earlier content is replaced, and a short write counts as a failure.
void TestPasswordInstall::write(const QByteArray &content) const
{
    QFile file(passwordFilePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(content) != content.size())
        fail(QStringLiteral("cannot write %1").arg(passwordFilePath()));
    file.close();
    // Narrows access to the owner, as suits a file that holds a password.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

QString fixtureFile(const QString &name)
{
    // The folder is a string literal supplied by the build and joined to the slash at compile
    // time, so the result does not depend on the working directory of the test as long as that
    // folder is absolute.
    return QStringLiteral(TAVIX_FIXTURES_DIR "/") + name;
}

QString schemaFile(const QString &name)
{
    return QStringLiteral(TAVIX_SCHEMA_DIR "/") + name;
}
