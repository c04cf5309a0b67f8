#include "sessionprocess.h"
#include "sessionsite.h"
#include "swaysession.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

// The board on a Wayland desktop (sway), natively and through XWayland: full screen on its
// output with no title bar, the compositor kept from going idle, a second output followed as it
// comes and goes, the options dialog above the board, and the screen dark outside the opening
// hours.
class TestWaylandSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void fullScreenOnItsOutputAndAwake_data();
    void fullScreenOnItsOutputAndAwake();
    void followsASecondOutput();
    void optionsDialogAboveTheBoard();
    void darkOutsideTheOpeningHours_data();
    void darkOutsideTheOpeningHours();

private:
    // The board's main view, and the views of its dialogs.
    QJsonObject boardView() const;
    QJsonArray dialogViews() const;
    bool boardFullScreenOn(const QString &output) const;

    QTemporaryDir m_folder;
    std::optional<SessionSite> m_site;
    std::unique_ptr<SwaySession> m_session;
    std::unique_ptr<SessionProcess> m_board;
};

void TestWaylandSession::initTestCase()
{
    QVERIFY(m_folder.isValid());
    m_site.emplace(m_folder.path());
}

void TestWaylandSession::cleanupTestCase()
{
    m_site.reset();
}

void TestWaylandSession::init()
{
    m_session = std::make_unique<SwaySession>();
    // The dark screen's test reads what sway received from the board.
    QVERIFY(
        m_session->start(QByteArray(QTest::currentTestFunction()) == "darkOutsideTheOpeningHours"));
    m_board = std::make_unique<SessionProcess>();
    SessionSite::writeSettings(false);
}

void TestWaylandSession::cleanup()
{
    m_board.reset();
    m_session.reset();
}

QJsonObject TestWaylandSession::boardView() const
{
    for (const QJsonValue view : m_session->viewsOf(m_board->process().processId()))
        if (view.toObject().value(QStringLiteral("type")) == QLatin1String("con"))
            return view.toObject();
    return {};
}

QJsonArray TestWaylandSession::dialogViews() const
{
    QJsonArray dialogs;
    for (const QJsonValue view : m_session->viewsOf(m_board->process().processId()))
        if (view.toObject().value(QStringLiteral("type")) == QLatin1String("floating_con"))
            dialogs.append(view);
    return dialogs;
}

// An image of the same size, all black.
QImage blackLike(const QImage &image)
{
    QImage black(image.size(), image.format());
    black.fill(Qt::black);
    return black;
}

QRect rectOf(const QJsonObject &view)
{
    const QJsonObject rect = view.value(QStringLiteral("rect")).toObject();
    return { rect.value(QStringLiteral("x")).toInt(), rect.value(QStringLiteral("y")).toInt(),
             rect.value(QStringLiteral("width")).toInt(),
             rect.value(QStringLiteral("height")).toInt() };
}

// Full screen, visible, over the whole output: no title bar, no border, nothing beside it.
bool TestWaylandSession::boardFullScreenOn(const QString &output) const
{
    const QJsonObject view = boardView();
    return view.value(QStringLiteral("output")) == output
        && view.value(QStringLiteral("fullscreen_mode")).toInt() == 1
        && view.value(QStringLiteral("visible")).toBool()
        && rectOf(view) == m_session->outputRect(output);
}

// A pixel of the board's bars: their gradients are shades of grey; the compositor's title bar and
// its background are not.
bool isBarGrey(QRgb pixel)
{
    return qAbs(qRed(pixel) - qGreen(pixel)) <= 8 && qAbs(qGreen(pixel) - qBlue(pixel)) <= 8
        && qGreen(pixel) >= 0x60 && qGreen(pixel) <= 0xb0;
}

void TestWaylandSession::fullScreenOnItsOutputAndAwake_data()
{
    QTest::addColumn<bool>("native");
    QTest::addColumn<bool>("inhibitsIdle");

    QTest::newRow("Wayland") << true << true;
    // An X11 client cannot reach the compositor's idle inhibitor, and XWayland offers no
    // screen-saver suspend: the board says so in its log, and how to run it natively.
    QTest::newRow("XWayland") << false << false;
}

