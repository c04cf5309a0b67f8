#include "platform/boardsettings.h"
#include "platform/regfilestore.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// An unattended board leaves a trace of every save of its settings, and of a save that failed.
class TestSettingsLog : public QObject
{
    Q_OBJECT

private slots:
    void writtenSettingsAreLogged();
    void failedWriteIsLoggedAndStillRaised();
};

void TestSettingsLog::writtenSettingsAreLogged()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    RegFileStore store(folder.filePath(QStringLiteral("Tavix.reg")));
    QTest::ignoreMessage(QtInfoMsg, "settings written");
    saveSettings(store, defaultSettings(96));
    QVERIFY(store.keyExists());
}

void TestSettingsLog::failedWriteIsLoggedAndStillRaised()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // A file where the settings folder should be: the folder cannot be made.
    QFile blocker(folder.filePath(QStringLiteral("QUBEN Computers")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    RegFileStore store(folder.filePath(QStringLiteral("QUBEN Computers/Tavix.reg")));
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral(
                             "^settings not written: Cannot create the folder .*QUBEN Computers")));
    QVERIFY_THROWS_EXCEPTION(SettingsError, saveSettings(store, defaultSettings(96)));
}

QTEST_GUILESS_MAIN(TestSettingsLog)
#include "tst_settingslog.moc"
