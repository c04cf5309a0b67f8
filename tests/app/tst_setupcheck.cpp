/*
 * Runs the installation check in this process against a private Firebird server and compares the
 * lines it reports with the expected ones. One server, held by m_site, lives through the whole
 * run, while init() gives each test a fresh password file and fresh settings, so a test may spoil
 * either without touching the next. A test spoils at most one part of that set-up, calls
 * runCheck(), and looks at the result words, the text, or both. The tests read lines by position,
 * so the order of the eight steps is part of what they check. Qt Test runs the slots in the order
 * they are declared, and the test that stops the server relies on that.
 */
#include "app/setupcheck.h"
#include "boardsite.h"
#include "db/password.h"
#include "platform/boardfont.h"
#include "platform/openinghours.h"
#include "platform/regfilestore.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

// The installation check, step by step, against a private server: each set-up a workshop may
// get wrong gives its clear line, the steps that need it are not tried, and the password shows
// nowhere.
class TestSetupCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // Qt Test finds the rows for a slot by the suffix _data, so the two names have to change
    // together.
    void reportsEveryStep_data();
    void reportsEveryStep();
    void goodSetUpTellsWhatItFound();
    void openingHoursLine_data();
    void openingHoursLine();
    void settingsLineNamesTheDefaults();
    // Last: it stops the server.
    void stoppedServerFailsTheDatabaseSteps();

private:
    // One run of the check, kept whole so that a test can look at single lines, at the result
    // words or at the full text.
    struct Run
    {
        // In the order they were reported; the index is the step counted from 0, so 3 is the
        // business database and 5 the configuration database.
        QList<CheckLine> lines;
        // What runSetupCheck returned, kept apart from the lines so that the two can be compared.
        bool passed = false;
        QString text() const;
        QString outcomes() const;
    };
    Run runCheck() const;
    void verifyNoPassword(const Run &run) const;

    QTemporaryDir m_folder;
    // Declared after m_folder, whose path it is given, so it is destroyed before the folder is
    // removed. It is optional because it can only be built once initTestCase() has found the
    // folder valid.
    std::optional<TestBoardSite> m_site;
    std::unique_ptr<TestPasswordInstall> m_install;
};

// Joins the lines as they are printed, so one search covers every step; the search for the
// password depends on this.
QString TestSetupCheck::Run::text() const
{
    QStringList formatted;
    for (const CheckLine &line : lines)
        formatted.append(formatCheckLine(line));
    return formatted.join(QLatin1Char('\n'));
}

// The results in the order of the steps, as printed ("ok", "FAIL", "skip").
QString TestSetupCheck::Run::outcomes() const
{
    // The result word comes first in a formatted line, so the part before the first space is
    // enough. With the server stopped, the eight lines give "ok ok ok FAIL skip FAIL skip ok".
    QStringList words;
    for (const CheckLine &line : lines)
        words.append(formatCheckLine(line).section(QLatin1Char(' '), 0, 0));
    return words.join(QLatin1Char(' '));
}

TestSetupCheck::Run TestSetupCheck::runCheck() const
{
    Run run;
    // The callback holds a reference to the local run, so it may only be called while
    // runSetupCheck is still running.
    run.passed = runSetupCheck([&run](const CheckLine &line) { run.lines.append(line); });
    return run;
}

// A failing QVERIFY2 returns from this helper only, not from the test that called it. The test is
// still marked as failed, but statements after the call would run, so the callers put it last.
void TestSetupCheck::verifyNoPassword(const Run &run) const
{
    QVERIFY2(!run.text().contains(m_site->password()), qPrintable(run.text()));
}

void TestSetupCheck::initTestCase()
{
    QVERIFY(m_folder.isValid());
    m_site.emplace(m_folder.path());
}

// Destroys the site here, while m_folder still exists, rather than leaving it to the destructor of
// the test object.
void TestSetupCheck::cleanupTestCase()
{
    m_site.reset();
}

// Every test starts from a good installation: the server's password in a password file of
// mode 0600 and the settings naming the business database.
void TestSetupCheck::init()
{
    m_install = std::make_unique<TestPasswordInstall>();
    m_install->use(m_site->server());
    TestBoardSite::writeSettings(QStringLiteral("localhost:board"));
}

// Runs after a failed test too. Without unsetting ISC_PASSWORD, the row that sets it would leak
// into later tests: the password file would then be reported as not used, and the rows that spoil
// it would no longer fail.
void TestSetupCheck::cleanup()
{
    m_install.reset();
    qunsetenv("ISC_PASSWORD");
}

