#include "app/frmmain.h"
#include "app/localeformats.h"
#include "app/tavixapplication.h"
#include "board/boardgrid.h"
#include "board/messageslabel.h"
#include "board/pagetablemodel.h"
#include "boardstartup.h"
#include "controls/glassbutton.h"
#include "controls/gradientpanel.h"
#include "databaseanswer.h"
#include "db/boardconnections.h"
#include "db/fberror.h"
#include "db/password.h"
#include "dbselect/frmnodb.h"
#include "fbtestserver.h"
#include "gate.h"
#include "loglines.h"
#include "markrows.h"
#include "modalwatcher.h"
#include "namedchild.h"
#include "options/frmopcije.h"
#include "options/messagefile.h"
#include "platform/boardtimer.h"
#include "platform/cp1250.h"
#include "platform/fontsubstitutes.h"
#include "platform/regfilestore.h"
#include "platform/settingsstore.h"
#include "testclock.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <stdexcept>

class TestFrmMain : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void startsOnTheStoredDatabase();
    void missingPathAsksForTheDatabase_data();
    void missingPathAsksForTheDatabase();
    void failedConnectionReportsAndAsks();
    void exitClosesBothConnections();
    void optionsStopTheBoardWhileOpen();
    void optionsAppliedOnOk();
    void failedScheduleQueryIsReported();
    void unansweredLoadCountsAsFailed();
    void staleLineComesWhenNoLoadSucceedsForLong();
    void headingFollowsTheDayOfTheLatestLoad();
    void changeReachesTheScreenWhenPagesNeverTurn();
    void missingSecondMonitorFallsBackToTheFirst();
    void idleCursorHidesAndComesBack();
    void idleCursorStaysWhenNotIdleOrSwitchedOff_data();
    void idleCursorStaysWhenNotIdleOrSwitchedOff();

    void layoutMatchesTheBoard();
    void barsPaintTheirTwoHalves_data();
    void barsPaintTheirTwoHalves();
    void headingAndPageLabelsCentreOnResize();
    void clockRunsAndStaysAnchored();
    void contextMenuOffersOptionsAndExit();
    void closeWritesSettingsOnlyWhenChanged_data();
    void closeWritesSettingsOnlyWhenChanged();
    void failedSaveKeepsTheBoardOpen();
    void escapedExceptionIsShownAndTheProgramGoesOn();

    void accentedCapitalsShowWhole();
    void longMessagesKeepTheWindowSize_data();
    void longMessagesKeepTheWindowSize();
    void overlongMessagesAreCut();
    void contextMenuOpensAtThePointer();
    void pressOnBarLabelsDoesNotDrag();
    void headingCentredForANewDay();

    void firstRunTakesTheChosenDatabase_data();
    void firstRunTakesTheChosenDatabase();
    void confirmedOptionsAreWrittenAtOnce_data();
    void confirmedOptionsAreWrittenAtOnce();
    void startupFaultsOfNobodyAtTheBoard_data();
    void startupFaultsOfNobodyAtTheBoard();
    void missingConfigurationDatabaseReportsAndAsks();
    void urlPathFindsTheConfigurationOnItsServer();
    void refusedStartupAttachesAndWritesNothing();
    void pagesTurnThroughTheDayAndTheMessages_data();
    void pagesTurnThroughTheDayAndTheMessages();
    void firstPageFollowsTheWindowSizeUntilTheFirstTurn();

private:
    QString settingsFile() const;
    void storeSettings(const QList<QPair<QString, RegistryValue>> &values) const;
    QByteArray storedSettings() const;
    const FbTestServer &serverWithoutConfiguration();

    QTemporaryDir m_serverFolder;
    std::optional<FbTestServer> m_server;
    QTemporaryDir m_otherServerFolder;
    std::optional<FbTestServer> m_otherServer;
    std::unique_ptr<TestPasswordInstall> m_install;
};

namespace {

// Edits in the options dialog count once it is active, as when the staff work in it. The dialog
// belongs to the board, which Qt counts as active on the dialog's behalf until the dialog itself
// has the focus: this waits for the dialog's own activation.
bool waitForOwnActivation(QWidget *dialog)
{
    return QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; });
}

// A day of jobs for today in the business database: enough one-line rows to fill more than one
// page of a small board.
QString todaysJobs(const QString &folder)
{
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    QString sql = QStringLiteral("insert into firma (naziv) values ('Auto servis Šumadija');\n");
    for (int i = 1; i <= 30; ++i) {
        const QTime start = QTime(6, 0).addSecs(i * 20 * 60);
        sql += QStringLiteral("insert into partner (ppid, naziv) values (%1, 'Vlasnik %1');\n"
                              "insert into planer (id, ppid, event_start, event_finish, refid) "
                              "values (%1, %1, '%2 %3', '%2 %4', 10);\n")
                   .arg(i)
                   .arg(today, start.toString(QStringLiteral("HH:mm:ss")),
                        start.addSecs(3600).toString(QStringLiteral("HH:mm:ss")));
    }
    sql += QStringLiteral("commit;\n");
    const QString path = folder + QStringLiteral("/today.sql");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(toCp1250(sql));
    return path;
}

// Runs a reload, as the reload timer does, and waits for its end.
bool reload(TfrmMain &board)
{
    QSignalSpy ended(&board, &TfrmMain::scheduleLoadEnded);
    Q_EMIT board.tmrRefreshData.timeout();
    return ended.wait(30000);
}

// Cancels the database selection dialog and confirms every message box.
void cancelDialogs(ModalWatcher &watcher)
{
    watcher.setAnswer([](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            box->buttons().value(0)->click();
        else if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
    });
}

} // namespace

// A server of this suite's own, so that its configuration database, found by the board under
// the fixed alias CONFIGTLN, is this suite's alone.
void TestFrmMain::initTestCase()
{
    QVERIFY(m_serverFolder.isValid());
    m_server.emplace(FbTestServer::create(m_serverFolder.path()));
    qputenv("FIREBIRD", (m_serverFolder.path() + QStringLiteral("/client")).toLocal8Bit());
    m_server->createDatabase(
        QStringLiteral("CONFIGTLN"), 3,
        { schemaFile(QStringLiteral("config.sql")), fixtureFile(QStringLiteral("staff.sql")) });
    m_server->createDatabase(
        QStringLiteral("board"), 1,
        { schemaFile(QStringLiteral("business.sql")), todaysJobs(m_serverFolder.path()) });
    // A business database without its planner: the firm is there, the schedule query fails.
    const QString firmOnly = m_serverFolder.path() + QStringLiteral("/firmonly.sql");
    QFile sql(firmOnly);
    QVERIFY(sql.open(QIODevice::WriteOnly));
    sql.write("create table firma (naziv varchar(100));\ncommit;\n");
    sql.close();
    m_server->createDatabase(QStringLiteral("firmonly"), 1, { firmOnly });
}

void TestFrmMain::cleanupTestCase()
{
    m_otherServer.reset();
    m_server.reset();
}

void TestFrmMain::init()
{
    m_install = std::make_unique<TestPasswordInstall>();
    m_install->use(*m_server);
    storeSettings({ { QStringLiteral("DBPath"), textValue(QStringLiteral("localhost:board")) } });
}

void TestFrmMain::cleanup()
{
    m_install.reset();
}

QString TestFrmMain::settingsFile() const
{
    return m_install->configHome() + QStringLiteral("/QUBEN Computers/Tavix.reg");
}

void TestFrmMain::storeSettings(const QList<QPair<QString, RegistryValue>> &values) const
{
    RegFileStore(settingsFile()).write(values);
}

void TestFrmMain::startsOnTheStoredDatabase()
{
    ModalWatcher watcher;
    TfrmMain frmMain;
    QVERIFY(startAndShow(frmMain));
    QVERIFY(watcher.seen().isEmpty());
    QVERIFY(!frmMain.SettingsChanged);
    const DatabaseState connections = connectionsOf(frmMain.database);
    QVERIFY(connections.firmaOpen);
    QVERIFY(connections.configOpen);
    QCOMPARE(connections.configPath, QStringLiteral("localhost:CONFIGTLN"));
    QCOMPARE(namedChild<QLabel>(&frmMain, QStringLiteral("Label1"))->text(),
             QStringLiteral("Auto servis Šumadija"));
    QCOMPARE(frmMain.mdGetData.size(), 30);
    QCOMPARE(frmMain.mdGetData.first().REFERENT, QStringLiteral("Marković Ana"));
    // The first page is on screen and the pages turn.
    QVERIFY(namedChild<PageTableModel>(&frmMain, QStringLiteral("mdShowData"))->rowCount() > 0);
    QCOMPARE(frmMain.cycle.page.PageNumber, 1);
    QCOMPARE(namedChild<QLabel>(&frmMain, QStringLiteral("lblPage"))->text(),
             QStringLiteral("strana 1"));
    QVERIFY(frmMain.tmrPage.isEnabled());
    QVERIFY(frmMain.tmrRefreshData.isEnabled());
}

void TestFrmMain::missingPathAsksForTheDatabase_data()
{
    QTest::addColumn<QString>("storedPath");
    QTest::newRow("no path") << QString();
    QTest::newRow("blanks only") << QStringLiteral("   \t ");
}

