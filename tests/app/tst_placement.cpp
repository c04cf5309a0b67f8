#include "app/screenfollower.h"
#include "app/windowplacement.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QWindow>

// Runs on Qt's offscreen platform configured with two or three monitors side by side
// (TAVIX_TEST_SCREENS, default 3), the way the board's placement meets a reception desk with
// several screens.
class TestPlacement : public QObject
{
    Q_OBJECT

private slots:
    void monitorsAreThere();
    void chosenMonitor_data();
    void chosenMonitor();
    void fullScreenOnTheChosenMonitor_data();
    void fullScreenOnTheChosenMonitor();
    void followsMonitorsAsTheyComeAndGo_data();
    void followsMonitorsAsTheyComeAndGo();
};

int screenCount()
{
    return qEnvironmentVariableIntValue("TAVIX_TEST_SCREENS") == 2 ? 2 : 3;
}

void TestPlacement::monitorsAreThere()
{
    QCOMPARE(QGuiApplication::screens().size(), screenCount());
}

// Whether the window covers the whole screen, full screen, in Qt's state and in the window
// system's: a window the window system still holds in another state keeps room for panels.
bool fullScreenOn(const QWidget &window, const QScreen *screen)
{
    return window.geometry() == screen->geometry() && window.screen() == screen
        && window.windowState() == Qt::WindowFullScreen
        && window.windowHandle()->windowStates() == Qt::WindowFullScreen;
}

void TestPlacement::chosenMonitor_data()
{
    QTest::addColumn<bool>("secondChosen");
    QTest::addColumn<int>("monitors");
    QTest::addColumn<int>("chosen");

    QTest::newRow("first chosen, one monitor") << false << 1 << 0;
    QTest::newRow("first chosen, two monitors") << false << 2 << 0;
    QTest::newRow("second chosen, one monitor") << true << 1 << 0;
    QTest::newRow("second chosen, two monitors") << true << 2 << 1;
    if (screenCount() == 3)
        QTest::newRow("second chosen, three monitors") << true << 3 << 1;
}

void TestPlacement::chosenMonitor()
{
    QFETCH(bool, secondChosen);
    QFETCH(int, monitors);
    QFETCH(int, chosen);

    const QList<QScreen *> all = monitorScreens();
    QCOMPARE(::chosenMonitor(secondChosen, all.mid(0, monitors)), all.at(chosen));
}

void TestPlacement::fullScreenOnTheChosenMonitor_data()
{
    QTest::addColumn<bool>("secondChosen");
    QTest::addColumn<QRect>("bounds");

    QTest::newRow("first") << false << QRect(0, 0, 1280, 1024);
    QTest::newRow("second") << true << QRect(1280, 0, 1920, 1080);
}

// From the state the window starts in, and from a maximised one.
void TestPlacement::fullScreenOnTheChosenMonitor()
{
    QFETCH(bool, secondChosen);
    QFETCH(QRect, bounds);

    for (const Qt::WindowState before : { Qt::WindowNoState, Qt::WindowMaximized }) {
        QWidget window(nullptr, Qt::FramelessWindowHint);
        window.setGeometry(228, 188, 973, 643);
        window.setWindowState(before);
        ScreenFollower follower(window);
        follower.follow(secondChosen);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.geometry(), bounds);
        QVERIFY(fullScreenOn(window, QGuiApplication::screens().at(secondChosen ? 1 : 0)));
    }
}

void TestPlacement::followsMonitorsAsTheyComeAndGo_data()
{
    QTest::addColumn<bool>("secondChosen");
    QTest::addColumn<int>("monitorsBefore");
    QTest::addColumn<int>("monitorsAfter");
    QTest::addColumn<bool>("onSecondBefore");
    QTest::addColumn<bool>("onSecondAfter");
    QTest::addColumn<QString>("logged");

    const QString toSecond
        = QStringLiteral("The board is on the second monitor, 2 monitors in all");
    const QString toFirst = QStringLiteral("There is no second monitor: the board is on the "
                                           "first one until a second one comes");
    QTest::newRow("second chosen, the TV comes on") << true << 1 << 2 << false << true << toSecond;
    QTest::newRow("second chosen, the TV goes off") << true << 2 << 1 << true << false << toFirst;
    QTest::newRow("first chosen, the TV comes on")
        << false << 1 << 2 << false << false << QString();
    QTest::newRow("first chosen, the TV goes off")
        << false << 2 << 1 << false << false << QString();
    if (screenCount() == 3) {
        QTest::newRow("second chosen, a third comes")
            << true << 2 << 3 << true << true << QString();
        QTest::newRow("second chosen, the third goes")
            << true << 3 << 2 << true << true << QString();
    }
}

// Qt's offscreen platform cannot add or remove a monitor while the program runs, short of its
// private interface: the monitors the follower sees are a list the test changes, out of the
// platform's real ones, and the application's own signals tell the follower, as the platform
// would.
void TestPlacement::followsMonitorsAsTheyComeAndGo()
{
    QFETCH(bool, secondChosen);
    QFETCH(int, monitorsBefore);
    QFETCH(int, monitorsAfter);
    QFETCH(bool, onSecondBefore);
    QFETCH(bool, onSecondAfter);
    QFETCH(QString, logged);

    const QList<QScreen *> all = monitorScreens();
    QList<QScreen *> monitors = all.mid(0, monitorsBefore);
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setGeometry(228, 188, 973, 643);
    ScreenFollower follower(window, [&monitors] { return monitors; });
    follower.follow(secondChosen);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(fullScreenOn(window, all[onSecondBefore ? 1 : 0]));

    monitors = all.mid(0, monitorsAfter);
    if (!logged.isEmpty())
        QTest::ignoreMessage(QtInfoMsg, qPrintable(logged));
    QScreen *changed = QGuiApplication::screens().at(qMax(monitorsBefore, monitorsAfter) - 1);
    if (monitorsAfter > monitorsBefore)
        emit qGuiApp->screenAdded(changed);
    else
        emit qGuiApp->screenRemoved(changed);
    // The follower hears of it once the event loop runs.
    QCoreApplication::processEvents();
    QTRY_VERIFY(fullScreenOn(window, all[onSecondAfter ? 1 : 0]));
}

int main(int argc, char *argv[])
{
    QTemporaryDir folder;
    const QString config = folder.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(R"({ "screens": [
        { "name": "A", "x": 0, "y": 0, "width": 1280, "height": 1024, "logicalDpi": 96 },
        { "name": "B", "x": 1280, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96 })");
    if (screenCount() == 3)
        file.write(R"(,
        { "name": "C", "x": 3200, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96 })");
    file.write("] }");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    QApplication app(argc, argv);
    TestPlacement test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_placement.moc"