void TestSetupCheck::reportsEveryStep_data()
{
    // Steps: settings file, password, DBPath, business database, site and firm, configuration
    // database, today's schedule, opening hours.
    QTest::addColumn<QString>("setUp");
    // One word for each step, so a row also fixes which steps are skipped after a failure.
    QTest::addColumn<QString>("outcomes");
    // A piece of text that may stand in any of the lines, not in a given one.
    QTest::addColumn<QString>("expectedText");

    QTest::newRow("good set-up") << "good"
                                 << "ok ok ok ok ok ok ok ok"
                                 << "12 rows in";
    // Both databases are attached with the same password, so both attaches fail; the two steps
    // that read from the business database are skipped.
    QTest::newRow("wrong password") << "wrong password"
                                    << "ok ok ok FAIL skip FAIL skip ok"
                                    << "business database localhost:board: cannot attach";
    // Only the business database is wrong here. The configuration database is on the same server
    // under its own name and is still attached, so its step stays ok between two skipped ones.
    QTest::newRow("missing alias") << "missing alias"
                                   << "ok ok ok FAIL skip ok skip ok"
                                   << "business database localhost:nosuchbase: cannot attach";
    // Without a usable password no attach is tried, so four steps are skipped instead of failing.
    // DBPath and the opening hours do not need the password and stay ok.
    QTest::newRow("password file 0644") << "password 0644"
                                        << "ok FAIL ok skip skip skip skip ok"
                                        << "chmod 600) (mode 0644)";
    QTest::newRow("password file missing") << "no password"
                                           << "ok FAIL ok skip skip skip skip ok"
                                           << "does not exist";
    QTest::newRow("ISC_PASSWORD instead of the file") << "environment password"
                                                      << "ok ok ok ok ok ok ok ok"
                                                      << "not used, ISC_PASSWORD is set";
    // DBPath comes from the settings file, so it fails along with the file, while the password and
    // the opening hours are still ok.
    QTest::newRow("no settings file") << "no settings"
                                      << "FAIL ok FAIL skip skip skip skip ok"
                                      << "Tavix.reg: missing";
    QTest::newRow("unreadable settings file") << "unreadable settings"
                                              << "FAIL ok FAIL skip skip skip skip ok"
                                              << "Tavix.reg: cannot be read";
    QTest::newRow("not a settings file") << "not settings"
                                         << "FAIL ok FAIL skip skip skip skip ok"
                                         << "holds no settings of the board";
    QTest::newRow("DBPath of blanks") << "blank path"
                                      << "ok ok FAIL skip skip skip skip ok"
                                      << "DBPath: not set";
    QTest::newRow("DBPath naming no server")
        << "no server"
        << "ok ok ok FAIL skip FAIL skip ok"
        << "configuration database 127.0.0.1/1:CONFIGTLN: cannot attach";
    // Told apart from a server that is away, in the words of the board's log.
    QTest::newRow("server name not found")
        << "unknown name"
        << "ok ok ok FAIL skip FAIL skip ok"
        << "business database nosuchhost.invalid/3050:board: cannot attach (";
    // The one row in which the schedule step fails instead of being skipped: both attaches work
    // and only the query goes wrong.
    QTest::newRow("schedule query fails") << "no planner"
                                          << "ok ok ok ok ok ok FAIL ok"
                                          << "the query failed";
}

