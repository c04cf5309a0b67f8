#include "sessionprocess.h"
#include "sessionsite.h"
#include "x11session.h"

#include <QTemporaryDir>
#include <QTest>
#include <optional>

// The board on an X11 desktop with a window manager and a panel, as a workshop's PC runs it:
// full screen over the panel, the dialogs above it, the screen saver held off while it runs,
// a second monitor followed as it comes and goes, and the screen dark outside the opening hours.
class TestX11Session : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void fullScreenOverThePanel();
    void coversTheMonitorWithoutAWindowManager();
    void optionsDialogAboveTheBoard();
    void screenSaverHeldOffWhileTheBoardRuns();
    void followsTheSecondMonitor();
    void darkOutsideTheOpeningHours();

private:
    // The board's window, once the window manager manages it.
    unsigned long boardWindow() const;
    bool boardFullScreenOn(const QRect &monitor) const;

    QTemporaryDir m_folder;
    std::optional<SessionSite> m_site;
    std::unique_ptr<X11Session> m_session;
    std::unique_ptr<SessionProcess> m_board;
};

void TestX11Session::initTestCase()
{
    QVERIFY(m_folder.isValid());
    m_site.emplace(m_folder.path());
}

void TestX11Session::cleanupTestCase()
{
    m_site.reset();
}

// Each test has a desktop of its own: a board that went wrong leaves nothing behind.
void TestX11Session::init()
{
    m_session = std::make_unique<X11Session>();
    m_board = std::make_unique<SessionProcess>();
    SessionSite::writeSettings(false);
}

void TestX11Session::cleanup()
{
    m_board.reset();
    m_session.reset();
}

unsigned long TestX11Session::boardWindow() const
{
    for (const unsigned long window : m_session->stackedWindows())
        if (m_session->windowName(window) == QLatin1String("Tavix"))
            return window;
    return 0;
}

bool TestX11Session::boardFullScreenOn(const QRect &monitor) const
{
    const unsigned long board = boardWindow();
    return board && m_session->windowGeometry(board) == monitor
        && m_session->windowStates(board).contains(QLatin1String("_NET_WM_STATE_FULLSCREEN"));
}

// The panel shows along the monitor's bottom until the board comes; then nothing of it does.
void TestX11Session::fullScreenOverThePanel()
{
    QVERIFY(m_session->start(m_folder.path()));
    const QRect panel(0, X11Session::firstMonitor.height() - X11Session::panelHeight,
                      X11Session::firstMonitor.width(), X11Session::panelHeight);
    QVERIFY(X11Session::panelPixels(m_session->screenshot(), panel) > panel.width());
    QVERIFY(startBoard(*m_board, m_session->environment()));
    QVERIFY(waitUntil([this] { return boardFullScreenOn(X11Session::firstMonitor); }, 20000));
    QVERIFY2(waitUntil(
                 [this] {
                     return X11Session::panelPixels(m_session->screenshot(),
                                                    X11Session::firstMonitor)
                         == 0;
                 },
                 10000),
             "the panel shows beside or over the board");
    QCOMPARE(m_session->activeWindow(), boardWindow());
}

void TestX11Session::coversTheMonitorWithoutAWindowManager()
{
    QVERIFY(m_session->start(m_folder.path(), false));
    QVERIFY(startBoard(*m_board, m_session->environment()));
    QVERIFY(waitUntil(
        [this] {
            const QList<unsigned long> windows = m_session->shownTopLevels(QStringLiteral("Tavix"));
            return windows.size() == 1
                && m_session->windowGeometry(windows.first()) == X11Session::firstMonitor;
        },
        10000));
}

// The options dialog comes up above the board and has the keyboard, and the board keeps its
// place above the panel meanwhile.
void TestX11Session::optionsDialogAboveTheBoard()
{
    QVERIFY(m_session->start(m_folder.path()));
    QVERIFY(startBoard(*m_board, m_session->environment()));
    QVERIFY(waitUntil([this] { return boardFullScreenOn(X11Session::firstMonitor); }, 20000));
    const unsigned long board = boardWindow();
    QProcessEnvironment environment = m_session->environment();
    // The context menu of the heading bar, its first item ("Opcije").
    QVERIFY(runToEnd(QStringLiteral("xdotool"),
                     { QStringLiteral("mousemove"), QStringLiteral("640"), QStringLiteral("30"),
                       QStringLiteral("click"), QStringLiteral("3"), QStringLiteral("sleep"),
                       QStringLiteral("0.5"), QStringLiteral("key"), QStringLiteral("Down"),
                       QStringLiteral("Return") },
                     environment));
    unsigned long dialog = 0;
    QVERIFY(waitUntil(
        [&] {
            const QList<unsigned long> stacked = m_session->stackedWindows();
            dialog = stacked.size() > 2 ? stacked.last() : 0;
            return dialog && dialog != board && m_session->activeWindow() == dialog;
        },
        10000));
    const QList<unsigned long> stacked = m_session->stackedWindows();
    QVERIFY(stacked.indexOf(board) >= 0);
    QCOMPARE(stacked.indexOf(board), stacked.size() - 2);
    QCOMPARE(X11Session::panelPixels(m_session->screenshot(), X11Session::firstMonitor), 0);

    // Keys reach it: Ctrl+Tab turns its page.
    const QRect area = m_session->windowGeometry(dialog);
    const QImage before = m_session->screenshot().copy(area);
    QVERIFY(runToEnd(QStringLiteral("xdotool"),
                     { QStringLiteral("key"), QStringLiteral("ctrl+Tab") }, environment));
    QVERIFY(waitUntil([&] { return m_session->screenshot().copy(area) != before; }, 5000));
}

