#include "db/fberror.h"
#include "db/password.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class TestPassword : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void fileBesideTheSettings();
    void permissions_data();
    void permissions();
    void missingOrEmpty_data();
    void missingOrEmpty();
    void firstLineOnly();
    void developmentVariableFirst();

private:
    void writePasswordFile(const QByteArray &content, QFile::Permissions permissions);
    QString readingError();

    std::unique_ptr<QTemporaryDir> m_configHome;
};

static const QByteArray secret = QByteArrayLiteral("Zx81secretPw");

void TestPassword::init()
{
    m_configHome = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", m_configHome->path().toLocal8Bit());
    qunsetenv("ISC_PASSWORD");
}

void TestPassword::writePasswordFile(const QByteArray &content, QFile::Permissions permissions)
{
    QDir().mkpath(QFileInfo(passwordFilePath()).absolutePath());
    QFile file(passwordFilePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
    file.close();
    QVERIFY(file.setPermissions(permissions));
}

// The message of the error installationPassword() raises, or "" when it raises none.
QString TestPassword::readingError()
{
    try {
        installationPassword();
    } catch (const FbError &error) {
        return error.message();
    }
    return {};
}

void TestPassword::fileBesideTheSettings()
{
    QCOMPARE(passwordFilePath(),
             m_configHome->path() + QStringLiteral("/QUBEN Computers/Tavix.password"));
}

void TestPassword::permissions_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("0600") << 0600 << true;
    QTest::newRow("0400") << 0400 << true;
    QTest::newRow("0644") << 0644 << false;
    QTest::newRow("0640") << 0640 << false;
    QTest::newRow("0604") << 0604 << false;
    QTest::newRow("0620") << 0620 << false;
    QTest::newRow("0602") << 0602 << false;
}

// A Unix mode as Qt's permission flags, whose nibbles are the octal digits: owner (and user,
// the same person here), group, others.
static QFile::Permissions permissionsOf(int mode)
{
    const int owner = (mode >> 6) & 7;
    return QFile::Permissions::fromInt(owner << 12 | owner << 8 | ((mode >> 3) & 7) << 4
                                       | (mode & 7));
}

void TestPassword::permissions()
{
    QFETCH(int, mode);
    QFETCH(bool, accepted);
    writePasswordFile(secret + '\n', permissionsOf(mode));
    const QString error = readingError();
    if (accepted) {
        QCOMPARE(error, QString());
        QCOMPARE(installationPassword(), QString::fromLatin1(secret));
    } else {
        QVERIFY2(error.contains(QStringLiteral("may be used by other users")), qPrintable(error));
        QVERIFY(error.contains(QDir::toNativeSeparators(passwordFilePath())));
        QVERIFY(!error.contains(QString::fromLatin1(secret)));
    }
}

void TestPassword::missingOrEmpty_data()
{
    QTest::addColumn<bool>("create");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");

    QTest::newRow("missing") << false << QByteArray() << QStringLiteral("does not exist");
    QTest::newRow("empty") << true << QByteArray() << QStringLiteral("holds no password");
    QTest::newRow("empty first line")
        << true << QByteArray("\nsecond\n") << QStringLiteral("holds no password");
}

void TestPassword::missingOrEmpty()
{
    QFETCH(bool, create);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    if (create)
        writePasswordFile(content, QFile::ReadOwner | QFile::WriteOwner);
    const QString error = readingError();
    QVERIFY2(error.contains(message), qPrintable(error));
}

void TestPassword::firstLineOnly()
{
    writePasswordFile("line one\r\nline two\n", QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(installationPassword(), QStringLiteral("line one"));
}

void TestPassword::developmentVariableFirst()
{
    writePasswordFile(secret, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    qputenv("ISC_PASSWORD", "fromTheEnvironment");
    QCOMPARE(installationPassword(), QStringLiteral("fromTheEnvironment"));
    qputenv("ISC_PASSWORD", "");
    QVERIFY(readingError().contains(QStringLiteral("may be used by other users")));
}

QTEST_APPLESS_MAIN(TestPassword)
#include "tst_password.moc"