void TestFrmMain::missingPathAsksForTheDatabase()
{
    QFETCH(QString, storedPath);
    QFile::remove(settingsFile());
    if (!storedPath.isNull())
        storeSettings({ { QStringLiteral("DBPath"), textValue(storedPath) } });
    const QByteArray before = [this] {
        QFile file(settingsFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    ModalWatcher watcher;
    cancelDialogs(watcher);
    {
        TfrmMain frmMain;
        QCOMPARE(watcher.seen().size(), 2);
        QCOMPARE(watcher.seen()[0].className, QStringLiteral("TfrmNoDB"));
        QCOMPARE(watcher.seen()[1].title, QStringLiteral("Warning"));
        QCOMPARE(
            watcher.seen()[1].text,
            QStringLiteral("Nisu uneti potrebni podaci! Program ne može da nastavi sa radom."));
        QCOMPARE(watcher.seen()[1].icon, int(QMessageBox::Warning));
        // Nothing more of the start-up runs: no connection, no timers but the clock.
        QVERIFY(!connectionsOf(frmMain.database).firmaOpen);
        QVERIFY(!frmMain.tmrRefreshData.isEnabled());
        QVERIFY(frmMain.tmrClock.isEnabled());
        QCOMPARE(frmMain.startupEnd(), TfrmMain::StartupEnd::Refused);
    }
    // The program ends without its close handler: the settings stay as they were.
    QFile file(settingsFile());
    QCOMPARE(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(), before);
}

void TestFrmMain::failedConnectionReportsAndAsks()
{
    storeSettings(
        { { QStringLiteral("DBPath"), textValue(QStringLiteral("localhost:nosuchbase")) } });
    ModalWatcher watcher;
    cancelDialogs(watcher);
    TfrmMain frmMain;
    QVERIFY(startupEnded(frmMain));
    QCOMPARE(watcher.seen().size(), 3);
    QCOMPARE(watcher.seen()[0].title, QStringLiteral("Error"));
    QCOMPARE(watcher.seen()[0].text,
             QStringLiteral("Server nije dostupan ili je putanja do baze podataka neispravna!"));
    QCOMPARE(watcher.seen()[1].className, QStringLiteral("TfrmNoDB"));
    QCOMPARE(watcher.seen()[2].text,
             QStringLiteral("Nisu uneti potrebni podaci! Program ne može da nastavi sa radom."));
    // The rest of the start-up still runs: the configuration database opened first stays open,
    // the firm's name is not there, and the timers run until the loop ends.
    QVERIFY(connectionsOf(frmMain.database).configOpen);
    QCOMPARE(namedChild<QLabel>(&frmMain, QStringLiteral("Label1"))->text(),
             QStringLiteral("Tavix"));
    QVERIFY(frmMain.tmrRefreshData.isEnabled());
    QVERIFY(frmMain.tmrHideMouse.isEnabled());
    // The program ends when the start-up is over, however many loops the boxes ran before.
    QCOMPARE(frmMain.startupEnd(), TfrmMain::StartupEnd::Refused);
}

// "Izlaz" detaches from both databases and closes the board; the server sees the attachments go.
void TestFrmMain::exitClosesBothConnections()
{
    const auto othersOn = [this](const QString &alias) {
        return offGuiThread([this, &alias] {
            FbConnection probe(3);
            probe.setPath(m_server->pathOf(alias));
            probe.open();
            return probe
                .singleValue(QStringLiteral("select count(*) from mon$attachments "
                                            "where mon$attachment_id <> current_connection "
                                            "and mon$system_flag = 0"))
                .toInt();
        });
    };
    TfrmMain frmMain;
    QVERIFY(startAndShow(frmMain));
    QVERIFY(othersOn(QStringLiteral("board")) > 0);
    QVERIFY(othersOn(QStringLiteral("CONFIGTLN")) > 0);
    namedChild<QAction>(&frmMain, QStringLiteral("Izlaz1"))->trigger();
    QVERIFY(!frmMain.isVisible());
    QTRY_COMPARE(othersOn(QStringLiteral("board")), 0);
    QTRY_COMPARE(othersOn(QStringLiteral("CONFIGTLN")), 0);
}

void TestFrmMain::layoutMatchesTheBoard()
{
    TfrmMain frmMain;
    auto *AdvPanel3 = namedChild<GradientPanel>(&frmMain, QStringLiteral("AdvPanel3"));
    auto *pnl1 = namedChild<QWidget>(&frmMain, QStringLiteral("pnl1"));
    auto *cxGrid1 = namedChild<BoardGrid>(&frmMain, QStringLiteral("cxGrid1"));
    auto *pnlMsgs = namedChild<GradientPanel>(&frmMain, QStringLiteral("pnlMsgs"));
    auto *Image1 = namedChild<QLabel>(&frmMain, QStringLiteral("Image1"));
    auto *Label1 = namedChild<QLabel>(&frmMain, QStringLiteral("Label1"));
    auto *lblCapt = namedChild<QLabel>(&frmMain, QStringLiteral("lblCapt"));
    auto *Label2 = namedChild<QLabel>(&frmMain, QStringLiteral("Label2"));
    auto *lblPage = namedChild<QLabel>(&frmMain, QStringLiteral("lblPage"));
    QVERIFY(startAndShow(frmMain));

    QVERIFY(frmMain.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(frmMain.windowTitle(), QStringLiteral("Tavix"));
    // Without a second monitor the board covers the first one, full screen.
    QCOMPARE(frmMain.geometry(), QGuiApplication::primaryScreen()->geometry());
    QCOMPARE(frmMain.windowState(), Qt::WindowFullScreen);
    const int w = frmMain.width();
    const int h = frmMain.height();
    QCOMPARE(namedChild<GradientPanel>(&frmMain, QStringLiteral("AdvPanel1"))->geometry(),
             QRect(0, 0, w, 75));
    QCOMPARE(AdvPanel3->geometry(), QRect(0, h - 20, w, 20));
    QCOMPARE(namedChild<GradientPanel>(&frmMain, QStringLiteral("AdvPanel2"))->geometry(),
             QRect(0, 75, 9, h - 75 - 20));
    QCOMPARE(namedChild<GradientPanel>(&frmMain, QStringLiteral("AdvPanel4"))->geometry(),
             QRect(w - 9, 75, 9, h - 75 - 20));
    QCOMPARE(pnl1->geometry(), QRect(9, 75, w - 18, h - 75 - 20));
    QCOMPARE(cxGrid1->geometry(), pnl1->rect());
    QVERIFY(cxGrid1->isVisible());
    QVERIFY(!pnlMsgs->isVisible());

    QCOMPARE(Image1->geometry(), QRect(6, 4, 70, 70));
    QCOMPARE(Image1->pixmap().size(), QSize(70, 70));
    // The labels' texts stand where the board puts them; above them the labels leave room for
    // the marks of accented capitals.
    auto textTopLeft
        = [](const QLabel *label) { return label->mapToParent(label->contentsRect().topLeft()); };
    QCOMPARE(textTopLeft(Label1), QPoint(79, 12));
    QCOMPARE(Label1->font().pixelSize(), 23);
    QCOMPARE(Label1->palette().color(QPalette::WindowText), QColor(0xD6, 0xE9, 0xFE));
    QCOMPARE(textTopLeft(lblCapt).y(), 38);
    QCOMPARE(lblCapt->font().pixelSize(), 27);
    QCOMPARE(lblCapt->palette().color(QPalette::WindowText), QColor(0xFB, 0xEF, 0xAA));
    QCOMPARE(lblCapt->text(),
             QStringLiteral("Raspored zakaznih servisa za ")
                 + shortDateText(QDate::currentDate(), QLocale::system()));
    QCOMPARE(textTopLeft(Label2).y(), 12);
    QCOMPARE(Label2->font().pixelSize(), 24);
    QCOMPARE(Label2->palette().color(QPalette::WindowText), QColor(0xF0, 0xF8, 0xFF));
    QCOMPARE(lblPage->text(), QStringLiteral("strana 1"));
    // The bottom bar has no room above the page label: its text moves down within the bar.
    QCOMPARE(lblPage->y(), 0);
    QVERIFY(lblPage->geometry().bottom() < AdvPanel3->height());
    QCOMPARE(lblPage->font().pixelSize(), 15);
    QVERIFY(lblPage->font().bold());

    // The messages panel, once it shows, fills the client area and keeps its text 16 px from
    // the sides, 34 from the top and 18 from the bottom.
    cxGrid1->hide();
    pnlMsgs->show();
    QCOMPARE(pnlMsgs->geometry(), pnl1->rect());
    QCOMPARE(namedChild<MessagesLabel>(&frmMain, QStringLiteral("lblMsgs"))->geometry(),
             QRect(16, 34, pnlMsgs->width() - 32, pnlMsgs->height() - 34 - 18));

    QVERIFY(frmMain.tmrClock.isEnabled());
    QCOMPARE(frmMain.tmrClock.intervalMs(), 1000);
    QCOMPARE(frmMain.tmrRefreshData.intervalMs(), 180000);
    QCOMPARE(frmMain.tmrHideMouse.intervalMs(), 5000);
    QCOMPARE(frmMain.tmrPage.intervalMs(), 60000);
}

void TestFrmMain::barsPaintTheirTwoHalves_data()
{
    QTest::addColumn<QString>("bar");
    QTest::addColumn<QColor>("topRow");
    QTest::addColumn<QColor>("firstLowerRow");
    // Each half fades in 32 bands. A half of at least 32 rows starts with its start colour; in
    // the 10-row halves of the bottom bar several bands fall on the first row and the second
    // band, one step on, is the last to paint it.
    QTest::newRow("heading") << "AdvPanel1" << QColor(0x6E, 0x6E, 0x6E) << QColor(0x9B, 0x9B, 0x9B);
    QTest::newRow("left") << "AdvPanel2" << QColor(0x6E, 0x6E, 0x6E) << QColor(0x9B, 0x9B, 0x9B);
    QTest::newRow("right") << "AdvPanel4" << QColor(0x6E, 0x6E, 0x6E) << QColor(0x9B, 0x9B, 0x9B);
    QTest::newRow("bottom") << "AdvPanel3" << QColor(0x74, 0x74, 0x74) << QColor(0x95, 0x9A, 0x95);
}

void TestFrmMain::barsPaintTheirTwoHalves()
{
    QFETCH(QString, bar);
    QFETCH(QColor, topRow);
    QFETCH(QColor, firstLowerRow);

    TfrmMain frmMain;
    QVERIFY(waitForStartup(frmMain));
    frmMain.resize(1024, 768);
    frmMain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frmMain));
    const QMap<QString, QWidget *> bars {
        { "AdvPanel1", namedChild<GradientPanel>(&frmMain, QStringLiteral("AdvPanel1")) },
        { "AdvPanel2", namedChild<GradientPanel>(&frmMain, QStringLiteral("AdvPanel2")) },
        { "AdvPanel3", namedChild<GradientPanel>(&frmMain, QStringLiteral("AdvPanel3")) },
        { "AdvPanel4", namedChild<GradientPanel>(&frmMain, QStringLiteral("AdvPanel4")) }
    };
    QWidget *panel = bars.value(bar);
    const QImage image = panel->grab().toImage();
    // Sample at the right edge of a side bar and away from the labels of the other bars.
    const int x = panel->width() > 100 ? panel->width() - 3 : panel->width() - 1;
    const int middle = panel->height() / 2;
    QCOMPARE(QColor(image.pixel(x, 0)), topRow);
    QCOMPARE(QColor(image.pixel(x, middle)), firstLowerRow);
}

void TestFrmMain::headingAndPageLabelsCentreOnResize()
{
    TfrmMain frmMain;
    auto *lblCapt = namedChild<QLabel>(&frmMain, QStringLiteral("lblCapt"));
    auto *AdvPanel1 = namedChild<GradientPanel>(&frmMain, QStringLiteral("AdvPanel1"));
    auto *lblPage = namedChild<QLabel>(&frmMain, QStringLiteral("lblPage"));
    QVERIFY(startAndShow(frmMain));
    for (const QSize size : { QSize(1000, 700), QSize(1921, 1080), QSize(800, 600) }) {
        frmMain.resize(size);
        QCOMPARE(lblCapt->x(), (AdvPanel1->width() - lblCapt->width()) / 2);
        QCOMPARE(lblPage->x(),
                 (namedChild<GradientPanel>(&frmMain, QStringLiteral("AdvPanel3"))->width()
                  - lblPage->width())
                     / 2);
        QCOMPARE(namedChild<QLabel>(&frmMain, QStringLiteral("Label2"))->geometry().right() + 1,
                 AdvPanel1->width() - 20);
    }
}

void TestFrmMain::clockRunsAndStaysAnchored()
{
    TfrmMain frmMain;
    auto *Label2 = namedChild<QLabel>(&frmMain, QStringLiteral("Label2"));
    QVERIFY(waitForStartup(frmMain));
    frmMain.resize(1200, 700);
    frmMain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frmMain));
    QCOMPARE(Label2->text(), QStringLiteral("12:00:00"));
    QTRY_VERIFY_WITH_TIMEOUT(Label2->text() != QStringLiteral("12:00:00"), 3000);
    const QTime shown = QLocale::system().toTime(
        Label2->text(),
        QLocale::system().timeFormat(QLocale::LongFormat).remove(QLatin1Char('t')).trimmed());
    QVERIFY2(shown.isValid(), qPrintable(Label2->text()));
    QVERIFY(qAbs(shown.secsTo(QTime::currentTime())) <= 2);
    QCOMPARE(Label2->geometry().right() + 1,
             namedChild<GradientPanel>(&frmMain, QStringLiteral("AdvPanel1"))->width() - 20);
}

