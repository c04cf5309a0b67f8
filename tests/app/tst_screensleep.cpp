#include "app/frmmain.h"
#include "board/pagetablemodel.h"
#include "boardsite.h"
#include "boardstartup.h"
#include "databaseanswer.h"
#include "db/fbconnection.h"
#include "loglines.h"
#include "modalwatcher.h"
#include "namedchild.h"
#include "platform/regfilestore.h"
#include "testclock.h"

#include <QDeadlineTimer>
#include <QDialog>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <optional>

namespace {

// The board's clock on today's date (the site's jobs are today's); the hours are 07:00-19:00.
QDateTime todayAt(int hour, int minute, int second = 0)
{
    return QDateTime(QDate::currentDate(), QTime(hour, minute, second));
}

bool allBlack(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != Qt::black)
                return false;
    return true;
}

} // namespace

// The board dark outside its opening hours, on Qt's offscreen platform against a server of the
// suite's own: at closing the day leaves the screen and the board stops talking to its server;
// at opening, and for a person at the board, it loads the day afresh before anything shows.
class TestScreenSleep : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void darkFromClosingToOpening();
    void closedBoardFollowsTheHoursNoMore();
    void startedOutsideTheHoursLoadsNothing();
    void personWakesItForFiveMinutes();
    void optionsDialogHoldsItLit();
    void failedLoadAtOpeningShowsTheStaleData();

private:
    // Records the business database has read for the board's connections so far: a load reads
    // the day's planner entries, a board that only holds its connection reads nothing.
    qint64 boardRecordReads() const;

    QTemporaryDir m_folder;
    std::optional<TestBoardSite> m_site;
    std::unique_ptr<TestPasswordInstall> m_install;
    TestClock m_clock;
};

void TestScreenSleep::initTestCase()
{
    QVERIFY(m_folder.isValid());
    m_site.emplace(m_folder.path());
    m_install = std::make_unique<TestPasswordInstall>();
    m_install->use(m_site->server());
}

void TestScreenSleep::cleanupTestCase()
{
    m_install.reset();
    m_site.reset();
}

void TestScreenSleep::init()
{
    RegFileStore(userSettingsPath())
        .write({ { QStringLiteral("DBPath"), textValue(QStringLiteral("localhost:board")) },
                 { QStringLiteral("ScreenOffOutsideHours"), booleanValue(true) },
                 { QStringLiteral("OpeningHours"),
                   textValue(QStringList(7, QStringLiteral("07:00-19:00")).join(u';')) } });
    m_clock.now = todayAt(18, 59, 50);
}

qint64 TestScreenSleep::boardRecordReads() const
{
    return offGuiThread([] {
        FbConnection probe(3);
        probe.setPath(QStringLiteral("localhost:board"));
        probe.open();
        return probe
            .singleValue(QStringLiteral(
                "select coalesce(sum(r.mon$record_seq_reads + r.mon$record_idx_reads), 0) "
                "from mon$attachments a join mon$record_stats r on r.mon$stat_id = a.mon$stat_id "
                "where a.mon$attachment_id <> current_connection and a.mon$system_flag = 0"))
            .toLongLong();
    });
}

