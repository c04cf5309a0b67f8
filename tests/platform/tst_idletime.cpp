/*
 * Checks how long the user has been idle, in whole seconds. The arithmetic on two millisecond tick
 * counts is tested by itself, and then live tracking is started and must return to zero when a key
 * event passes through the application.
 */
#include "platform/idletime.h"

#include <QKeyEvent>
#include <QTest>
#include <QWidget>

class TestIdleTime : public QObject
{
    Q_OBJECT

private slots:
    void secondsBetweenTicks_data();
    void secondsBetweenTicks();
    void inputSeenByTheProgramCounts();
};

// In the row across the wrap, 0xFFFFFE0C is 500 ticks before the counter returns to zero, so with
// 500 after it the difference is 1000 ticks, or 1 second.
void TestIdleTime::secondsBetweenTicks_data()
{
    QTest::addColumn<quint32>("now");
    QTest::addColumn<quint32>("lastInput");
    QTest::addColumn<quint32>("seconds");
    QTest::newRow("just now") << 5000u << 5000u << 0u;
    QTest::newRow("partial seconds dropped") << 6999u << 5000u << 1u;
    QTest::newRow("a minute") << 65000u << 5000u << 60u;
    // The tick counter wraps after 49.7 days; the unsigned difference stays right across it.
    QTest::newRow("across the wrap") << 500u << 0xFFFFFE0Cu << 1u;
    QTest::newRow("longest") << 0xFFFFFFFFu << 0u << 4294967u;
}

void TestIdleTime::secondsBetweenTicks()
{
    QFETCH(quint32, now);
    QFETCH(quint32, lastInput);
    QFETCH(quint32, seconds);
    QCOMPARE(idleSecondsBetween(now, lastInput), seconds);
}

void TestIdleTime::inputSeenByTheProgramCounts()
{
    // On the offscreen platform only the program's own input counts.
    startIdleTracking();
    QWidget widget;
    // Longer than a second, because partial seconds are dropped and a shorter wait would still
    // read 0.
    QTest::qWait(1100);
    QVERIFY(IdleSeconds() >= 1);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    // Delivered before the call returns, so the idle time can be read at once.
    QApplication::sendEvent(&widget, &key);
    QCOMPARE(IdleSeconds(), 0u);
}

QTEST_MAIN(TestIdleTime)
#include "tst_idletime.moc"