void TestFrmMain::contextMenuOffersOptionsAndExit()
{
    TfrmMain frmMain;
    const QList<QAction *> actions
        = namedChild<QMenu>(&frmMain, QStringLiteral("PopupMenu1"))->actions();
    QCOMPARE(actions.size(), 3);
    QCOMPARE(actions[0]->text(), QStringLiteral("Opcije"));
    QVERIFY(actions[1]->isSeparator());
    QCOMPARE(actions[2]->text(), QStringLiteral("Izlaz"));
    for (QWidget *surface :
         { static_cast<QWidget *>(namedChild<GradientPanel>(&frmMain, QStringLiteral("AdvPanel1"))),
           static_cast<QWidget *>(namedChild<GradientPanel>(&frmMain, QStringLiteral("AdvPanel2"))),
           static_cast<QWidget *>(namedChild<GradientPanel>(&frmMain, QStringLiteral("AdvPanel3"))),
           static_cast<QWidget *>(namedChild<GradientPanel>(&frmMain, QStringLiteral("AdvPanel4"))),
           static_cast<QWidget *>(namedChild<BoardGrid>(&frmMain, QStringLiteral("cxGrid1"))),
           static_cast<QWidget *>(namedChild<MessagesLabel>(&frmMain, QStringLiteral("lblMsgs"))) })
        QCOMPARE(surface->contextMenuPolicy(), Qt::CustomContextMenu);

    QVERIFY(startAndShow(frmMain));
    namedChild<QAction>(&frmMain, QStringLiteral("Izlaz1"))->trigger();
    QVERIFY(!frmMain.isVisible());
}

void TestFrmMain::closeWritesSettingsOnlyWhenChanged_data()
{
    QTest::addColumn<bool>("changed");
    QTest::newRow("unchanged") << false;
    QTest::newRow("changed") << true;
}

void TestFrmMain::closeWritesSettingsOnlyWhenChanged()
{
    QFETCH(bool, changed);
    const QByteArray before = [this] {
        QFile file(settingsFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    TfrmMain frmMain;
    QVERIFY(startAndShow(frmMain));
    frmMain.settings.PageRefInterval = 42;
    frmMain.SettingsChanged = changed;
    QVERIFY(frmMain.close());

    QFile file(settingsFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll() != before, changed);
    if (changed) {
        RegFileStore store(settingsFile());
        QCOMPARE(readInteger(store, QStringLiteral("PageRefInterval"), 0), 42);
        QCOMPARE(readInteger(store, QStringLiteral("RefreshInterval"), 0), 180);
    }
}

void TestFrmMain::failedSaveKeepsTheBoardOpen()
{
    // A file where the settings folder should be: the folder cannot be created.
    TfrmMain frmMain;
    QVERIFY(startAndShow(frmMain));
    // The settings file cannot be written any more: a folder stands in its place.
    QVERIFY(QFile::remove(settingsFile()));
    QVERIFY(QDir().mkpath(settingsFile()));
    frmMain.SettingsChanged = true;
    ModalWatcher watcher;
    QVERIFY(!frmMain.close());
    QVERIFY(frmMain.isVisible());
    QCOMPARE(watcher.seen().size(), 1);
    QCOMPARE(watcher.seen()[0].title, QStringLiteral("Error"));
    QCOMPARE(watcher.seen()[0].icon, int(QMessageBox::Critical));
    QCOMPARE(watcher.seen()[0].buttons, QStringList { QStringLiteral("OK") });
}

void TestFrmMain::escapedExceptionIsShownAndTheProgramGoesOn()
{
    ModalWatcher watcher;
    bool later = false;
    QTimer::singleShot(0, [] { throw std::runtime_error("Nešto nije u redu"); });
    QTimer::singleShot(50, [&later] { later = true; });
    QTRY_VERIFY(later);
    QCOMPARE(watcher.seen().size(), 1);
    QCOMPARE(watcher.seen()[0].title, QStringLiteral("Error"));
    QCOMPARE(watcher.seen()[0].text, QStringLiteral("Nešto nije u redu"));
    QCOMPARE(watcher.seen()[0].icon, int(QMessageBox::Critical));
    QCOMPARE(watcher.seen()[0].buttons, QStringList { QStringLiteral("OK") });
}

void TestFrmMain::optionsStopTheBoardWhileOpen()
{
    TfrmMain frmMain;
    QVERIFY(startAndShow(frmMain));
    bool timersRan = true;
    ModalWatcher watcher;
    watcher.setAnswer([&](QWidget *modal) {
        timersRan = frmMain.tmrPage.isEnabled() || frmMain.tmrRefreshData.isEnabled()
            || frmMain.tmrHideMouse.isEnabled();
        qobject_cast<QDialog *>(modal)->reject();
    });
    namedChild<QAction>(&frmMain, QStringLiteral("Opcije1"))->trigger();
    QCOMPARE(watcher.seen().size(), 1);
    QCOMPARE(watcher.seen()[0].className, QStringLiteral("TfrmOpcije"));
    QVERIFY(!timersRan);
    QVERIFY(frmMain.tmrPage.isEnabled());
    QVERIFY(frmMain.tmrRefreshData.isEnabled());
    QVERIFY(frmMain.tmrHideMouse.isEnabled());
    QVERIFY(!frmMain.SettingsChanged);
}

void TestFrmMain::optionsAppliedOnOk()
{
    TfrmMain frmMain;
    QVERIFY(startAndShow(frmMain));
    ModalWatcher watcher;
    watcher.setAnswer([](QWidget *modal) {
        QVERIFY(waitForOwnActivation(modal));
        auto *pageInterval = modal->findChild<QSpinBox *>(QStringLiteral("sePageRefreshInterval"));
        QVERIFY(pageInterval);
        pageInterval->setValue(25);
        qobject_cast<QDialog *>(modal)->accept();
    });
    namedChild<QAction>(&frmMain, QStringLiteral("Opcije1"))->trigger();
    QVERIFY(frmMain.SettingsChanged);
    QCOMPARE(frmMain.settings.PageRefInterval, 25);
    QCOMPARE(frmMain.tmrPage.intervalMs(), 25000);
    QVERIFY(frmMain.tmrPage.isEnabled());
    QCOMPARE(frmMain.geometry(), QGuiApplication::primaryScreen()->geometry());
}

void TestFrmMain::failedScheduleQueryIsReported()
{
    storeSettings(
        { { QStringLiteral("DBPath"), textValue(QStringLiteral("localhost:firmonly")) } });
    ModalWatcher watcher;
    TfrmMain frmMain;
    // The box comes with the window, not before it.
    QVERIFY(waitForStartup(frmMain));
    QVERIFY(watcher.seen().isEmpty());
    frmMain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frmMain));
    QTRY_COMPARE(watcher.seen().size(), 1);
    QCOMPARE(watcher.seen()[0].title, QStringLiteral("Error"));
    QCOMPARE(watcher.seen()[0].text, QStringLiteral("Greška u radu sa podacima!"));
    // The board waits with an empty grid for the next reload.
    QCOMPARE(namedChild<PageTableModel>(&frmMain, QStringLiteral("mdShowData"))->rowCount(), 0);
    QVERIFY(!frmMain.tmrPage.isEnabled());
    QVERIFY(frmMain.tmrRefreshData.isEnabled());
}

// A load whose answer never comes (here: the database thread is held by a request of the test's
// own) counts as failed once its limit has passed on the board's clock: the stale line comes, the
// cycle's timers run again, and the answer that comes after all changes nothing.
void TestFrmMain::unansweredLoadCountsAsFailed()
{
    ModalWatcher watcher;
    TestClock clock;
    TfrmMain frmMain(clock);
    auto *lblStale = namedChild<QLabel>(&frmMain, QStringLiteral("lblStale"));
    QVERIFY(startAndShow(frmMain));
    QCOMPARE(lblStale->text(), QString());
    const auto gate = std::make_shared<Gate>();
    frmMain.database.run([gate](BoardDatabase &) { gate->wait(); });
    QSignalSpy loads(&frmMain, &TfrmMain::scheduleLoadEnded);
    Q_EMIT frmMain.tmrRefreshData.timeout();
    QVERIFY(frmMain.cycle.isLoading());
    QVERIFY(!frmMain.tmrRefreshData.isEnabled());
    QTest::qWait(1500);
    QVERIFY(loads.isEmpty());

    clock.skippedMs = answerLimit.count();
    QTRY_COMPARE(loads.size(), 1);
    QCOMPARE(loads.first().first().toBool(), false);
    QCOMPARE(lblStale->text(),
             QStringLiteral("Podaci od ") + clock.now.time().toString(QStringLiteral("HH:mm")));
    QVERIFY(!frmMain.cycle.isLoading());
    QVERIFY(frmMain.tmrRefreshData.isEnabled());
    QVERIFY(frmMain.tmrPage.isEnabled());

    gate->open();
    // Answered in order: once this is, the load's late answer has come and gone.
    QVERIFY(connectionsOf(frmMain.database).firmaOpen);
    QCOMPARE(loads.size(), 1);
    QVERIFY(watcher.seen().isEmpty());
}

