/*
 * Checks where the database password is read from, when its file is refused and how a new file is
 * written. Before each test a fresh temporary folder becomes the configuration home and the
 * ISC_PASSWORD variable is cleared, so the user's own settings play no part. Reading tests put
 * down a file with chosen content and mode and look at the password or the error message. Writing
 * tests also check the resulting mode and that the folder holds nothing extra, whether the save
 * succeeded or failed.
 */
#include "db/fberror.h"
#include "db/password.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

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
    void availability_data();
    void availability();
    void writtenPasswordReadsBack_data();
    void writtenPasswordReadsBack();
    void refusedPasswordIsNotWritten_data();
    void refusedPasswordIsNotWritten();
    void existingFileIsReplaced();
    void saveCutShortLeavesTheOldFile_data();
    void saveCutShortLeavesTheOldFile();

private:
    void putPasswordFile(const QByteArray &content, QFile::Permissions permissions);
    QString readingError();
    // What the password file's folder holds, hidden files included.
    QStringList folderEntries() const;
    // The message of the error writePasswordFile raises, or "" when it raises none.
    static QString writingError(const QString &password);

    // Replaced by init() before each test; QTemporaryDir removes the old folder with whatever the
    // previous test left in it.
    std::unique_ptr<QTemporaryDir> m_configHome;
};

// Tests search error messages for this text to show that the password is not given away, so it
// must be nothing a message or path contains by chance.
static const QByteArray secret = QByteArrayLiteral("Zx81secretPw");

void TestPassword::init()
{
    m_configHome = std::make_unique<QTemporaryDir>();
    // The password file's path follows this variable, so it has to be set before a test asks for
    // passwordFilePath().
    qputenv("XDG_CONFIG_HOME", m_configHome->path().toLocal8Bit());
    // The variable takes precedence over the file, so one inherited from the shell would hide what
    // the tests put in the file.
    qunsetenv("ISC_PASSWORD");
}

