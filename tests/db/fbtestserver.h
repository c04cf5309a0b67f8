#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The private Firebird servers of the tests, driven through tools/fbserver/fbserver.
//
// The ctest fixture "fbserver" starts one server for the whole run (FIREBIRD points the client
// at its port, TAVIX_FBSERVER names its folder); a suite that must stop and start a server
// makes one of its own with create(), which the object stops when it goes.
class FbTestServer
{
public:
    // The run's shared server, as the fixture describes it in the environment.
    static FbTestServer shared();
    // A new server of the test's own in folder, started; stopped by the destructor.
    static FbTestServer create(const QString &folder);

    FbTestServer(FbTestServer &&other) noexcept;
    FbTestServer &operator=(FbTestServer &&) = delete;
    ~FbTestServer();

    QString folder() const { return m_folder; }
    QString passwordFile() const { return m_folder + QStringLiteral("/SYSDBA.password"); }
    int port() const;

    // Creates (or recreates) the database alias on this server from the SQL files, in dialect 1
    // or 3, and returns its database path for the board's client.
    QString createDatabase(const QString &alias, int dialect, const QStringList &sqlFiles) const;
    // The database path of an alias on this server: "localhost:alias" on the shared server
    // (whose port the client knows), "localhost/port:alias" on a server of the test's own.
    QString pathOf(const QString &alias) const;

    void start() const;
    void stop() const;

    // Runs SQL statements (each ended by ";") on the database of the alias in a connection of
    // their own, which commits them: another user of the database, writing while the board reads.
    void execute(const QString &alias, const QString &sql) const;

    // The server process is stopped (SIGSTOP) and goes on again (SIGCONT): a server that hangs,
    // or whose host vanished from the network, as its clients see it.
    void freeze() const;
    void thaw() const;

    // The database of the alias is shut down for everyone, SYSDBA included, as for a backup or a
    // restore (gfix -shut full -force 0), and brought online again.
    void shutDown(const QString &alias) const;
    void bringOnline(const QString &alias) const;

private:
    FbTestServer(QString folder, bool owned);
    qint64 pid() const;
    void run(const QStringList &arguments) const;
    // SYSDBA's name and password and the client's folder, for the server's own tools.
    QProcessEnvironment administratorEnvironment() const;
    void runGfix(const QString &alias, const QStringList &arguments) const;

    QString m_folder;
    bool m_owned;
};

// Makes the installation's password file (Tavix.password beside the settings file) the copy of
// a server's password, in a settings folder of the test's own (XDG_CONFIG_HOME), with mode 0600.
class TestPasswordInstall
{
public:
    TestPasswordInstall();
    void use(const FbTestServer &server) const;
    void write(const QByteArray &content) const;
    QString configHome() const { return m_configHome.path(); }

private:
    QTemporaryDir m_configHome;
};

// A file of the test fixtures (tests/fixtures) or of the schemas (tools/schema).
QString fixtureFile(const QString &name);
QString schemaFile(const QString &name);