// Whatever keeps the loads away, data that no load has renewed for a few reload intervals is
// stale: here the clock moves on by three of them while no reload falls due, and the next tick of
// the clock brings the stale line; the next load that succeeds takes it away.
void TestFrmMain::staleLineComesWhenNoLoadSucceedsForLong()
{
    TestClock clock;
    TfrmMain frmMain(clock);
    auto *lblStale = namedChild<QLabel>(&frmMain, QStringLiteral("lblStale"));
    QVERIFY(startAndShow(frmMain));
    QCOMPARE(frmMain.settings.RefreshInterval, 180);
    clock.skippedMs = 3 * 180 * 1000 - 10000;
    QTest::qWait(1200);
    QCOMPARE(lblStale->text(), QString());

    clock.skippedMs = 3 * 180 * 1000 + 1000;
    QTRY_COMPARE(lblStale->text(),
                 QStringLiteral("Podaci od ") + clock.now.time().toString(QStringLiteral("HH:mm")));
    QVERIFY(reload(frmMain));
    QCOMPARE(lblStale->text(), QString());
}

// The second monitor chosen and only one there, as when the reception's TV is switched on after
// the PC: the board starts full screen on the first without asking anybody, and says so in the
// log. The choice stays: it is no change of the settings, and closing writes nothing.
void TestFrmMain::missingSecondMonitorFallsBackToTheFirst()
{
    storeSettings({ { QStringLiteral("DBPath"), textValue(QStringLiteral("localhost:board")) },
                    { QStringLiteral("SecondMonitor"), booleanValue(true) } });
    const QByteArray before = storedSettings();
    ModalWatcher watcher;
    QTest::ignoreMessage(QtInfoMsg,
                         "There is no second monitor: the board is on the first one "
                         "until a second one comes");
    TfrmMain frmMain;
    QVERIFY(waitForStartup(frmMain));
    QVERIFY(watcher.seen().isEmpty());
    QVERIFY(frmMain.settings.SecondMonitor);
    QVERIFY(!frmMain.SettingsChanged);
    QCOMPARE(frmMain.geometry(), QGuiApplication::primaryScreen()->geometry());
    QCOMPARE(frmMain.windowState(), Qt::WindowFullScreen);
    QVERIFY(frmMain.close());
    QCOMPARE(storedSettings(), before);
}

namespace {

void send(QWidget *widget, QEvent::Type type)
{
    if (type == QEvent::KeyPress) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(widget, &key);
        return;
    }
    const QPointF position(2, 2);
    QMouseEvent move(QEvent::MouseMove, position, widget->mapToGlobal(position), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

} // namespace

void TestFrmMain::idleCursorHidesAndComesBack()
{
    TfrmMain frmMain;
    auto *cxGrid1 = namedChild<BoardGrid>(&frmMain, QStringLiteral("cxGrid1"));
    QVERIFY(startAndShow(frmMain));
    frmMain.settings.HideMouse = true;
    frmMain.settings.HideTime = 0;
    cxGrid1->setFocus();

    frmMain.tmrHideMouseTimer();
    QVERIFY(frmMain.cursorHidden());
    QVERIFY(!frmMain.tmrHideMouse.isEnabled());
    QVERIFY(namedChild<GradientPanel>(&frmMain, QStringLiteral("AdvPanel1"))->hasFocus());

    // Moving over the grid or the messages does not bring it back; a bar does.
    send(cxGrid1->viewport(), QEvent::MouseMove);
    send(namedChild<MessagesLabel>(&frmMain, QStringLiteral("lblMsgs")), QEvent::MouseMove);
    QVERIFY(frmMain.cursorHidden());
    send(namedChild<GradientPanel>(&frmMain, QStringLiteral("AdvPanel3")), QEvent::MouseMove);
    QVERIFY(!frmMain.cursorHidden());
    QVERIFY(frmMain.tmrHideMouse.isEnabled());

    // A key pressed in the grid brings it back too.
    frmMain.tmrHideMouseTimer();
    QVERIFY(frmMain.cursorHidden());
    send(cxGrid1, QEvent::KeyPress);
    QVERIFY(!frmMain.cursorHidden());
}

void TestFrmMain::idleCursorStaysWhenNotIdleOrSwitchedOff_data()
{
    QTest::addColumn<bool>("hideMouse");
    QTest::addColumn<int>("hideTime");
    QTest::newRow("switched off") << false << 0;
    QTest::newRow("not idle long enough") << true << 3600;
}

void TestFrmMain::idleCursorStaysWhenNotIdleOrSwitchedOff()
{
    QFETCH(bool, hideMouse);
    QFETCH(int, hideTime);
    TfrmMain frmMain;
    frmMain.settings.HideMouse = hideMouse;
    frmMain.settings.HideTime = hideTime;
    frmMain.tmrHideMouseTimer();
    QVERIFY(!frmMain.cursorHidden());
    QVERIFY(frmMain.tmrHideMouse.isEnabled());
}

namespace {

// Checks that the label shows the marks of "ŠŽČĆ" whole on its parent. setText sets the
// label's text and size.
void checkMarksShow(QWidget *label, const std::function<void(const QString &)> &setText,
                    const QString &what)
{
    const int expected = markRows(label->font());
    QVERIFY2(expected > 0, qPrintable(what));
    const int shown = shownMarkRows(label, setText);
    QVERIFY2(shown >= expected,
             qPrintable(QStringLiteral("%1: %2 of the %3 rows of the marks show")
                            .arg(what)
                            .arg(shown)
                            .arg(expected)));
}

// True when the menu opened at the pointer: its top left corner lies there, unless the screen
// ends too soon, where the menu moves back onto the screen over the pointer.
bool opensAt(const QMenu *menu, QPoint pointer)
{
    const QRect screen = menu->screen()->geometry();
    const QRect menuRect = menu->geometry();
    const bool atX = menuRect.left() == pointer.x()
        || (menuRect.right() == screen.right() && menuRect.left() < pointer.x());
    const bool atY = menuRect.top() == pointer.y()
        || (menuRect.bottom() == screen.bottom() && menuRect.top() < pointer.y());
    return menu->isVisible() && atX && atY;
}

} // namespace

// The marks of Č, Ć, Š, Ž show on every label of the bars and in the messages panel, there at
// every size the options allow for its font.
void TestFrmMain::accentedCapitalsShowWhole()
{
    TfrmMain frmMain;
    auto *lblMsgs = namedChild<MessagesLabel>(&frmMain, QStringLiteral("lblMsgs"));
    QVERIFY(startAndShow(frmMain));
    for (QLabel *label : { namedChild<QLabel>(&frmMain, QStringLiteral("Label1")),
                           namedChild<QLabel>(&frmMain, QStringLiteral("lblCapt")),
                           namedChild<QLabel>(&frmMain, QStringLiteral("Label2")),
                           namedChild<QLabel>(&frmMain, QStringLiteral("lblPage")) }) {
        checkMarksShow(
            label,
            [label](const QString &text) {
                label->setText(text);
                label->adjustSize();
            },
            label->text());
    }

    frmMain.cycle.ShowMessagesPanel(true);
    for (int points = 0; points <= 25; ++points) {
        for (bool bold : { false, true }) {
            frmMain.settings.DefFont.setSize(points, screenDpi());
            frmMain.settings.DefFont.setBold(bold);
            frmMain.ApplyLook();
            checkMarksShow(
                lblMsgs, [lblMsgs](const QString &text) { lblMsgs->setText(text); },
                QStringLiteral("lblMsgs at %1 pt%2").arg(points).arg(bold ? " bold" : ""));
        }
    }
}

void TestFrmMain::longMessagesKeepTheWindowSize_data()
{
    QTest::addColumn<QString>("msgs");
    QStringList lines;
    for (int i = 1; i <= 200; ++i)
        lines.append(QStringLiteral("Red %1 poruke").arg(i));
    QTest::newRow("200 lines") << lines.join(QStringLiteral("\r\n"));
    QTest::newRow("400-character word")
        << QStringLiteral("Posetite nas: https://www.example.com/") + QString(362, u'a');
}

// However long the message, the window keeps its size, and the next page after the messages
// panel is laid out on the screen.
void TestFrmMain::longMessagesKeepTheWindowSize()
{
    QFETCH(QString, msgs);
    storeSettings({ { QStringLiteral("DBPath"), textValue(QStringLiteral("localhost:board")) },
                    { QStringLiteral("ShowMessages"), booleanValue(true) },
                    { QStringLiteral("Msgs"), textValue(msgs) } });
    TfrmMain frmMain;
    auto *lblMsgs = namedChild<MessagesLabel>(&frmMain, QStringLiteral("lblMsgs"));
    auto *pnlMsgs = namedChild<GradientPanel>(&frmMain, QStringLiteral("pnlMsgs"));
    auto *mdShowData = namedChild<PageTableModel>(&frmMain, QStringLiteral("mdShowData"));
    QVERIFY(startAndShow(frmMain));
    const QRect geometry = frmMain.geometry();

    frmMain.cycle.ShowMessagesPanel(true);
    // The layouts answer a shown panel with posted requests.
    QTest::qWait(50);
    QCOMPARE(frmMain.geometry(), geometry);
    QVERIFY(lblMsgs->isVisible());
    QCOMPARE(lblMsgs->geometry(),
             QRect(16, 34, pnlMsgs->width() - 32, pnlMsgs->height() - 34 - 18));

    frmMain.cycle.tmrPageTimer();
    QTest::qWait(50);
    QVERIFY(!frmMain.cycle.MessagesShown);
    QCOMPARE(frmMain.geometry(), geometry);
    const BoardGrid *grid = namedChild<BoardGrid>(&frmMain, QStringLiteral("cxGrid1"));
    const int gridBottom
        = grid->viewport()->mapTo(&frmMain, QPoint(0, grid->viewport()->height())).y();
    QVERIFY(gridBottom <= frmMain.height()
                - namedChild<GradientPanel>(&frmMain, QStringLiteral("AdvPanel3"))->height());
    QVERIFY(mdShowData->rowCount() > 0);
    // The page is laid out for the grid's area: every row but the last ends inside it, and the
    // last starts inside it (a last row may run past the bottom when its text wraps, as a page's
    // rows are measured before they are filled).
    const int lastRow = mdShowData->rowCount() - 1;
    for (int row = 0; row < lastRow; ++row)
        QVERIFY(grid->rowViewportPosition(row) + grid->rowHeight(row)
                <= grid->viewport()->height());
    QVERIFY(grid->rowViewportPosition(lastRow) < grid->viewport()->height());
}

// A messages text longer than the message editor would load is cut to that length when shown,
// and the log says so.
void TestFrmMain::overlongMessagesAreCut()
{
    const QString msgs
        = QStringLiteral("<b>Dobro došli</b>\r\n") + QString(MaxMessageFileSize, u'x');
    storeSettings({ { QStringLiteral("DBPath"), textValue(QStringLiteral("localhost:board")) },
                    { QStringLiteral("Msgs"), textValue(msgs) } });
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("messages text")));
    TfrmMain frmMain;
    QCOMPARE(frmMain.settings.Msgs, msgs);
    QCOMPARE(namedChild<MessagesLabel>(&frmMain, QStringLiteral("lblMsgs"))->text(),
             msgs.left(MaxMessageFileSize));
}