void TestPassword::putPasswordFile(const QByteArray &content, QFile::Permissions permissions)
{
    // The temporary folder starts out empty, so the file's own folder has to be made first.
    QDir().mkpath(QFileInfo(passwordFilePath()).absolutePath());
    QFile file(passwordFilePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
    file.close();
    // Set after writing and without regard to the umask, so the mode is exactly the one asked for,
    // and a read-only one such as 0400 does not hinder the writing.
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
    // From here on each mode gives group or others a single right. Being able to write is enough
    // for a refusal, as 0620 and 0602 show.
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
    // For 0640 the digits are 6, 4 and 0; the owner's digit fills two nibbles, which gives 0x6640.
    const int owner = (mode >> 6) & 7;
    return QFile::Permissions::fromInt(owner << 12 | owner << 8 | ((mode >> 3) & 7) << 4
                                       | (mode & 7));
}

void TestPassword::permissions()
{
    QFETCH(int, mode);
    QFETCH(bool, accepted);
    // The line feed is part of the file but not of the password, as the comparison below shows.
    putPasswordFile(secret + '\n', permissionsOf(mode));
    const QString error = readingError();
    if (accepted) {
        QCOMPARE(error, QString());
        QCOMPARE(installationPassword(), QString::fromLatin1(secret));
    } else {
        QVERIFY2(error.contains(QStringLiteral("may be used by other users")), qPrintable(error));
        // The message names the file, so that the user can find it, but must not quote its
        // content.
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
    // The second line is not tried in place of an empty first one.
    QTest::newRow("empty first line")
        << true << QByteArray("\nsecond\n") << QStringLiteral("holds no password");
}

void TestPassword::missingOrEmpty()
{
    QFETCH(bool, create);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    if (create)
        putPasswordFile(content, QFile::ReadOwner | QFile::WriteOwner);
    const QString error = readingError();
    QVERIFY2(error.contains(message), qPrintable(error));
}

void TestPassword::firstLineOnly()
{
    // Both characters of the Windows line end are dropped, while the blank inside the line stays.
    putPasswordFile("line one\r\nline two\n", QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(installationPassword(), QStringLiteral("line one"));
}

void TestPassword::developmentVariableFirst()
{
    // Others can read this file, so consulting it would raise an error. Getting the variable's
    // value shows that the file is passed over.
    putPasswordFile(secret, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    qputenv("ISC_PASSWORD", "fromTheEnvironment");
    QCOMPARE(installationPassword(), QStringLiteral("fromTheEnvironment"));
    // An empty variable counts as unset: the file is used again, and its refusal is the proof.
    qputenv("ISC_PASSWORD", "");
    QVERIFY(readingError().contains(QStringLiteral("may be used by other users")));
}

void TestPassword::availability_data()
{
    QTest::addColumn<bool>("create");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("development");
    QTest::addColumn<QString>("reason");

    // A missing file and one without a password share this reason; a file open to others has its
    // own, as a new one can take its place.
    const QString unavailable = QStringLiteral("Fajl sa lozinkom nije dostupan.");
    const QString openToOthers
        = QStringLiteral("Fajl sa lozinkom dostupan je i drugim korisnicima, pa se ne koristi. "
                         "Lozinka se može uneti ponovo i biće upisana u novi fajl, dostupan samo "
                         "vama.");
    // With no file to create, the mode 0 in this row is not used.
    QTest::newRow("missing") << false << QByteArray() << 0 << QByteArray() << unavailable;
    QTest::newRow("empty") << true << QByteArray() << 0600 << QByteArray() << unavailable;
    QTest::newRow("empty first line")
        << true << QByteArray("\nsecond\n") << 0600 << QByteArray() << unavailable;
    QTest::newRow("readable by its group")
        << true << secret << 0640 << QByteArray() << openToOthers;
    QTest::newRow("readable by others") << true << secret << 0604 << QByteArray() << openToOthers;
    QTest::newRow("owner's only") << true << secret << 0600 << QByteArray() << QString();
    QTest::newRow("development variable, no file")
        << false << QByteArray() << 0 << QByteArray("fromTheEnvironment") << QString();
    // The file alone would be refused, but with the variable set its mode does not matter.
    QTest::newRow("development variable, a file others can read")
        << true << secret << 0644 << QByteArray("fromTheEnvironment") << QString();
}

// What the staff are told when the board has no password to use: nothing, a missing one, or
// one it refuses and can replace.
void TestPassword::availability()
{
    QFETCH(bool, create);
    QFETCH(QByteArray, content);
    QFETCH(int, mode);
    QFETCH(QByteArray, development);
    QFETCH(QString, reason);
    if (create)
        putPasswordFile(content, permissionsOf(mode));
    // Set just for the rows that give a value; init() runs before each data row and clears it
    // again.
    if (!development.isEmpty())
        qputenv("ISC_PASSWORD", development);

    const PasswordAvailability availability = passwordAvailability();
    QCOMPARE(availability.reason, reason);
    // An empty reason and a usable password must go together, so callers may test either.
    QCOMPARE(availability.usable, reason.isEmpty());
    // It answers as the password's one reader finds it.
    QCOMPARE(readingError().isEmpty(), availability.usable);
}

QStringList TestPassword::folderEntries() const
{
    // Hidden entries are listed too, since a temporary file left over from a save may well have a
    // name starting with a dot.
    return QDir(QFileInfo(passwordFilePath()).absolutePath())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QString TestPassword::writingError(const QString &password)
{
    try {
        writePasswordFile(passwordFilePath(), password);
    } catch (const FbError &error) {
        return error.message();
    }
    return {};
}

static int modeOf(const QString &path)
{
    struct stat status;
    // No real mode is -1, so a file that cannot be examined fails the comparison in the caller.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    // The mask removes the file type bits, so that a plain file compares equal to 0600.
    return int(status.st_mode & 07777);
}

void TestPassword::writtenPasswordReadsBack_data()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("letters and digits") << QString::fromLatin1(secret);
    // Blanks at either end belong to the password; trimming on writing or reading would change it.
    QTest::newRow("blanks around and inside") << QStringLiteral("  dve reči  ");
    QTest::newRow("Central European letters") << QStringLiteral("Šifra-čćžšđ");
    // 4095 bytes is the longest password accepted; refusedPasswordIsNotWritten_data() has the
    // first one beyond it.
    QTest::newRow("longest") << QString(4095, QLatin1Char('x'));
    // The limit counts UTF-8 bytes: 4093 letters of one byte and one of two make 4095.
    QTest::newRow("longest, ending in a two-byte letter")
        << QString(4093, QLatin1Char('x')) + QStringLiteral("č");
}

// In a folder that does not exist yet, with a umask that would let everybody read a new file:
// the file is the owner's alone all the same, holds the password and nothing else, and nothing
// is left beside it.
void TestPassword::writtenPasswordReadsBack()
{
    QFETCH(QString, password);
    // Nothing has made the folder yet, so writePasswordFile() has to do it.
    QVERIFY(!QFileInfo::exists(QFileInfo(passwordFilePath()).absolutePath()));
    // With no bits masked out, the mode 0600 found below must come from writePasswordFile()
    // itself. The umask belongs to the whole process, so it has to be put back.
    const mode_t umask = ::umask(0);
    // A failed check returns from the test at once; the guard restores the umask on that path too.
    const auto restoreUmask = qScopeGuard([umask] { ::umask(umask); });
    writePasswordFile(passwordFilePath(), password);

    QCOMPARE(modeOf(passwordFilePath()), 0600);
    QFile file(passwordFilePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Compared with the raw bytes, as a line feed added at the end would go unnoticed when read
    // back.
    QCOMPARE(file.readAll(), password.toUtf8());
    QCOMPARE(readPasswordFile(passwordFilePath()), password);
    QCOMPARE(installationPassword(), password);
    QCOMPARE(folderEntries(), QStringList { QStringLiteral("Tavix.password") });
}

void TestPassword::refusedPasswordIsNotWritten_data()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("empty") << QString();
    // Reading stops at the first line, so this one would come back as "first".
    QTest::newRow("line feed") << QStringLiteral("first\nsecond");
    // A carriage return at the end of the line is dropped on reading, so this would come back as
    // "secret".
    QTest::newRow("carriage return") << QStringLiteral("secret\r");
    QTest::newRow("too long") << QString(4096, QLatin1Char('x'));
    // 4094 + 2 = 4096 bytes, one too many, although it is just 4095 characters.
    QTest::newRow("too long by a two-byte letter")
        << QString(4094, QLatin1Char('x')) + QStringLiteral("č");
}

// A password that would not read back the same is refused before anything is touched.
void TestPassword::refusedPasswordIsNotWritten()
{
    QFETCH(QString, password);
    // An existing file makes it visible whether a refused save has touched anything.
    putPasswordFile(secret, QFile::ReadOwner | QFile::WriteOwner);
    const QString error = writingError(password);
    QVERIFY(!error.isEmpty());
    QVERIFY2(error.contains(QDir::toNativeSeparators(passwordFilePath())), qPrintable(error));
    // Every text contains the empty one, so this check would fail for the empty password.
    if (!password.isEmpty())
        QVERIFY(!error.contains(password));
    QCOMPARE(installationPassword(), QString::fromLatin1(secret));
    QCOMPARE(folderEntries(), QStringList { QStringLiteral("Tavix.password") });
}

// The file the board refuses, which its group could read, is replaced by one that is its
// owner's alone: the old file's mode is not taken over.
void TestPassword::existingFileIsReplaced()
{
    putPasswordFile(secret + '\n', permissionsOf(0644));
    // Makes sure that the old file really is refused, so that the usable password at the end is
    // due to the new file.
    QVERIFY(!passwordAvailability().usable);
    writePasswordFile(passwordFilePath(), QStringLiteral("novaLozinka"));
    QCOMPARE(modeOf(passwordFilePath()), 0600);
    QCOMPARE(installationPassword(), QStringLiteral("novaLozinka"));
    QVERIFY(passwordAvailability().usable);
    QCOMPARE(folderEntries(), QStringList { QStringLiteral("Tavix.password") });
}

void TestPassword::saveCutShortLeavesTheOldFile_data()
{
    QTest::addColumn<QString>("cut");
    // Both are beyond a process's permissions, so that they also cut a save run as root short.
    QTest::newRow("the disk fills up while writing") << QStringLiteral("file size limit");
    QTest::newRow("the rename fails") << QStringLiteral("folder in the file's place");
}

void TestPassword::saveCutShortLeavesTheOldFile()
{
    QFETCH(QString, cut);
    const QString password = QStringLiteral("aMuchLongerNewPassword");
    QString error;
    // The limit makes the writing fail; the other case lets it pass and makes the final rename
    // fail.
    if (cut == QStringLiteral("file size limit")) {
        putPasswordFile(secret, QFile::ReadOwner | QFile::WriteOwner);
        const QStringList before = folderEntries();
        // Files may grow to 4 bytes: the new file takes the first 4 of the password, then
        // its writing fails as on a full disk.
        rlimit limit;
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &limit), 0);
        const rlim_t unlimited = limit.rlim_cur;
        // Writing past the limit raises SIGXFSZ, which by default ends the process. When it is
        // ignored, the write returns an error that the code under test can handle.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        // Just the soft limit is lowered. The hard limit stays, so the old value can be restored
        // without special rights. The new password has 22 bytes and cannot fit into 4.
        limit.rlim_cur = 4;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        error = writingError(password);
        // The old soft limit is put back before the checks, as it applies to every file the
        // process writes, including a test log.
        limit.rlim_cur = unlimited;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        std::signal(SIGXFSZ, oldHandler);
        QCOMPARE(installationPassword(), QString::fromLatin1(secret));
        QCOMPARE(modeOf(passwordFilePath()), 0600);
        // The 4 bytes already written must not stay behind as a partial file.
        QCOMPARE(folderEntries(), before);
    } else {
        // A folder stands where the password file should be, and a file cannot be renamed over a
        // folder. The entry inside it shows that the folder is not cleared away to make room.
        const QString inside = passwordFilePath() + QStringLiteral("/kept");
        QVERIFY(QDir().mkpath(passwordFilePath()));
        QFile file(inside);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QStringList before = folderEntries();
        error = writingError(password);
        QVERIFY(QFileInfo(passwordFilePath()).isDir());
        QVERIFY(QFileInfo::exists(inside));
        QCOMPARE(folderEntries(), before);
    }
    // Both failures start with the same words, whichever step went wrong.
    QVERIFY2(error.startsWith(QStringLiteral("Cannot write the database password file ")),
             qPrintable(error));
    QVERIFY(!error.contains(password));
}

// No application object is created: the tests use files, environment variables and signals, and no
// event loop.
QTEST_APPLESS_MAIN(TestPassword)
#include "tst_password.moc"
