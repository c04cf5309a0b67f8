#include "app/tavixapplication.h"
#include "loglines.h"
#include "modalwatcher.h"
#include "platform/queuedhandover.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <stdexcept>

namespace {

// Short, so that the suite need not wait the board's minute.
constexpr std::chrono::milliseconds boxTimeout(300);

void throwLater(int msec, const char *what)
{
    QTimer::singleShot(msec, [what] { throw std::runtime_error(what); });
}

} // namespace

// The general handler on an unattended board: an exception that escapes an event handler is
// logged and shown in an error box that nobody has to answer, and the program goes on.
class TestTavixApplication : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void escapedErrorBoxClosesItself();
    void errorsWhileTheBoxIsOpenAreOnlyLogged();
    void errorOnAnotherThreadIsOnlyLogged();

private:
    // Nobody answers the boxes. A box still open after a few seconds has not closed itself: it
    // is closed here, so that the suite fails instead of waiting for ever.
    std::unique_ptr<ModalWatcher> m_watcher;
    QTimer m_rescue;
    bool m_rescued = false;
};

void TestTavixApplication::init()
{
    m_watcher = std::make_unique<ModalWatcher>();
    m_watcher->setAnswer([](QWidget *) {});
    m_rescued = false;
    m_rescue.setSingleShot(true);
    m_rescue.callOnTimeout(this, [this] {
        while (QWidget *modal = QApplication::activeModalWidget()) {
            m_rescued = true;
            modal->close();
        }
    });
    m_rescue.start(10000);
}

void TestTavixApplication::cleanup()
{
    m_rescue.stop();
    m_watcher.reset();
}

void TestTavixApplication::escapedErrorBoxClosesItself()
{
    bool later = false;
    QElapsedTimer elapsed;
    elapsed.start();
    throwLater(0, "Nešto nije u redu");
    QTimer::singleShot(50, [&later] { later = true; });
    QTest::ignoreMessage(QtWarningMsg, "An error reached the general handler: Nešto nije u redu");
    QTRY_VERIFY(later);
    QVERIFY(!m_rescued);
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(elapsed.elapsed() >= boxTimeout.count());
    QCOMPARE(m_watcher->seen().size(), 1);
    const ModalWatcher::Seen box = m_watcher->seen().first();
    QCOMPARE(box.title, QStringLiteral("Error"));
    QCOMPARE(box.text, QStringLiteral("Nešto nije u redu"));
    QCOMPARE(box.icon, int(QMessageBox::Critical));
    QCOMPARE(box.buttons, QStringList { QStringLiteral("OK") });
}

// Two errors in a row, the second from the first one's box: one box, both errors in the log.
// After it has gone, the next error has its box again.
void TestTavixApplication::errorsWhileTheBoxIsOpenAreOnlyLogged()
{
    throwLater(0, "Prva greška");
    throwLater(0, "Druga greška");
    QTest::ignoreMessage(QtWarningMsg, "An error reached the general handler: Prva greška");
    QTest::ignoreMessage(QtWarningMsg, "An error reached the general handler: Druga greška");
    QTest::ignoreMessage(QtWarningMsg, "Error box not shown, another one is open: Druga greška");
    QTRY_COMPARE(m_watcher->seen().size(), 1);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(m_watcher->seen().first().text, QStringLiteral("Prva greška"));

    throwLater(0, "Treća greška");
    QTest::ignoreMessage(QtWarningMsg, "An error reached the general handler: Treća greška");
    QTRY_COMPARE(m_watcher->seen().size(), 2);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(m_watcher->seen().last().text, QStringLiteral("Treća greška"));
    QVERIFY(!m_rescued);
}

// The handler runs for the events of every thread, and boxes belong to the GUI thread: an error
// that escapes an event handler on the database thread is logged, and no box comes. The GUI
// thread's next error has its box as before.
void TestTavixApplication::errorOnAnotherThreadIsOnlyLogged()
{
    {
        // Made before the thread starts, which then sees it.
        const LogLines log;
        std::atomic<bool> handled = false;
        QThread database;
        database.setObjectName(QStringLiteral("database"));
        QObject onDatabaseThread;
        onDatabaseThread.moveToThread(&database);
        database.start();
        {
            const QueuedHandOver::Sending sending;
            QMetaObject::invokeMethod(
                &onDatabaseThread,
                [] {
                    QueuedHandOver::received();
                    throw std::runtime_error("Greška na drugoj niti");
                },
                Qt::QueuedConnection);
            // Events of one thread come in order: once this one has run, the error has been
            // handled.
            QMetaObject::invokeMethod(
                &onDatabaseThread,
                [&handled] {
                    QueuedHandOver::received();
                    handled = true;
                },
                Qt::QueuedConnection);
        }
        QTRY_VERIFY(handled);
        QCOMPARE(log.containing(QStringLiteral("general handler")),
                 QStringList { QStringLiteral("An error reached the general handler on the thread "
                                              "\"database\": Greška na drugoj niti") });
        QTest::qWait(100);
        QVERIFY(m_watcher->seen().isEmpty());
        database.quit();
        database.wait();
    }

    throwLater(0, "Greška na glavnoj niti");
    QTest::ignoreMessage(QtWarningMsg,
                         "An error reached the general handler: Greška na glavnoj niti");
    QTRY_COMPARE(m_watcher->seen().size(), 1);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY(!m_rescued);
}

int main(int argc, char *argv[])
{
    TavixApplication app(argc, argv, boxTimeout);
    TestTavixApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tavixapplication.moc"