// A right click anywhere on the board opens the menu at the pointer: on the bars, on their
// labels and the logo, on the grid's rows and headers, on the messages and their margins.
void TestFrmMain::contextMenuOpensAtThePointer()
{
    TfrmMain frmMain;
    auto *cxGrid1 = namedChild<BoardGrid>(&frmMain, QStringLiteral("cxGrid1"));
    auto *PopupMenu1 = namedChild<QMenu>(&frmMain, QStringLiteral("PopupMenu1"));
    QVERIFY(startAndShow(frmMain));
    auto middleOf
        = [&frmMain](QWidget *widget) { return widget->mapTo(&frmMain, widget->rect().center()); };
    const QList<QPair<QString, QPoint>> surfaces {
        { QStringLiteral("heading bar"),
          namedChild<GradientPanel>(&frmMain, QStringLiteral("AdvPanel1"))
              ->mapTo(&frmMain, QPoint(2, 40)) },
        { QStringLiteral("left bar"),
          middleOf(namedChild<GradientPanel>(&frmMain, QStringLiteral("AdvPanel2"))) },
        { QStringLiteral("right bar"),
          middleOf(namedChild<GradientPanel>(&frmMain, QStringLiteral("AdvPanel4"))) },
        { QStringLiteral("bottom bar"),
          namedChild<GradientPanel>(&frmMain, QStringLiteral("AdvPanel3"))
              ->mapTo(&frmMain, QPoint(5, 10)) },
        { QStringLiteral("logo"),
          middleOf(namedChild<QLabel>(&frmMain, QStringLiteral("Image1"))) },
        { QStringLiteral("Label1"),
          middleOf(namedChild<QLabel>(&frmMain, QStringLiteral("Label1"))) },
        { QStringLiteral("lblCapt"),
          middleOf(namedChild<QLabel>(&frmMain, QStringLiteral("lblCapt"))) },
        { QStringLiteral("Label2"),
          middleOf(namedChild<QLabel>(&frmMain, QStringLiteral("Label2"))) },
        { QStringLiteral("lblPage"),
          middleOf(namedChild<QLabel>(&frmMain, QStringLiteral("lblPage"))) },
        { QStringLiteral("grid rows"), middleOf(cxGrid1->viewport()) },
        { QStringLiteral("grid headers"), middleOf(cxGrid1->horizontalHeader()) },
    };
    auto rightClick = [&frmMain, PopupMenu1](const QString &what, QPoint at) {
        QTest::mouseClick(frmMain.windowHandle(), Qt::RightButton, {}, at);
        const QPoint pointer = frmMain.mapToGlobal(at);
        const QRect menu = PopupMenu1->geometry();
        QVERIFY2(opensAt(PopupMenu1, pointer),
                 qPrintable(
                     QStringLiteral("%1: a click at %2,%3, %4")
                         .arg(what)
                         .arg(pointer.x())
                         .arg(pointer.y())
                         .arg(PopupMenu1->isVisible()
                                  ? QStringLiteral("the menu at %1,%2").arg(menu.x()).arg(menu.y())
                                  : QStringLiteral("no menu"))));
        PopupMenu1->hide();
    };
    for (const auto &[what, at] : surfaces)
        rightClick(what, at);

    frmMain.cycle.ShowMessagesPanel(true);
    rightClick(QStringLiteral("messages margin"),
               namedChild<GradientPanel>(&frmMain, QStringLiteral("pnlMsgs"))
                   ->mapTo(&frmMain, QPoint(8, 8)));
    rightClick(QStringLiteral("messages"),
               middleOf(namedChild<MessagesLabel>(&frmMain, QStringLiteral("lblMsgs"))));
}

// The labels and the logo on the heading and bottom bars do not drag the window, as the bar
// around them does.
void TestFrmMain::pressOnBarLabelsDoesNotDrag()
{
    TfrmMain frmMain;
    QVERIFY(startAndShow(frmMain));
    auto drag = [&frmMain](QWidget *surface, QPoint local) {
        const QPoint start = frmMain.pos();
        const QPoint at = surface->mapTo(&frmMain, local);
        QTest::mousePress(frmMain.windowHandle(), Qt::LeftButton, {}, at);
        QTest::mouseMove(frmMain.windowHandle(), at + QPoint(30, 20));
        QTest::mouseRelease(frmMain.windowHandle(), Qt::LeftButton, {}, at + QPoint(30, 20));
        const QPoint moved = frmMain.pos() - start;
        frmMain.move(start);
        return moved;
    };
    QVERIFY(drag(namedChild<GradientPanel>(&frmMain, QStringLiteral("AdvPanel1")), QPoint(2, 40))
            != QPoint());
    for (QWidget *label : std::initializer_list<QWidget *> {
             namedChild<QLabel>(&frmMain, QStringLiteral("Image1")),
             namedChild<QLabel>(&frmMain, QStringLiteral("Label1")),
             namedChild<QLabel>(&frmMain, QStringLiteral("lblCapt")),
             namedChild<QLabel>(&frmMain, QStringLiteral("Label2")),
             namedChild<QLabel>(&frmMain, QStringLiteral("lblPage")) })
        QCOMPARE(drag(label, label->rect().center()), QPoint());
}

// The heading is centred again when a new day gives its date text another width.
void TestFrmMain::headingCentredForANewDay()
{
    TestClock clock;
    TfrmMain frmMain(clock);
    auto *lblCapt = namedChild<QLabel>(&frmMain, QStringLiteral("lblCapt"));
    QVERIFY(startAndShow(frmMain));
    const QFontMetrics metrics(lblCapt->font());
    const int width = metrics.horizontalAdvance(lblCapt->text());
    QDate day = QDate::currentDate();
    do {
        day = day.addDays(1);
        QVERIFY(day < QDate::currentDate().addYears(1));
    } while (metrics.horizontalAdvance(QStringLiteral("Raspored zakaznih servisa za ")
                                       + shortDateText(day, QLocale::system()))
             == width);
    clock.now = QDateTime(day, QTime(0, 0, 30));
    QVERIFY(reload(frmMain));
    QVERIFY(lblCapt->text().endsWith(shortDateText(day, QLocale::system())));
    QCOMPARE(lblCapt->x(),
             (namedChild<GradientPanel>(&frmMain, QStringLiteral("AdvPanel1"))->width()
              - lblCapt->width())
                 / 2);
}

namespace {

const QString connectionFailureText
    = QStringLiteral("Server nije dostupan ili je putanja do baze podataka neispravna!");
const QString refusalText
    = QStringLiteral("Nisu uneti potrebni podaci! Program ne može da nastavi sa radom.");

QString attachmentOf(FbConnection &connection)
{
    return connection.singleValue(QStringLiteral("select current_connection from rdb$database"));
}

// The attachment of one of the board's connections, asked on the board's database thread.
QString attachmentOf(TfrmMain &board, FbConnection BoardConnections::*connection)
{
    return answerOf(board.database, [connection](BoardDatabase &db) {
        return attachmentOf(db.connections().*connection);
    });
}

// Counts the attachments that others make to one database, also those that have ended again by
// the time it is asked. It keeps the database attached, so that the server starts no attachments
// of its own on it meanwhile, and reads the server's numbering of attachments, which grows by one
// with each.
class AttachmentCounter
{
public:
    explicit AttachmentCounter(const QString &path)
        : m_path(path)
    {
        m_lastId = offGuiThread([this] {
                       m_held.setPath(m_path);
                       m_held.open();
                       return attachmentOf(m_held);
                   }).toInt();
    }
    ~AttachmentCounter()
    {
        offGuiThread([this] { m_held.close(); });
    }

    // Attachments made by others since the counter was made or last asked.
    int attachesSince()
    {
        const int id = offGuiThread([this] {
                           FbConnection probe(1);
                           probe.setPath(m_path);
                           probe.open();
                           return attachmentOf(probe);
                       }).toInt();
        const int others = id - m_lastId - 1;
        m_lastId = id;
        return others;
    }

private:
    QString m_path;
    FbConnection m_held { 1 };
    int m_lastId = 0;
};

// The modal windows in the order they came: a message box as its title and text, any other
// window by its class.
QStringList titlesAndTexts(const QList<ModalWatcher::Seen> &seen)
{
    QStringList shown;
    for (const ModalWatcher::Seen &modal : seen)
        shown.append(modal.className == QStringLiteral("QMessageBox")
                         ? modal.title + QStringLiteral(": ") + modal.text
                         : modal.className);
    return shown;
}

// The owners of the jobs on the page on screen, and of the day's jobs, in their order.
QStringList pageOwners(const TfrmMain &board)
{
    QStringList owners;
    const PageTableModel &page = *namedChild<PageTableModel>(&board, QStringLiteral("mdShowData"));
    for (int row = 0; row < page.rowCount(); ++row)
        owners.append(page.index(row, PageTableModel::IME_VLASNIKA).data().toString());
    return owners;
}

QStringList dayOwners(const TfrmMain &board)
{
    QStringList owners;
    for (const ScheduleRow &row : board.mdGetData)
        owners.append(row.IME_VLASNIKA);
    return owners;
}

// A content font small enough for every job of the suite's day to take one line on a board 800 px
// wide: a page then holds exactly the rows that show whole, none cut off by growing when its
// texts are filled in.
void useOneLineRows(TfrmMain &board)
{
    board.settings.DefFont.setSize(10, screenDpi());
    board.ApplyLook();
}

// What is wrong with the page on screen, or nothing: every row of the page shows whole, and the
// page holds every row that fits, so unless it ends the day there is no room below its last row
// for the blank line that the next job would take first (a job's row is at least one line high).
QString pageFault(const TfrmMain &board)
{
    const BoardGrid *grid = namedChild<BoardGrid>(&board, QStringLiteral("cxGrid1"));
    const int rows = namedChild<PageTableModel>(&board, QStringLiteral("mdShowData"))->rowCount();
    const int height = grid->viewport()->height();
    if (rows == 0)
        return QStringLiteral("an empty page");
    int lowestRow = height;
    int bottom = 0;
    for (int row = 0; row < rows; ++row) {
        bottom = grid->rowViewportPosition(row) + grid->rowHeight(row);
        lowestRow = qMin(lowestRow, grid->rowHeight(row));
        if (bottom > height)
            return QStringLiteral("row %1 of %2 ends at %3 in a data area of %4 px")
                .arg(row + 1)
                .arg(rows)
                .arg(bottom)
                .arg(height);
    }
    const bool endsTheDay = board.cycle.page.PageStart == board.mdGetData.size();
    if (!endsTheDay && height - bottom >= lowestRow)
        return QStringLiteral("%1 px free below %2 rows of at least %3 px")
            .arg(height - bottom)
            .arg(rows)
            .arg(lowestRow);
    return QString();
}

} // namespace