void TestWaylandSession::fullScreenOnItsOutputAndAwake()
{
    QFETCH(bool, native);
    QFETCH(bool, inhibitsIdle);

    QVERIFY(startBoard(
        *m_board, native ? m_session->waylandEnvironment() : m_session->xwaylandEnvironment()));
    const QString output = m_session->outputNames().value(0);
    QVERIFY(waitUntil([&] { return boardFullScreenOn(output); }, 20000));
    const QJsonObject view = boardView();
    QCOMPARE(view.value(QStringLiteral("shell")).toString(),
             native ? QStringLiteral("xdg_shell") : QStringLiteral("xwayland"));
    QCOMPARE(view.value(QStringLiteral("inhibit_idle")).toBool(), inhibitsIdle);
    if (!inhibitsIdle)
        QVERIFY(m_board->log().contains(
            QLatin1String("Nothing in this session keeps the screen awake")));

    // The board's own bars run along every edge of the output.
    QImage shot;
    QVERIFY(waitUntil(
        [&] {
            shot = m_session->screenshot(output);
            return !shot.isNull() && isBarGrey(shot.pixel(shot.width() / 2, 0));
        },
        10000));
    QCOMPARE(shot.size(), m_session->outputRect(output).size());
    const int middleY = shot.height() / 2;
    for (const QPoint edge :
         { QPoint(shot.width() / 2, 0), QPoint(shot.width() / 2, shot.height() - 1),
           QPoint(0, middleY), QPoint(shot.width() - 1, middleY) })
        QVERIFY2(isBarGrey(shot.pixel(edge)),
                 qPrintable(QStringLiteral("at (%1, %2): #%3")
                                .arg(edge.x())
                                .arg(edge.y())
                                .arg(shot.pixel(edge), 8, 16)));
}

void TestWaylandSession::followsASecondOutput()
{
    SessionSite::writeSettings(true);
    QVERIFY(startBoard(*m_board, m_session->waylandEnvironment()));
    const QString first = m_session->outputNames().value(0);
    QVERIFY(waitUntil([&] { return boardFullScreenOn(first); }, 20000));

    const QString second = m_session->addOutput();
    QVERIFY(!second.isEmpty());
    QVERIFY(waitUntil([&] { return boardFullScreenOn(second); }, 20000));
    QVERIFY(boardView().value(QStringLiteral("inhibit_idle")).toBool());

    // The compositor moves what was on the output that went to another one, behind what that
    // one shows: the board comes back into view, and keeps the screen awake there.
    QVERIFY(m_session->removeOutput(second));
    QVERIFY(waitUntil([&] { return boardFullScreenOn(first); }, 20000));
    QVERIFY(waitUntil([&] { return boardView().value(QStringLiteral("inhibit_idle")).toBool(); },
                      5000));
}

// The dialog comes up above the full-screen board. Sway hands the keyboard to it once the
// pointer is over it or it is clicked; a session without a pointer asks sway for that.
void TestWaylandSession::optionsDialogAboveTheBoard()
{
    QVERIFY(startBoard(*m_board, m_session->waylandEnvironment()));
    const QString output = m_session->outputNames().value(0);
    QVERIFY(waitUntil([&] { return boardFullScreenOn(output); }, 20000));
    // The keyboard's menu key opens the board's context menu; its first item is "Opcije". The
    // pauses let Qt take the keyboard that wtype adds to the session.
    QVERIFY(
        m_session->type({ QStringLiteral("-s"), QStringLiteral("800"), QStringLiteral("-k"),
                          QStringLiteral("Menu"), QStringLiteral("-s"), QStringLiteral("500"),
                          QStringLiteral("-k"), QStringLiteral("Down"), QStringLiteral("-k"),
                          QStringLiteral("Return"), QStringLiteral("-s"), QStringLiteral("300") }));
    QVERIFY(waitUntil([&] { return dialogViews().size() == 1; }, 20000));
    const QJsonObject dialog = dialogViews().first().toObject();
    QVERIFY(dialog.value(QStringLiteral("visible")).toBool());
    QVERIFY(boardFullScreenOn(output));

    QVERIFY(m_session->message({ QStringLiteral("[app_id=tavix floating] focus") }).isArray());
    QImage before = m_session->screenshot(output).copy(rectOf(dialog));
    QVERIFY(m_session->type({ QStringLiteral("-s"), QStringLiteral("800"), QStringLiteral("-M"),
                              QStringLiteral("ctrl"), QStringLiteral("-k"), QStringLiteral("Tab"),
                              QStringLiteral("-m"), QStringLiteral("ctrl"), QStringLiteral("-s"),
                              QStringLiteral("300") }));
    QVERIFY2(waitUntil([&] { return m_session->screenshot(output).copy(rectOf(dialog)) != before; },
                       5000),
             "Ctrl+Tab did not turn the dialog's page");
}