// Changes the good set-up from init() in the one way the row names, then runs the check. "good"
// matches no branch and leaves everything as it was; a misspelt name would do the same, so a new
// row needs its branch here.
void TestSetupCheck::reportsEveryStep()
{
    QFETCH(QString, setUp);
    QFETCH(QString, outcomes);
    QFETCH(QString, expectedText);

    const QString settings = userSettingsPath();
    if (setUp == QLatin1String("wrong password")) {
        m_install->write("not-the-password\n");
    } else if (setUp == QLatin1String("missing alias")) {
        TestBoardSite::writeSettings(QStringLiteral("localhost:nosuchbase"));
    } else if (setUp == QLatin1String("password 0644")) {
        // Read and write for the owner, read for the group and for others: mode 0644 instead of
        // 0600.
        QVERIFY(QFile::setPermissions(passwordFilePath(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                          | QFile::ReadOther));
    } else if (setUp == QLatin1String("no password")) {
        QVERIFY(QFile::remove(passwordFilePath()));
    } else if (setUp == QLatin1String("environment password")) {
        // The file is removed as well, so the variable is the only place the password can come
        // from.
        qputenv("ISC_PASSWORD", m_site->password().toUtf8());
        QVERIFY(QFile::remove(passwordFilePath()));
    } else if (setUp == QLatin1String("no settings")) {
        QVERIFY(QFile::remove(settings));
    } else if (setUp == QLatin1String("unreadable settings")) {
        // A folder in the file's place cannot be read as a file, also by root.
        QVERIFY(QFile::remove(settings));
        QVERIFY(QDir().mkpath(settings));
    } else if (setUp == QLatin1String("not settings")) {
        QFile file(settings);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The DBPath line is there, but not in the form of a settings file, so nothing is taken
        // from it and the DBPath step fails too.
        file.write("DBPath=localhost:board\n");
    } else if (setUp == QLatin1String("blank path")) {
        TestBoardSite::writeSettings(QStringLiteral(" \t "));
    } else if (setUp == QLatin1String("no server")) {
        // A Windows path on a server that is not there: nothing listens on port 1.
        TestBoardSite::writeSettings(QStringLiteral("127.0.0.1/1:C:\\data\\firm.fdb"));
    } else if (setUp == QLatin1String("unknown name")) {
        // The ending .invalid is reserved and never resolves, so the row does not depend on the
        // network it runs in.
        TestBoardSite::writeSettings(QStringLiteral("nosuchhost.invalid/3050:board"));
    } else if (setUp == QLatin1String("no planner")) {
        TestBoardSite::writeSettings(QStringLiteral("localhost:noplanner"));
    }

    const Run run = runCheck();
    QCOMPARE(run.outcomes(), outcomes);
    // A skipped step does not count against the result by itself; in these rows it only appears
    // together with a FAIL.
    QCOMPARE(run.passed, !outcomes.contains(QLatin1String("FAIL")));
    QVERIFY2(run.text().contains(expectedText), qPrintable(run.text()));
    if (setUp == QLatin1String("unknown name")) {
        // The two attach steps, counted from 0. Both use the server name from DBPath, so both have
        // to name it as not found.
        for (const int step : { 3, 5 })
            QVERIFY2(run.lines[step].text.endsWith(
                         QStringLiteral("): server name \"nosuchhost.invalid\" not found")),
                     qPrintable(run.lines[step].text));
    }
    verifyNoPassword(run);
}

void TestSetupCheck::goodSetUpTellsWhatItFound()
{
    const Run run = runCheck();
    QVERIFY(run.passed);
    // QCOMPARE leaves the test on a mismatch, so the indexes up to 7 below are within the list.
    QCOMPARE(run.lines.size(), 8);
    const QString settings = QDir::toNativeSeparators(userSettingsPath());
    const QString password = QDir::toNativeSeparators(passwordFilePath());
    QCOMPARE(run.lines[1].text,
             QStringLiteral("password file %1: present, mode 0600").arg(password));
    // Only the start is compared, because the list of defaults that follows has its own test.
    QVERIFY(run.lines[0].text.startsWith(QStringLiteral("settings file %1: read;").arg(settings)));
    QCOMPARE(run.lines[2].text,
             QStringLiteral("DBPath localhost:board (configuration database localhost:CONFIGTLN)"));
    // The time taken differs from run to run, so the pattern asks for some number of milliseconds
    // only.
    QVERIFY(run.lines[3].text.contains(QRegularExpression(
        QStringLiteral("^business database localhost:board: attached in \\d+ ms$"))));
    QVERIFY2(run.lines[4].text.contains(QRegularExpression(
                 QStringLiteral("^site and firm: .+, \"Auto servis Šumadija\"$"))),
             qPrintable(run.lines[4].text));
    QVERIFY2(run.lines[5].text.contains(QRegularExpression(QStringLiteral(
                 "^configuration database localhost:CONFIGTLN: attached in \\d+ ms, 4 advisor "
                 "names readable$"))),
             qPrintable(run.lines[5].text));
    QVERIFY(run.lines[6].text.contains(
        QRegularExpression(QStringLiteral("^today's schedule: 12 rows in \\d+ ms$"))));
    QCOMPARE(run.lines[7].text,
             QStringLiteral("opening hours: not used, the screen is lit at all hours "
                            "(ScreenOffOutsideHours is off)"));
}

// With the screen dark outside the opening hours, the last line says which hours the board will
// use and what it runs; hours it cannot read are its defaults.
void TestSetupCheck::openingHoursLine_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("used");

    // Seven entries from Monday to Sunday, with "-" for a closed day. The Saturday range ends
    // after midnight and has to be shown as stored, not refused or swapped.
    QTest::newRow("stored hours") << QStringLiteral("-;-;-;-;-;22:00-06:00;-")
                                  << QStringLiteral("Mon closed, Tue closed, Wed closed, Thu "
                                                    "closed, Fri closed, Sat 22:00-06:00, Sun "
                                                    "closed");
    // A single range is not seven days, so the whole text is dropped and the default week is
    // shown.
    QTest::newRow("unreadable hours") << QStringLiteral("7-19")
                                      << QStringLiteral("Mon 07:00-19:00, Tue 07:00-19:00, Wed "
                                                        "07:00-19:00, Thu 07:00-19:00, Fri "
                                                        "07:00-19:00, Sat 07:00-14:00, Sun "
                                                        "closed");
}

