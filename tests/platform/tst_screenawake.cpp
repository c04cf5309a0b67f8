#include "platform/screenawake.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <memory>

// Outside an anonymous namespace: the suite holds the services.
// What a desktop's service was asked: the inhibits it gave (by cookie) and the ones given back.
struct InhibitLog
{
    QStringList requests;
    QList<uint> given;
    QList<uint> released;
};

// The freedesktop.org screen saver as KDE Plasma and Xfce offer it.
class ScreenSaverService : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    InhibitLog log;

public Q_SLOTS:
    uint Inhibit(const QString &application, const QString &reason)
    {
        log.requests.append(application + QLatin1Char('|') + reason);
        log.given.append(100 + uint(log.given.size()));
        return log.given.last();
    }
    void UnInhibit(uint cookie) { log.released.append(cookie); }
};

// GNOME's session manager.
class SessionManagerService : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.SessionManager")

public:
    InhibitLog log;

public Q_SLOTS:
    uint Inhibit(const QString &application, uint toplevel, const QString &reason, uint flags)
    {
        log.requests.append(
            QStringLiteral("%1|%2|%3|%4").arg(application).arg(toplevel).arg(reason).arg(flags));
        log.given.append(200 + uint(log.given.size()));
        return log.given.last();
    }
    void Uninhibit(uint cookie) { log.released.append(cookie); }
};

// The desktops' idle inhibit over D-Bus, against a session bus of the test's own with services
// that stand for the desktops'. (The X server's and the compositor's parts are tested with the
// program on real desktops.)
class TestScreenAwake : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void takesAndGivesBackWhatTheDesktopOffers_data();
    void takesAndGivesBackWhatTheDesktopOffers();
    void givenBackWhenReleasedBeforeTheAnswer();
    void givenBackWhenTheHoldEnds();

private:
    // Offers the services on a connection of their own, as a desktop's processes do.
    void offer(bool screenSaver, bool sessionManager);

    QProcess m_bus;
    QString m_address;
    QWindow m_window;
    std::unique_ptr<ScreenSaverService> m_screenSaver;
    std::unique_ptr<SessionManagerService> m_sessionManager;
    int m_desktop = 0;
};

void TestScreenAwake::initTestCase()
{
    m_bus.start(QStringLiteral("dbus-daemon"),
                { QStringLiteral("--session"), QStringLiteral("--nofork"),
                  QStringLiteral("--print-address=1") });
    QVERIFY(m_bus.waitForStarted());
    QVERIFY(m_bus.waitForReadyRead(10000));
    m_address = QString::fromLatin1(m_bus.readLine().trimmed());
    QVERIFY(!m_address.isEmpty());
    // Read when the program first asks for its session bus, which is after this.
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toLatin1());
    QVERIFY(QDBusConnection::sessionBus().isConnected());
}

void TestScreenAwake::cleanupTestCase()
{
    m_bus.terminate();
    m_bus.waitForFinished();
}

void TestScreenAwake::init()
{
    m_screenSaver = std::make_unique<ScreenSaverService>();
    m_sessionManager = std::make_unique<SessionManagerService>();
}

void TestScreenAwake::cleanup()
{
    QDBusConnection::disconnectFromBus(QStringLiteral("desktop%1").arg(m_desktop));
    m_screenSaver.reset();
    m_sessionManager.reset();
}

void TestScreenAwake::offer(bool screenSaver, bool sessionManager)
{
    QDBusConnection desktop
        = QDBusConnection::connectToBus(m_address, QStringLiteral("desktop%1").arg(++m_desktop));
    QVERIFY(desktop.isConnected());
    if (screenSaver) {
        QVERIFY(desktop.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"),
                                       m_screenSaver.get(), QDBusConnection::ExportAllSlots));
        QVERIFY(desktop.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
    }
    if (sessionManager) {
        QVERIFY(desktop.registerObject(QStringLiteral("/org/gnome/SessionManager"),
                                       m_sessionManager.get(), QDBusConnection::ExportAllSlots));
        QVERIFY(desktop.registerService(QStringLiteral("org.gnome.SessionManager")));
    }
}