// A second server that holds a business database but no configuration database.
const FbTestServer &TestFrmMain::serverWithoutConfiguration()
{
    if (!m_otherServer) {
        m_otherServer.emplace(FbTestServer::create(m_otherServerFolder.path()));
        m_otherServer->createDatabase(
            QStringLiteral("elsewhere"), 1,
            { schemaFile(QStringLiteral("business.sql")), todaysJobs(m_otherServerFolder.path()) });
    }
    return *m_otherServer;
}

QByteArray TestFrmMain::storedSettings() const
{
    QFile file(settingsFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestFrmMain::firstRunTakesTheChosenDatabase_data()
{
    QTest::addColumn<QString>("typedServer");
    QTest::addColumn<QString>("dialogConfigPath");
    QTest::addColumn<bool>("configReattached");
    QTest::addColumn<bool>("passwordTyped");
    QTest::addColumn<bool>("settingsWritable");
    // The dialog opens the configuration database where the start-up looks for it too.
    QTest::newRow("same configuration path")
        << QStringLiteral("local") << QStringLiteral("localhost:CONFIGTLN") << false << false
        << true;
    // The same server under another name: the start-up's path differs from the dialog's.
    QTest::newRow("other configuration path")
        << QStringLiteral("127.0.0.1") << QStringLiteral("127.0.0.1:CONFIGTLN") << true << false
        << true;
    // Set up with the mouse and keyboard alone: no password file yet, the staff type it.
    QTest::newRow("password typed in the dialog")
        << QStringLiteral("local") << QStringLiteral("localhost:CONFIGTLN") << false << true
        << true;
    // The choice cannot be written when it is confirmed: a box says so and the board starts.
    QTest::newRow("settings file cannot be written")
        << QStringLiteral("local") << QStringLiteral("localhost:CONFIGTLN") << false << false
        << false;
}

// The first run: no database is set, the staff find one in the selection dialog, and the board
// runs on the connections the dialog opened, attaching again only where the start-up's path
// differs from the dialog's. The chosen path is written as soon as the staff confirm it, as a
// board switched off at the wall never closes; when it cannot be, a box says so, the board starts
// all the same, and closing it writes the path.
void TestFrmMain::firstRunTakesTheChosenDatabase()
{
    QFETCH(QString, typedServer);
    QFETCH(QString, dialogConfigPath);
    QFETCH(bool, configReattached);
    QFETCH(bool, passwordTyped);
    QFETCH(bool, settingsWritable);
    QFile::remove(settingsFile());
    // A folder in the settings file's place: it reads as no settings, and cannot be written.
    if (!settingsWritable)
        QVERIFY(QDir().mkpath(settingsFile()));
    QString typedPassword;
    if (passwordTyped) {
        QFile serverPassword(m_server->passwordFile());
        QVERIFY(serverPassword.open(QIODevice::ReadOnly));
        typedPassword = QString::fromLatin1(serverPassword.readLine().trimmed());
        QVERIFY(QFile::remove(passwordFilePath()));
    }
    m_server->execute(QStringLiteral("CONFIGTLN"),
                      QStringLiteral("update or insert into ALIAS (IME, STAZA) values "
                                     "('Tabla', 'localhost:board') matching (IME);"));

    QString seenConfigPath;
    QString configAttachment;
    QString firmaAttachment;
    ModalWatcher watcher;
    watcher.setAnswer([&](QWidget *modal) {
        auto *dialog = qobject_cast<TfrmNoDB *>(modal);
        if (!dialog) {
            if (auto *box = qobject_cast<QMessageBox *>(modal))
                box->buttons().value(0)->click();
            return;
        }
        namedChild<QLineEdit>(dialog, QStringLiteral("ebServerName"))->setText(typedServer);
        auto *ebPassword = namedChild<QLineEdit>(dialog, QStringLiteral("ebPassword"));
        if (ebPassword->isVisible() != passwordTyped) {
            dialog->reject();
            return;
        }
        ebPassword->setText(typedPassword);
        const auto testAnswered = [dialog] {
            return QTest::qWaitFor([dialog] { return !dialog->isTesting(); }, 30000);
        };
        namedChild<QAbstractButton>(dialog, QStringLiteral("btnCheckServer"))->click();
        if (!testAnswered()) {
            dialog->reject();
            return;
        }
        auto *cbBaza = namedChild<QComboBox>(dialog, QStringLiteral("cbBaza"));
        cbBaza->setCurrentIndex(cbBaza->findText(QStringLiteral("Tabla")));
        namedChild<QAbstractButton>(dialog, QStringLiteral("btnCheckDB"))->click();
        auto *btnOk = namedChild<QAbstractButton>(dialog, QStringLiteral("btnOk"));
        if (!testAnswered() || !btnOk->isEnabled()) {
            dialog->reject();
            return;
        }
        // The board is being created: its start-up runs the dialog.
        TfrmMain &board = *qobject_cast<TfrmMain *>(dialog->parentWidget());
        seenConfigPath = connectionsOf(board.database).configPath;
        configAttachment = attachmentOf(board, &BoardConnections::DBConfig);
        firmaAttachment = attachmentOf(board, &BoardConnections::DBFirma);
        btnOk->click();
    });

    TfrmMain frmMain;
    QVERIFY(waitForStartup(frmMain));
    if (settingsWritable) {
        QCOMPARE(titlesAndTexts(watcher.seen()), QStringList { QStringLiteral("TfrmNoDB") });
        QCOMPARE(readText(RegFileStore(settingsFile()), QStringLiteral("DBPath"), QString()),
                 QStringLiteral("localhost:board"));
    } else {
        const QStringList shown = titlesAndTexts(watcher.seen());
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0], QStringLiteral("TfrmNoDB"));
        // In the settings store's words, naming the file.
        QVERIFY2(shown[1].startsWith(QStringLiteral("Error: "))
                     && shown[1].contains(QDir::toNativeSeparators(settingsFile())),
                 qPrintable(shown[1]));
        QVERIFY(QDir(settingsFile()).removeRecursively());
    }
    QCOMPARE(seenConfigPath, dialogConfigPath);
    QCOMPARE(frmMain.startupEnd(), TfrmMain::StartupEnd::Running);
    QVERIFY(frmMain.SettingsChanged);
    QCOMPARE(frmMain.settings.DBPath, QStringLiteral("localhost:board"));
    const DatabaseState connections = connectionsOf(frmMain.database);
    QCOMPARE(connections.firmaPath, QStringLiteral("localhost:board"));
    QCOMPARE(connections.configPath, QStringLiteral("localhost:CONFIGTLN"));
    QVERIFY(connections.firmaOpen);
    QVERIFY(connections.configOpen);
    // The business path is the dialog's: its attachment goes on.
    QCOMPARE(attachmentOf(frmMain, &BoardConnections::DBFirma), firmaAttachment);
    if (configReattached) {
        QVERIFY(attachmentOf(frmMain, &BoardConnections::DBConfig) != configAttachment);
        // The dialog's attachment has ended.
        QCOMPARE(answerOf(frmMain.database,
                          [configAttachment](BoardDatabase &db) {
                              return db.connections().DBConfig.singleValue(
                                  QStringLiteral("select count(*) from mon$attachments "
                                                 "where mon$attachment_id = ")
                                  + configAttachment);
                          }),
                 QStringLiteral("0"));
    } else {
        QCOMPARE(attachmentOf(frmMain, &BoardConnections::DBConfig), configAttachment);
    }
    QCOMPARE(namedChild<QLabel>(&frmMain, QStringLiteral("Label1"))->text(),
             QStringLiteral("Auto servis Šumadija"));
    // The password typed is the installation's from now on.
    if (passwordTyped)
        QCOMPARE(readPasswordFile(passwordFilePath()), typedPassword);

    frmMain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frmMain));
    QCOMPARE(frmMain.mdGetData.size(), 30);
    QCOMPARE(frmMain.mdGetData.first().REFERENT, QStringLiteral("Marković Ana"));
    QVERIFY(frmMain.close());
    RegFileStore store(settingsFile());
    QCOMPARE(readText(store, QStringLiteral("DBPath"), QString()),
             QStringLiteral("localhost:board"));
}

void TestFrmMain::confirmedOptionsAreWrittenAtOnce_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("writable");
    QTest::newRow("U redu") << QStringLiteral("btnOk") << true;
    QTest::newRow("Primeni, then Odustajem") << QStringLiteral("btnApply") << true;
    QTest::newRow("U redu, the file cannot be written") << QStringLiteral("btnOk") << false;
    QTest::newRow("Primeni, the file cannot be written") << QStringLiteral("btnApply") << false;
}