// Open from 07:00 to 19:00: dark at 19:01 with nothing of the day on screen or in the board, and
// no load all night, whatever falls due; at 07:00 a fresh load, and the first page comes out
// from under the dark only once it is in. A night without loads never counts as stale data.
void TestScreenSleep::darkFromClosingToOpening()
{
    const LogLines log;
    TfrmMain frmMain(m_clock);
    QVERIFY(startAndShow(frmMain));
    auto *mdShowData = namedChild<PageTableModel>(&frmMain, QStringLiteral("mdShowData"));
    auto *pnlDark = namedChild<QWidget>(&frmMain, QStringLiteral("pnlDark"));
    auto *lblStale = namedChild<QLabel>(&frmMain, QStringLiteral("lblStale"));
    QVERIFY(mdShowData->rowCount() > 0);
    QVERIFY(!pnlDark->isVisible());

    m_clock.now = todayAt(19, 1);
    QTRY_VERIFY(pnlDark->isVisible());
    QCOMPARE(mdShowData->rowCount(), 0);
    QVERIFY(frmMain.mdGetData.isEmpty());
    QVERIFY(!frmMain.tmrRefreshData.isEnabled());
    QVERIFY(!frmMain.tmrPage.isEnabled());
    QVERIFY(allBlack(frmMain.grab().toImage()));

    // A reload tick that came all the same reaches nothing; the clock ticks on through a night.
    const qint64 readsAtClosing = boardRecordReads();
    Q_EMIT frmMain.tmrRefreshData.timeout();
    m_clock.skippedMs += 12 * 3600 * 1000;
    QTest::qWait(1500);
    QCOMPARE(boardRecordReads(), readsAtClosing);
    QVERIFY(pnlDark->isVisible());
    QCOMPARE(lblStale->text(), QString());

    // The next morning, as far as the hours go (set back to today: the site's jobs are today's).
    bool darkUntilLoaded = false;
    connect(&frmMain, &TfrmMain::scheduleLoadEnded, this,
            [&] { darkUntilLoaded = pnlDark->isVisible() && mdShowData->rowCount() == 0; });
    QSignalSpy loads(&frmMain, &TfrmMain::scheduleLoadEnded);
    m_clock.now = todayAt(7, 0);
    // The clock ticks as often as it can while the day loads.
    QDeadlineTimer loadLimit(10000);
    while (loads.isEmpty() && !loadLimit.hasExpired()) {
        QTest::qWait(10);
        Q_EMIT frmMain.tmrClock.timeout();
    }
    QCOMPARE(loads.size(), 1);
    QCOMPARE(loads.first().first().toBool(), true);
    QVERIFY(darkUntilLoaded);
    QVERIFY(!pnlDark->isVisible());
    QCOMPARE(frmMain.mdGetData.size(), TestBoardSite::jobCount);
    QVERIFY(mdShowData->rowCount() > 0);
    QCOMPARE(namedChild<QLabel>(&frmMain, QStringLiteral("lblPage"))->text(),
             QStringLiteral("strana 1"));
    QCOMPARE(lblStale->text(), QString());
    QVERIFY(boardRecordReads() > readsAtClosing);
    QVERIFY(frmMain.tmrRefreshData.isEnabled());
    QVERIFY(frmMain.tmrPage.isEnabled());
    const QStringList freshnessLines = log.containing(QStringLiteral("The board shows"));
    QVERIFY2(freshnessLines.isEmpty(), qPrintable(freshnessLines.join(u'\n')));
}

// A board closed at night stays as it was: the opening hours wake nothing any more.
void TestScreenSleep::closedBoardFollowsTheHoursNoMore()
{
    const LogLines log;
    m_clock.now = todayAt(21, 0);
    TfrmMain frmMain(m_clock);
    QVERIFY(startAndShow(frmMain));
    QVERIFY(namedChild<QWidget>(&frmMain, QStringLiteral("pnlDark"))->isVisible());
    QVERIFY(frmMain.close());
    m_clock.now = todayAt(7, 0);
    QTest::qWait(1500);
    QCOMPARE(log.containing(QStringLiteral("The screen wakes")), QStringList());
}

// Started at night (a power cut at 21:00), the board connects as usual but loads nothing, and
// goes on screen dark.
void TestScreenSleep::startedOutsideTheHoursLoadsNothing()
{
    m_clock.now = todayAt(21, 0);
    TfrmMain frmMain(m_clock);
    QSignalSpy loads(&frmMain, &TfrmMain::scheduleLoadEnded);
    QVERIFY(startAndShow(frmMain));
    QVERIFY(namedChild<QWidget>(&frmMain, QStringLiteral("pnlDark"))->isVisible());
    QTest::qWait(1500);
    QCOMPARE(loads.size(), 0);
    QVERIFY(frmMain.mdGetData.isEmpty());
    QCOMPARE(namedChild<QLabel>(&frmMain, QStringLiteral("Label1"))->text(),
             QStringLiteral("Auto servis Šumadija"));
}