void TestWaylandSession::darkOutsideTheOpeningHours_data()
{
    QTest::addColumn<bool>("native");

    // Natively the board holds an idle inhibitor while lit and asks sway to power its output
    // down while dark; through XWayland it can do neither, and the black board is left to the
    // compositor's idle settings.
    QTest::newRow("Wayland") << true;
    QTest::newRow("XWayland") << false;
}

// A board open from 07:00 to 19:00, its clock moved by the suite: at 19:00 the screen goes dark
// (black, the idle inhibitor gone, the output's power-down asked of sway where the board runs
// natively, the dark command run with its arguments); at 07:00 it is lit again with the day
// loaded afresh. Sway's nested outputs cannot be powered down, so what sway received is read from
// its protocol trace, not from the output.
void TestWaylandSession::darkOutsideTheOpeningHours()
{
    QFETCH(bool, native);

    const DarkHoursSetUp setUp(m_folder.path());
    setUp.writeSettings(QStringLiteral("localhost:board"));
    const SessionClock clock(m_folder.path());
    QVERIFY(clock.set(todayAt(12, 0)));
    QVERIFY(startBoard(*m_board,
                       clock.environment(native ? m_session->waylandEnvironment()
                                                : m_session->xwaylandEnvironment())));
    const QString output = m_session->outputNames().value(0);
    QVERIFY(waitUntil([&] { return boardFullScreenOn(output); }, 10000));
    const auto inhibitsIdle
        = [this] { return boardView().value(QStringLiteral("inhibit_idle")).toBool(); };
    QCOMPARE(inhibitsIdle(), native);
    const QRegularExpression powerOff(
        QStringLiteral("zwlr_output_power_v1@\\d+\\.set_mode\\(0\\)"));
    const QRegularExpression powerOn(QStringLiteral("zwlr_output_power_v1@\\d+\\.set_mode\\(1\\)"));

    QVERIFY(clock.set(todayAt(18, 59, 58)));
    QVERIFY(m_board->waitForLog(QStringLiteral("The screen goes dark"), 10000));
    QVERIFY(waitUntil([&] { return !inhibitsIdle(); }, 5000));
    QVERIFY(waitUntil(
        [&] {
            const QImage shot = m_session->screenshot(output);
            return !shot.isNull() && shot == blackLike(shot);
        },
        5000));
    const QString mechanism = native
        ? QStringLiteral("Asked the compositor to power the output %1 off").arg(output)
        : QStringLiteral("Nothing in this session powers the display down");
    QVERIFY(m_board->waitForLog(mechanism, 5000));
    if (native)
        QVERIFY(waitUntil([&] { return m_session->protocolTrace().contains(powerOff); }, 5000));
    else
        QVERIFY(!m_session->protocolTrace().contains(QLatin1String("zwlr_output_power_v1")));
    QVERIFY(waitUntil([&] { return !setUp.commandsRun().isEmpty(); }, 5000));
    QCOMPARE(setUp.commandsRun(), QStringList { QStringLiteral("off|two words") });

    // The next morning, as far as the hours go.
    QVERIFY(clock.set(todayAt(6, 59, 58)));
    QVERIFY(m_board->waitForLog(QStringLiteral("The screen is lit again with 12 jobs of the day"),
                                10000));
    QVERIFY(waitUntil([&] { return inhibitsIdle() == native; }, 5000));
    if (native)
        QVERIFY(waitUntil([&] { return m_session->protocolTrace().contains(powerOn); }, 5000));
    QVERIFY(waitUntil(
        [&] {
            const QImage shot = m_session->screenshot(output);
            return !shot.isNull() && isBarGrey(shot.pixel(shot.width() / 2, 0));
        },
        5000));
    QVERIFY(waitUntil([&] { return setUp.commandsRun().size() == 2; }, 5000));
    QCOMPARE(setUp.commandsRun().last(), QStringLiteral("on"));
}

QTEST_GUILESS_MAIN(TestWaylandSession)
#include "tst_waylandsession.moc"