// What the staff confirm in the options dialog ("U redu", "Primeni") is in the settings file at
// once, not only when the board closes: a board switched off at the wall keeps it. A file that
// cannot be written is told in an error box, in the settings store's words, and the board goes
// on with what was applied.
void TestFrmMain::confirmedOptionsAreWrittenAtOnce()
{
    QFETCH(QString, button);
    QFETCH(bool, writable);
    TfrmMain frmMain;
    QVERIFY(startAndShow(frmMain));
    if (!writable) {
        QVERIFY(QFile::remove(settingsFile()));
        QVERIFY(QDir().mkpath(settingsFile()));
    }
    ModalWatcher boxes;
    ModalWatcher driver;
    bool openAfterButton = false;
    driver.setAnswer([&](QWidget *modal) {
        auto *dialog = qobject_cast<TfrmOpcije *>(modal);
        if (!dialog)
            return;
        if (!waitForOwnActivation(dialog)) {
            dialog->reject();
            return;
        }
        namedChild<QSpinBox>(dialog, QStringLiteral("sePageRefreshInterval"))->setValue(25);
        namedChild<QAbstractButton>(dialog, button)->click();
        openAfterButton = dialog->isVisible();
        if (openAfterButton)
            namedChild<QAbstractButton>(dialog, QStringLiteral("btnCancel"))->click();
    });
    namedChild<QAction>(&frmMain, QStringLiteral("Opcije1"))->trigger();

    QCOMPARE(openAfterButton, button == QStringLiteral("btnApply"));
    QCOMPARE(frmMain.settings.PageRefInterval, 25);
    QVERIFY(frmMain.tmrPage.isEnabled());
    QVERIFY(frmMain.isVisible());
    QStringList shownBoxes;
    for (const ModalWatcher::Seen &seen : boxes.seen()) {
        if (seen.className == QLatin1String("QMessageBox"))
            shownBoxes.append(seen.title + QStringLiteral(": ") + seen.text);
    }
    if (writable) {
        QCOMPARE(shownBoxes, QStringList());
        QCOMPARE(readInteger(RegFileStore(settingsFile()), QStringLiteral("PageRefInterval"), 0),
                 25);
        return;
    }
    QCOMPARE(shownBoxes.size(), 1);
    QVERIFY2(shownBoxes[0].startsWith(QStringLiteral("Error: "))
                 && shownBoxes[0].contains(QDir::toNativeSeparators(settingsFile())),
             qPrintable(shownBoxes[0]));
    // The next confirmation, or the close, writes them once it can.
    QVERIFY(QDir(settingsFile()).removeRecursively());
    QVERIFY(frmMain.close());
    QCOMPARE(readInteger(RegFileStore(settingsFile()), QStringLiteral("PageRefInterval"), 0), 25);
}

void TestFrmMain::startupFaultsOfNobodyAtTheBoard_data()
{
    QTest::addColumn<QString>("dbPath");
    QTest::addColumn<QString>("shutDown"); // the database shut down for the case, if any
    // The start-up's warning in the log, as a pattern, and why the board says its data is stale;
    // both empty where a person is asked instead.
    QTest::addColumn<QString>("logged");
    QTest::addColumn<QString>("staleBecause");
    QTest::addColumn<QStringList>("shown");

    const QString shutDownLine = QStringLiteral("^The database is shut down: database .* shutdown");
    QTest::newRow("business database shut down")
        << QStringLiteral("localhost:board") << QStringLiteral("board") << shutDownLine
        << QStringLiteral("the database is shut down") << QStringList();
    QTest::newRow("configuration database shut down")
        << QStringLiteral("localhost:board") << QStringLiteral("CONFIGTLN") << shutDownLine
        << QStringLiteral("the database is shut down") << QStringList();
    QTest::newRow("server away") << QStringLiteral("localhost/1:board") << QString()
                                 << QStringLiteral("^The database server cannot be reached: ")
                                 << QStringLiteral("the database server cannot be reached")
                                 << QStringList();
    // Retried as an outage, since the name service may not be up yet at boot, but told apart.
    QTest::newRow("server name not found")
        << QStringLiteral("nosuchhost.invalid:board") << QString()
        << QStringLiteral("^The database server name \"nosuchhost\\.invalid\" not found - "
                          "trying again")
        << QStringLiteral("server name \"nosuchhost.invalid\" not found") << QStringList();
    // For comparison: a database that is not there is a person's to put right.
    QTest::newRow("unknown database")
        << QStringLiteral("localhost:nosuchbase") << QString() << QString() << QString()
        << QStringList { QStringLiteral("Error: ") + connectionFailureText,
                         QStringLiteral("TfrmNoDB"), QStringLiteral("Warning: ") + refusalText };
}

// Faults at the start that no one at the board can put right: a database shut down for a backup
// or a restore, a server that is away, a server name not found (the name service may not be up
// at boot). The board starts without data and without a word on screen but the stale mark, and
// keeps trying; the log says which fault it is.
void TestFrmMain::startupFaultsOfNobodyAtTheBoard()
{
    QFETCH(QString, dbPath);
    QFETCH(QString, shutDown);
    QFETCH(QString, logged);
    QFETCH(QString, staleBecause);
    QFETCH(QStringList, shown);
    storeSettings({ { QStringLiteral("DBPath"), textValue(dbPath) } });
    // Online again however the case ends: the other cases use the same databases.
    const struct Online
    {
        const FbTestServer &server;
        QString alias;
        ~Online()
        {
            if (alias.isEmpty())
                return;
            try {
                server.bringOnline(alias);
            } catch (const std::exception &error) {
                qWarning("%s", error.what());
            }
        }
    } online { *m_server, shutDown };
    if (!shutDown.isEmpty())
        m_server->shutDown(shutDown);
    const LogLines log;
    ModalWatcher watcher;
    cancelDialogs(watcher);
    TfrmMain frmMain;
    QVERIFY(startupEnded(frmMain));
    QCOMPARE(titlesAndTexts(watcher.seen()), shown);
    QCOMPARE(frmMain.startupEnd(),
             shown.isEmpty() ? TfrmMain::StartupEnd::Running : TfrmMain::StartupEnd::Refused);
    if (!shown.isEmpty())
        return;
    QVERIFY2(log.contains(QRegularExpression(logged)), qPrintable(log.text()));
    QVERIFY2(log.contains(
                 QRegularExpression(QStringLiteral("^The board shows stale data from now on: ")
                                    + QRegularExpression::escape(staleBecause) + QLatin1Char('$'))),
             qPrintable(log.text()));
    QCOMPARE(frmMain.startupEnd(), TfrmMain::StartupEnd::Running);
    QVERIFY(frmMain.tmrRefreshData.isEnabled());
    // A keeper tries again at once, then every few seconds.
    QVERIFY2(QTest::qWaitFor(
                 [&log] {
                     return log.contains(QRegularExpression(QStringLiteral(
                         "^Cannot open the (business|configuration) database yet, trying every")));
                 },
                 10000),
             qPrintable(log.text()));
    frmMain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frmMain));
    QCOMPARE(titlesAndTexts(watcher.seen()), QStringList());
}

// The business database answers, but its server has no configuration database: the server
// answers that it has no such database, which is no network failure. The start-up reports it
// and asks for a database, offering the business database's server; the business database is
// not opened, since the configuration database is opened first.
void TestFrmMain::missingConfigurationDatabaseReportsAndAsks()
{
    const FbTestServer &other = serverWithoutConfiguration();
    m_install->use(other);
    const QString businessPath = other.pathOf(QStringLiteral("elsewhere"));
    QVERIFY(offGuiThread([&businessPath] {
        FbConnection business(1);
        business.setPath(businessPath);
        business.open();
        return business.liveCheck();
    }));
    storeSettings({ { QStringLiteral("DBPath"), textValue(businessPath) } });

    QString offeredServer;
    ModalWatcher watcher;
    watcher.setAnswer([&offeredServer](QWidget *modal) {
        if (auto *dialog = qobject_cast<TfrmNoDB *>(modal)) {
            offeredServer = namedChild<QLineEdit>(dialog, QStringLiteral("ebServerName"))->text();
            dialog->reject();
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            box->buttons().value(0)->click();
        }
    });
    TfrmMain frmMain;
    QVERIFY(startupEnded(frmMain));
    QCOMPARE(
        titlesAndTexts(watcher.seen()),
        QStringList({ QStringLiteral("Error: ") + connectionFailureText, QStringLiteral("TfrmNoDB"),
                      QStringLiteral("Warning: ") + refusalText }));
    QCOMPARE(watcher.seen()[0].icon, int(QMessageBox::Critical));
    QCOMPARE(offeredServer, QStringLiteral("localhost/%1").arg(other.port()));
    const DatabaseState connections = connectionsOf(frmMain.database);
    QCOMPARE(connections.configPath, QStringLiteral("localhost/%1:CONFIGTLN").arg(other.port()));
    QVERIFY(!connections.configOpen);
    QVERIFY(!connections.firmaOpen);
    QCOMPARE(frmMain.startupEnd(), TfrmMain::StartupEnd::Refused);
}

// A business path in the client's URL form: the configuration database is looked for on the
// same server, through the same protocol, and the board starts on both without asking.
void TestFrmMain::urlPathFindsTheConfigurationOnItsServer()
{
    storeSettings(
        { { QStringLiteral("DBPath"), textValue(QStringLiteral("inet://localhost/board")) } });

    ModalWatcher watcher;
    cancelDialogs(watcher);
    TfrmMain frmMain;
    QVERIFY(startupEnded(frmMain));
    QCOMPARE(titlesAndTexts(watcher.seen()), QStringList());
    QCOMPARE(frmMain.startupEnd(), TfrmMain::StartupEnd::Running);
    const DatabaseState connections = connectionsOf(frmMain.database);
    QCOMPARE(connections.configPath, QStringLiteral("inet://localhost/CONFIGTLN"));
    QVERIFY(connections.configOpen);
    QVERIFY(connections.firmaOpen);
    QCOMPARE(namedChild<QLabel>(&frmMain, QStringLiteral("Label1"))->text(),
             QStringLiteral("Auto servis Šumadija"));
}

// A start-up refused after a failed connection ends the board where it stands: after the
// refusal nothing attaches, also not to a business database that would answer, the window is
// not shown, and nothing is written; the missing second monitor changes no setting either. The
// business database was attached once, beside the configuration database, and let go.
void TestFrmMain::refusedStartupAttachesAndWritesNothing()
{
    const FbTestServer &other = serverWithoutConfiguration();
    m_install->use(other);
    const QString businessPath = other.pathOf(QStringLiteral("elsewhere"));
    storeSettings({ { QStringLiteral("DBPath"), textValue(businessPath) },
                    { QStringLiteral("SecondMonitor"), booleanValue(true) } });
    const QByteArray before = storedSettings();
    AttachmentCounter business(businessPath);

    ModalWatcher watcher;
    cancelDialogs(watcher);
    {
        TfrmMain frmMain;
        QVERIFY(startupEnded(frmMain));
        QCOMPARE(
            titlesAndTexts(watcher.seen()),
            QStringList({ QStringLiteral("Error: ") + connectionFailureText,
                          QStringLiteral("TfrmNoDB"), QStringLiteral("Warning: ") + refusalText }));
        QCOMPARE(frmMain.startupEnd(), TfrmMain::StartupEnd::Refused);
        QVERIFY(!frmMain.SettingsChanged);
        // The start-up's own attempt, made beside the configuration database's, and closed again
        // when that failed.
        QCOMPARE(business.attachesSince(), 1);
        // Whatever the loop still delivers does not attach either, nor show the window.
        QTest::qWait(500);
        QVERIFY(!frmMain.isVisible());
        const DatabaseState connections = connectionsOf(frmMain.database);
        QVERIFY(!connections.firmaOpen);
        QVERIFY(!connections.configOpen);
        QCOMPARE(business.attachesSince(), 0);
    }
    QCOMPARE(business.attachesSince(), 0);
    QCOMPARE(storedSettings(), before);
}