// A mouse move wakes the dark board with a fresh load; a key keeps it lit; five minutes after
// the last input it is dark again.
void TestScreenSleep::personWakesItForFiveMinutes()
{
    m_clock.now = todayAt(21, 0);
    TfrmMain frmMain(m_clock);
    QVERIFY(startAndShow(frmMain));
    auto *pnlDark = namedChild<QWidget>(&frmMain, QStringLiteral("pnlDark"));
    QVERIFY(pnlDark->isVisible());

    QSignalSpy loads(&frmMain, &TfrmMain::scheduleLoadEnded);
    QTest::mouseMove(frmMain.windowHandle(), QPoint(200, 200));
    QVERIFY(loads.wait(10000));
    QVERIFY(!pnlDark->isVisible());
    QVERIFY(namedChild<PageTableModel>(&frmMain, QStringLiteral("mdShowData"))->rowCount() > 0);

    m_clock.now = todayAt(21, 3);
    QTest::keyClick(frmMain.windowHandle(), Qt::Key_Shift);
    m_clock.now = todayAt(21, 7, 59);
    QTest::qWait(1500);
    QVERIFY(!pnlDark->isVisible());
    m_clock.now = todayAt(21, 8);
    QTRY_VERIFY(pnlDark->isVisible());
    QCOMPARE(loads.size(), 1);
}

// The staff at the options dialog after closing time: the screen stays lit while it is open,
// and for five minutes after it closes.
void TestScreenSleep::optionsDialogHoldsItLit()
{
    TfrmMain frmMain(m_clock);
    QVERIFY(startAndShow(frmMain));
    auto *pnlDark = namedChild<QWidget>(&frmMain, QStringLiteral("pnlDark"));
    bool darkWhileOpen = true;
    ModalWatcher watcher;
    watcher.setAnswer([&](QWidget *modal) {
        auto *dialog = qobject_cast<QDialog *>(modal);
        if (!dialog)
            return;
        m_clock.now = todayAt(20, 0);
        QTest::qWait(1500);
        darkWhileOpen = pnlDark->isVisible();
        dialog->reject();
    });
    frmMain.Opcije1Click();
    QVERIFY(!darkWhileOpen);
    m_clock.now = todayAt(20, 4, 59);
    QTest::qWait(1500);
    QVERIFY(!pnlDark->isVisible());
    m_clock.now = todayAt(20, 5);
    QTRY_VERIFY(pnlDark->isVisible());
}

// The server is down when the workshop opens: the board wakes, its load fails, and the usual
// rules say so (the bottom bar names the time of the last good load); once the server is back
// the day comes up.
void TestScreenSleep::failedLoadAtOpeningShowsTheStaleData()
{
    TfrmMain frmMain(m_clock);
    QVERIFY(startAndShow(frmMain));
    auto *pnlDark = namedChild<QWidget>(&frmMain, QStringLiteral("pnlDark"));
    auto *lblStale = namedChild<QLabel>(&frmMain, QStringLiteral("lblStale"));
    m_clock.now = todayAt(19, 1);
    QTRY_VERIFY(pnlDark->isVisible());

    m_site->server().stop();
    QSignalSpy loads(&frmMain, &TfrmMain::scheduleLoadEnded);
    m_clock.now = todayAt(7, 0);
    QVERIFY(loads.wait(15000));
    QCOMPARE(loads.first().first().toBool(), false);
    QVERIFY(!pnlDark->isVisible());
    QCOMPARE(namedChild<PageTableModel>(&frmMain, QStringLiteral("mdShowData"))->rowCount(), 0);
    QVERIFY2(lblStale->text().startsWith(QStringLiteral("Podaci od ")),
             qPrintable(lblStale->text()));

    m_site->server().start();
    QTRY_VERIFY_WITH_TIMEOUT(lblStale->text().isEmpty(), 20000);
    QCOMPARE(frmMain.mdGetData.size(), TestBoardSite::jobCount);
}

QTEST_MAIN(TestScreenSleep)
#include "tst_screensleep.moc"