void TestScreenAwake::takesAndGivesBackWhatTheDesktopOffers_data()
{
    QTest::addColumn<bool>("screenSaver");
    QTest::addColumn<bool>("sessionManager");
    QTest::addColumn<QStringList>("offered");

    const QString freedesktop = QStringLiteral("D-Bus org.freedesktop.ScreenSaver");
    const QString gnome = QStringLiteral("D-Bus org.gnome.SessionManager");
    QTest::newRow("KDE Plasma, Xfce") << true << false << QStringList { freedesktop };
    QTest::newRow("GNOME") << false << true << QStringList { gnome };
    QTest::newRow("both") << true << true << QStringList { freedesktop, gnome };
    QTest::newRow("neither") << false << false << QStringList();
}

void TestScreenAwake::takesAndGivesBackWhatTheDesktopOffers()
{
    QFETCH(bool, screenSaver);
    QFETCH(bool, sessionManager);
    QFETCH(QStringList, offered);
    offer(screenSaver, sessionManager);

    ScreenAwake awake;
    QSignalSpy known(&awake, &ScreenAwake::meansKnown);
    if (offered.isEmpty())
        QTest::ignoreMessage(QtWarningMsg,
                             "Nothing in this session keeps the screen awake: its "
                             "screen saver and power settings decide when it blanks");
    awake.hold(m_window);
    QVERIFY(awake.isHeld());
    QVERIFY(known.wait(5000));
    QCOMPARE(known.first().first().toStringList(), offered);

    const QString application = QCoreApplication::applicationName();
    const QList<InhibitLog *> logs { &m_screenSaver->log, &m_sessionManager->log };
    QCOMPARE(m_screenSaver->log.requests.size(), screenSaver ? 1 : 0);
    QCOMPARE(m_sessionManager->log.requests.size(), sessionManager ? 1 : 0);
    if (screenSaver)
        QVERIFY(m_screenSaver->log.requests.first().startsWith(application + QLatin1Char('|')));
    // The idle flag alone: no window to name, and suspending stays the machine's own business.
    if (sessionManager) {
        QVERIFY(
            m_sessionManager->log.requests.first().startsWith(application + QLatin1String("|0|")));
        QVERIFY(m_sessionManager->log.requests.first().endsWith(QLatin1String("|8")));
    }

    awake.release();
    QVERIFY(!awake.isHeld());
    for (const InhibitLog *log : logs)
        QTRY_COMPARE(log->released, log->given);

    // Held again (the screen woke in the morning): taken again, said in the log only once.
    awake.hold(m_window);
    QTRY_COMPARE(m_screenSaver->log.given.size(), screenSaver ? 2 : 0);
    QTRY_COMPARE(m_sessionManager->log.given.size(), sessionManager ? 2 : 0);
    QTest::qWait(100);
    QCOMPARE(known.size(), 1);
}

// Let go before the desktop answered: the inhibit it then gives goes back at once.
void TestScreenAwake::givenBackWhenReleasedBeforeTheAnswer()
{
    offer(true, true);
    ScreenAwake awake;
    QSignalSpy known(&awake, &ScreenAwake::meansKnown);
    awake.hold(m_window);
    awake.release();
    QVERIFY(known.wait(5000));
    QCOMPARE(m_screenSaver->log.given.size(), 1);
    QTRY_COMPARE(m_screenSaver->log.released, m_screenSaver->log.given);
    QTRY_COMPARE(m_sessionManager->log.released, m_sessionManager->log.given);
}

void TestScreenAwake::givenBackWhenTheHoldEnds()
{
    offer(true, false);
    {
        ScreenAwake awake;
        QSignalSpy known(&awake, &ScreenAwake::meansKnown);
        awake.hold(m_window);
        QVERIFY(known.wait(5000));
    }
    QCOMPARE(m_screenSaver->log.given.size(), 1);
    QTRY_COMPARE(m_screenSaver->log.released, m_screenSaver->log.given);
}

QTEST_MAIN(TestScreenAwake)
#include "tst_screenawake.moc"