// Timeouts set after the board is up: an X server resets its settings when its last client
// leaves, and so does a real one between sessions.
void TestX11Session::screenSaverHeldOffWhileTheBoardRuns()
{
    QVERIFY(m_session->start(m_folder.path()));
    QVERIFY(startBoard(*m_board, m_session->environment()));
    m_session->setScreenSaverTimeout(1);
    // Three timeouts and more without input.
    QVERIFY(!waitUntil([this] { return m_session->screenSaverOn(); }, 3500));
    m_board->stop();
    QVERIFY2(waitUntil([this] { return m_session->screenSaverOn(); }, 5000),
             "the screen saver stays off after the board ended");
}

void TestX11Session::followsTheSecondMonitor()
{
    QVERIFY(m_session->start(m_folder.path()));
    SessionSite::writeSettings(true);
    QVERIFY(startBoard(*m_board, m_session->environment()));
    QVERIFY(waitUntil([this] { return boardFullScreenOn(X11Session::firstMonitor); }, 20000));
    QVERIFY(m_session->addSecondMonitor());
    QVERIFY(waitUntil([this] { return boardFullScreenOn(X11Session::secondMonitor); }, 20000));
    QVERIFY(m_session->removeSecondMonitor());
    QVERIFY(waitUntil([this] { return boardFullScreenOn(X11Session::firstMonitor); }, 20000));
    // Each move in the log: none at the start, the second monitor, none again.
    QVERIFY(waitUntil(
        [this] { return m_board->log().count(QLatin1String("There is no second monitor")) == 2; },
        5000));
    QCOMPARE(m_board->log().count(QLatin1String("The board is on the second monitor")), 1);
}

// A pixel of the board's bars: their gradients are shades of grey.
bool isBarGrey(QRgb pixel)
{
    return qAbs(qRed(pixel) - qGreen(pixel)) <= 8 && qAbs(qGreen(pixel) - qBlue(pixel)) <= 8
        && qGreen(pixel) >= 0x60 && qGreen(pixel) <= 0xb0;
}

bool allBlack(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) != 0)
                return false;
    return true;
}

// A board open from 07:00 to 19:00, its clock moved by the suite: at 19:00 the screen goes dark
// (black over the panel, the X server's saver free to start at its timeout, the dark command run
// with its arguments; Xvfb has no DPMS, so nothing is asked to power down); at 07:00 it is lit
// again with the day loaded afresh, the saver held off again and the wake command run.
void TestX11Session::darkOutsideTheOpeningHours()
{
    QVERIFY(m_session->start(m_folder.path()));
    const DarkHoursSetUp setUp(m_folder.path());
    setUp.writeSettings(QStringLiteral("localhost:board"));
    const SessionClock clock(m_folder.path());
    QVERIFY(clock.set(todayAt(12, 0)));
    QVERIFY(startBoard(*m_board, clock.environment(m_session->environment())));
    QVERIFY(waitUntil([this] { return boardFullScreenOn(X11Session::firstMonitor); }, 10000));
    m_session->setScreenSaverTimeout(1);

    QVERIFY(clock.set(todayAt(18, 59, 58)));
    QVERIFY(m_board->waitForLog(QStringLiteral("The screen goes dark"), 10000));
    // Said once the board has gone dark: the log line may follow a moment later.
    QVERIFY(m_board->waitForLog(QStringLiteral("Nothing in this session powers the display down"),
                                5000));
    QVERIFY(waitUntil([this] { return m_session->screenSaverOn(); }, 5000));
    QVERIFY(waitUntil(
        [this] { return allBlack(m_session->screenshot().copy(X11Session::firstMonitor)); }, 5000));
    QVERIFY(waitUntil([&] { return !setUp.commandsRun().isEmpty(); }, 5000));
    QCOMPARE(setUp.commandsRun(), QStringList { QStringLiteral("off|two words") });

    // The next morning, as far as the hours go.
    QVERIFY(clock.set(todayAt(6, 59, 58)));
    QVERIFY(m_board->waitForLog(QStringLiteral("The screen is lit again with 12 jobs of the day"),
                                10000));
    QVERIFY(waitUntil([this] { return !m_session->screenSaverOn(); }, 5000));
    QVERIFY(waitUntil(
        [this] {
            return isBarGrey(
                m_session->screenshot().pixel(X11Session::firstMonitor.center().x(), 0));
        },
        5000));
    QVERIFY(!m_session->screenSaverOn());
    QVERIFY(waitUntil([&] { return setUp.commandsRun().size() == 2; }, 5000));
    QCOMPARE(setUp.commandsRun().last(), QStringLiteral("on"));
}

QTEST_GUILESS_MAIN(TestX11Session)
#include "tst_x11session.moc"
