#include "app/windowplacement.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

// Runs on Qt's offscreen platform configured with two or three monitors side by side
// (TAVIX_TEST_SCREENS, default 3), the way the board's placement meets a reception desk with
// several screens.
class TestPlacement : public QObject
{
    Q_OBJECT

private slots:
    void monitorsAreThere();
    void secondMonitorTakesIndexOneInTheNormalState();
    void firstMonitorMaximised();
};

int screenCount()
{
    return qEnvironmentVariableIntValue("TAVIX_TEST_SCREENS") == 2 ? 2 : 3;
}

void TestPlacement::monitorsAreThere()
{
    QCOMPARE(QGuiApplication::screens().size(), screenCount());
}

void TestPlacement::secondMonitorTakesIndexOneInTheNormalState()
{
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setGeometry(228, 188, 973, 643);
    QVERIFY(placeOnMonitor(window, true));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.geometry(), QRect(1280, 0, 1920, 1080));
    QVERIFY(!window.windowState().testFlag(Qt::WindowMaximized));
}

void TestPlacement::firstMonitorMaximised()
{
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setGeometry(228, 188, 973, 643);
    QVERIFY(placeOnMonitor(window, false));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.geometry(), QRect(0, 0, 1280, 1024));
    QVERIFY(window.windowState().testFlag(Qt::WindowMaximized));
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