void TestFrmMain::pagesTurnThroughTheDayAndTheMessages_data()
{
    QTest::addColumn<bool>("showMessages");
    QTest::newRow("messages between the rounds") << true;
    QTest::newRow("no messages") << false;
}

// The page timer turns the pages of a day of many rows, "strana 1", "strana 2" and on to the
// last, each page going on where the one before ended; then, with messages on, the messages
// panel takes the grid's place for its own period; then the day starts over on "strana 1".
void TestFrmMain::pagesTurnThroughTheDayAndTheMessages()
{
    QFETCH(bool, showMessages);
    storeSettings({ { QStringLiteral("DBPath"), textValue(QStringLiteral("localhost:board")) },
                    { QStringLiteral("ShowMessages"), booleanValue(showMessages) },
                    { QStringLiteral("Msgs"), textValue(QStringLiteral("Dobro došli")) },
                    { QStringLiteral("PageRefInterval"), integerValue(11) },
                    { QStringLiteral("MsgsShowPeriod"), integerValue(7) } });
    TfrmMain frmMain;
    auto *lblPage = namedChild<QLabel>(&frmMain, QStringLiteral("lblPage"));
    auto *cxGrid1 = namedChild<BoardGrid>(&frmMain, QStringLiteral("cxGrid1"));
    auto *pnlMsgs = namedChild<GradientPanel>(&frmMain, QStringLiteral("pnlMsgs"));
    QVERIFY(waitForStartup(frmMain));
    useOneLineRows(frmMain);
    // A board of a few rows a page: the day takes several pages.
    frmMain.setWindowState(Qt::WindowNoState);
    frmMain.setGeometry(
        QRect(QGuiApplication::primaryScreen()->geometry().topLeft(), QSize(800, 360)));
    frmMain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frmMain));
    const QStringList day = dayOwners(frmMain);
    QCOMPARE(day.size(), 30);

    auto checkGridView = [&frmMain, lblPage, cxGrid1, pnlMsgs](const QString &caption) {
        QCOMPARE(lblPage->text(), caption);
        QVERIFY(cxGrid1->isVisible());
        QVERIFY(lblPage->isVisible());
        QVERIFY(!pnlMsgs->isVisible());
        QVERIFY(frmMain.tmrPage.isEnabled());
        QCOMPARE(frmMain.tmrPage.intervalMs(), 11000);
        QCOMPARE(pageFault(frmMain), QString());
    };
    checkGridView(QStringLiteral("strana 1"));
    if (QTest::currentTestFailed())
        return;
    const QStringList firstPage = pageOwners(frmMain);
    QStringList shown = firstPage;
    int pages = 1;
    while (shown.size() < day.size()) {
        Q_EMIT frmMain.tmrPage.timeout();
        ++pages;
        const QString caption = QStringLiteral("strana %1").arg(pages);
        checkGridView(caption);
        if (QTest::currentTestFailed())
            return;
        const QStringList page = pageOwners(frmMain);
        QCOMPARE(page, day.mid(shown.size(), page.size()));
        shown += page;
    }
    QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
    QCOMPARE(frmMain.cycle.page.PageStart, day.size());

    Q_EMIT frmMain.tmrPage.timeout();
    if (showMessages) {
        QVERIFY(frmMain.cycle.MessagesShown);
        QVERIFY(!cxGrid1->isVisible());
        QVERIFY(pnlMsgs->isVisible());
        QVERIFY(!lblPage->isVisible());
        QCOMPARE(namedChild<MessagesLabel>(&frmMain, QStringLiteral("lblMsgs"))->text(),
                 QStringLiteral("Dobro došli"));
        QVERIFY(frmMain.tmrPage.isEnabled());
        QCOMPARE(frmMain.tmrPage.intervalMs(), 7000);
        Q_EMIT frmMain.tmrPage.timeout();
    }
    QVERIFY(!frmMain.cycle.MessagesShown);
    checkGridView(QStringLiteral("strana 1"));
    QCOMPARE(pageOwners(frmMain), firstPage);
}

// A window manager may give the board its final size only after it is shown. Until the first
// page turn the first page is built again for each new height of the grid, smaller or larger,
// and the next page goes on after it; a page turned to is left as it is.
void TestFrmMain::firstPageFollowsTheWindowSizeUntilTheFirstTurn()
{
    TfrmMain frmMain;
    auto *cxGrid1 = namedChild<BoardGrid>(&frmMain, QStringLiteral("cxGrid1"));
    auto *lblPage = namedChild<QLabel>(&frmMain, QStringLiteral("lblPage"));
    QVERIFY(waitForStartup(frmMain));
    useOneLineRows(frmMain);
    frmMain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frmMain));
    const QSize full = frmMain.size();
    QCOMPARE(pageFault(frmMain), QString());
    const int fullRows
        = namedChild<PageTableModel>(&frmMain, QStringLiteral("mdShowData"))->rowCount();
    const QStringList day = dayOwners(frmMain);

    const int fullGrid = cxGrid1->viewport()->height();
    frmMain.resize(full.width(), full.height() - 240);
    QTRY_COMPARE(cxGrid1->viewport()->height(), fullGrid - 240);
    QCOMPARE(lblPage->text(), QStringLiteral("strana 1"));
    QCOMPARE(pageFault(frmMain), QString());
    const QStringList smallerPage = pageOwners(frmMain);
    QVERIFY(smallerPage.size() < fullRows);
    QCOMPARE(smallerPage, day.mid(0, smallerPage.size()));

    frmMain.resize(full.width(), full.height() - 80);
    QTRY_COMPARE(cxGrid1->viewport()->height(), fullGrid - 80);
    QCOMPARE(lblPage->text(), QStringLiteral("strana 1"));
    QCOMPARE(pageFault(frmMain), QString());
    const QStringList firstPage = pageOwners(frmMain);
    QVERIFY(firstPage.size() > smallerPage.size());
    QCOMPARE(firstPage, day.mid(0, firstPage.size()));

    Q_EMIT frmMain.tmrPage.timeout();
    QCOMPARE(lblPage->text(), QStringLiteral("strana 2"));
    const QStringList secondPage = pageOwners(frmMain);
    QCOMPARE(secondPage, day.mid(firstPage.size(), secondPage.size()));
    const int pageStart = frmMain.cycle.page.PageStart;

    frmMain.resize(full);
    QTRY_COMPARE(cxGrid1->viewport()->height(), fullGrid);
    frmMain.resize(full.width(), full.height() - 240);
    QTRY_COMPARE(cxGrid1->viewport()->height(), fullGrid - 240);
    QCOMPARE(lblPage->text(), QStringLiteral("strana 2"));
    QCOMPARE(frmMain.cycle.page.PageStart, pageStart);
    QCOMPARE(pageOwners(frmMain), secondPage);
}

// Pages that never turn (PageRefInterval 0) do not keep a changed row off the screen: every
// load puts the first page up again.
void TestFrmMain::changeReachesTheScreenWhenPagesNeverTurn()
{
    storeSettings({ { QStringLiteral("DBPath"), textValue(QStringLiteral("localhost:board")) },
                    { QStringLiteral("PageRefInterval"), integerValue(0) } });
    TfrmMain frmMain;
    QVERIFY(startAndShow(frmMain));
    QCOMPARE(pageOwners(frmMain).value(0), QStringLiteral("Vlasnik 1"));
    m_server->execute(QStringLiteral("board"),
                      QStringLiteral("update partner set naziv = 'Vlasnik Prvi' where ppid = 1;"));
    QVERIFY(reload(frmMain));
    m_server->execute(QStringLiteral("board"),
                      QStringLiteral("update partner set naziv = 'Vlasnik 1' where ppid = 1;"));
    QCOMPARE(pageOwners(frmMain).value(0), QStringLiteral("Vlasnik Prvi"));
    QCOMPARE(namedChild<QLabel>(&frmMain, QStringLiteral("lblPage"))->text(),
             QStringLiteral("strana 1"));
}

// Past midnight the first load of the new day brings its date to the heading and its first page
// to the screen at once, rather than leaving the day before on screen until the next page turn.
void TestFrmMain::headingFollowsTheDayOfTheLatestLoad()
{
    // The board starts just before midnight, on a day without jobs.
    TestClock clock;
    const QDate yesterday = QDate::currentDate().addDays(-1);
    clock.now = QDateTime(yesterday, QTime(23, 59, 50));
    TfrmMain frmMain(clock);
    auto *lblCapt = namedChild<QLabel>(&frmMain, QStringLiteral("lblCapt"));
    QVERIFY(startAndShow(frmMain));
    QVERIFY(frmMain.mdGetData.isEmpty());
    QCOMPARE(namedChild<PageTableModel>(&frmMain, QStringLiteral("mdShowData"))->rowCount(), 0);
    QVERIFY(lblCapt->text().endsWith(shortDateText(yesterday, QLocale::system())));

    clock.now = QDateTime(QDate::currentDate(), QTime(0, 0, 30));
    QVERIFY(reload(frmMain));
    QCOMPARE(lblCapt->text(),
             QStringLiteral("Raspored zakaznih servisa za ")
                 + shortDateText(QDate::currentDate(), QLocale::system()));
    QCOMPARE(frmMain.mdGetData.size(), 30);
    QCOMPARE(pageOwners(frmMain).value(0), QStringLiteral("Vlasnik 1"));
    QCOMPARE(namedChild<QLabel>(&frmMain, QStringLiteral("lblPage"))->text(),
             QStringLiteral("strana 1"));
}

int main(int argc, char *argv[])
{
    TavixApplication app(argc, argv);
    // The board's faces, as the program itself draws them.
    installFontSubstitutes();
    TestFrmMain test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_frmmain.moc"