void TestSetupCheck::openingHoursLine()
{
    QFETCH(QString, stored);
    QFETCH(QString, used);

    RegFileStore(userSettingsPath())
        .write({ { QStringLiteral("ScreenOffOutsideHours"), booleanValue(true) },
                 { QStringLiteral("OpeningHours"), textValue(stored) },
                 { QStringLiteral("ScreenOffCommand"),
                   textValue(QStringLiteral("cec-ctl --to 0 --standby")) } });
    const QString line = runCheck().lines.last().text;
    // Whether the board is open now, and until when, depends on the clock, so both words and any
    // date are accepted. The hours are escaped so that they match literally inside the pattern.
    QVERIFY2(line.contains(QRegularExpression(
                 QStringLiteral("^opening hours: %1; the screen is dark outside them; "
                                "(open|closed) now until \\w{3} \\d{4}-\\d\\d-\\d\\d "
                                "\\d\\d:\\d\\d; ScreenOffCommand cec-ctl --to 0 --standby$")
                     .arg(QRegularExpression::escape(used)))),
             qPrintable(line));
}

// Missing values and values the board cannot read are named apart; values it reads are not
// named.
void TestSetupCheck::settingsLineNamesTheDefaults()
{
    // A value may be read although its type or form is unusual: a number stored as text, a colour
    // name in capitals, a zero and an empty text all count as set. A word as a time, ten bytes as
    // a font and an unknown colour name do not.
    RegFileStore(userSettingsPath())
        .write({
            { QStringLiteral("HideTime"), textValue(QStringLiteral("soon")) },
            { QStringLiteral("DefFont"), binaryValue(QByteArray(10, '\1')) },
            { QStringLiteral("BackColor"), textValue(QStringLiteral("no colour")) },
            { QStringLiteral("AltBackColor"), textValue(QStringLiteral("CLBLACK")) },
            { QStringLiteral("RefreshInterval"), textValue(QStringLiteral("300")) },
            { QStringLiteral("HideMouse"), integerValue(0) },
            { QStringLiteral("Msgs"), textValue(QString()) },
        });
    const Run run = runCheck();
    QCOMPARE(run.lines.first().result, CheckLine::Result::Ok);
    // Both lists keep the order of the names in "all" below, not the order of writing.
    QVERIFY2(run.lines.first().text.endsWith(QStringLiteral(
                 ": read; defaults for the missing AktivniPlaneri, HeaderFont, HeaderColor, "
                 "PageRefInterval, SecondMonitor, ShowMessages, MsgsShowPeriod, "
                 "ScreenOffOutsideHours, OpeningHours, ScreenOffCommand, ScreenOnCommand; "
                 "defaults for the unreadable HideTime, DefFont, BackColor")),
             qPrintable(run.lines.first().text));

    // The order matters: positions 4, 5 and 16 are replaced by index below, so a name added before
    // them moves those indexes.
    const QString all = QStringLiteral("DBPath,AktivniPlaneri,HideMouse,HideTime,DefFont,"
                                       "HeaderFont,BackColor,AltBackColor,HeaderColor,"
                                       "RefreshInterval,PageRefInterval,SecondMonitor,"
                                       "ShowMessages,Msgs,MsgsShowPeriod,"
                                       "ScreenOffOutsideHours,OpeningHours,ScreenOffCommand,"
                                       "ScreenOnCommand");
    QList<QPair<QString, RegistryValue>> everyValue;
    // The text "1" can be read for each remaining value, whether a number, a switch, a colour or
    // plain text.
    for (const QString &name : all.split(QLatin1Char(',')))
        everyValue.append({ name,
                            name == QLatin1String("DBPath")
                                ? textValue(QStringLiteral("localhost:board"))
                                : textValue(QStringLiteral("1")) });
    // Fonts are records; a text is no font.
    everyValue[4].second = binaryValue(BoardFont().toRecord());
    everyValue[5].second = binaryValue(BoardFont().toRecord());
    // Opening hours are seven days' ranges.
    everyValue[16].second = textValue(WeekHours::defaults().toText());
    RegFileStore(userSettingsPath()).write(everyValue);
    const QString settingsLine = runCheck().lines.first().text;
    QVERIFY2(settingsLine.endsWith(QStringLiteral(": read; every value set")),
             qPrintable(settingsLine));
}

void TestSetupCheck::stoppedServerFailsTheDatabaseSteps()
{
    // The settings and the password file stay good, so the first three steps pass and only the
    // attaches fail, with the two steps that read from the business database skipped.
    m_site->server().stop();
    const Run run = runCheck();
    QCOMPARE(run.outcomes(), QStringLiteral("ok ok ok FAIL skip FAIL skip ok"));
    QVERIFY(!run.passed);
    verifyNoPassword(run);
}

QTEST_GUILESS_MAIN(TestSetupCheck)
#include "tst_setupcheck.moc"
