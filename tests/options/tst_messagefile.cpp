/*
 * Checks how message files are loaded, refused and saved, with real files in a temporary folder
 * that init() makes anew for each test and data row. Load tests write raw bytes and compare the
 * lines, save tests compare the raw bytes, and some do both to show what survives the round trip.
 * Failures must arrive as MessageFileError, with a text that names the file. ReadOnlyFolder and
 * FileSizeLimit make a save fail for as long as they live and restore the former state when
 * destroyed, so their scope matters. The helpers use Linux calls.
 */
#include "options/messagefile.h"
#include "options/messagetext.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// A failed check in here returns from this helper only; the calling test runs on, though Qt Test
// has already recorded the failure.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    QCOMPARE(file.write(bytes), bytes.size());
}

// QVERIFY can't be used in a function that returns a value, so an unreadable file yields a marker
// text, which then shows up in the failed comparison of the caller.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

// A folder in which no file can be created. Its permission bits are taken away; for a process
// that ignores them (root), the folder is also made immutable where the file system allows it.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString &path)
        : m_path(path)
    {
        // Reading and entering stay allowed, so the test can still read the old file and list the
        // folder.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
        // Tried out rather than read from the permission bits, because root may write in spite of
        // them.
        if (canCreateFiles())
            setImmutable(true);
    }
    ~ReadOnlyFolder()
    {
        // The order matters: the permissions of an immutable folder can't be changed, so the flag
        // goes first. Write permission must come back, or the temporary folder could not be
        // deleted.
        setImmutable(false);
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    // Creates a file for real and removes it again, so the folder listing stays as it was. The
    // test asks again after construction to learn whether the folder is really closed.
    bool canCreateFiles() const
    {
        QFile probe(m_path + QStringLiteral("/probe"));
        const bool created = probe.open(QIODevice::WriteOnly);
        if (created)
            probe.remove();
        return created;
    }

private:
    void setImmutable(bool on)
    {
        // The flags are reached through an open descriptor, and a folder can be opened for reading
        // only. Errors are passed over in silence, as not all file systems have these flags and
        // setting this one takes privileges; canCreateFiles() shows the outcome.
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return;
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            // Changes the one bit in the flags just read, so the other attributes of the folder
            // are kept.
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        ::close(fd);
    }

    QString m_path;
};

// Files written by this process may not grow past the given size for as long as it lives.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // The default action of SIGXFSZ ends the process. While it is ignored, a write past the
        // limit fails with an error instead, so this comes before the limit is lowered.
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        // Lowers just the soft limit. The hard limit stays, which lets the destructor raise the
        // soft one again without privileges.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit is lifted before the old handler returns, so no write can meet the limit with
        // the default action in force.
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_saved {};
    void (*m_savedHandler)(int);
};

} // namespace

class TestMessageFile : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void loadsLines_data();
    void loadsLines();
    void loadsBinaryNoiseWithoutNulBytes();
    void refusesFilesWithNulBytes_data();
    void refusesFilesWithNulBytes();
    void refusesHugeFiles();
    void loadsAFileOfTheLargestSize();
    void failsClearlyOnUnreadableFiles_data();
    void failsClearlyOnUnreadableFiles();

    void charactersLostInSave_data();
    void charactersLostInSave();
    void lostCharactersQuestion_data();
    void lostCharactersQuestion();
    void choosesTheSaveName_data();
    void choosesTheSaveName();
    void savesLinesAsWindows1250WithCrLf_data();
    void savesLinesAsWindows1250WithCrLf();
    void overwritesAnExistingFile();
    void savedLinesLoadAgain();
    void failedSaveIntoReadOnlyFolderKeepsTheOldFile();
    void saveFailingMidwayKeepsTheOldFile();

private:
    QString pathOf(const QString &name) const { return m_dir->filePath(name); }

    // Assigning a new folder in init() deletes the previous one with its files; the last one goes
    // when the test object is destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestMessageFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestMessageFile::loadsLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");

    // An empty file gives no lines at all, not one empty line.
    QTest::newRow("empty file") << QByteArray() << QStringList();
    // A line break ends a line and doesn't start another, so the break at the end adds no empty
    // line. The "LF" row has none at the end and gives the same two lines.
    QTest::newRow("CR LF") << QByteArray("A\r\nB\r\n") << QStringList { "A", "B" };
    QTest::newRow("CR") << QByteArray("A\rB\r") << QStringList { "A", "B" };
    QTest::newRow("LF") << QByteArray("A\nB") << QStringList { "A", "B" };
    // CR LF counts as one break. After "D" there are two of them in a row, which gives one empty
    // line before "E".
    QTest::newRow("mixed") << QByteArray("A\r\nB\rC\nD\r\n\r\nE")
                           << QStringList { "A", "B", "C", "D", "", "E" };
    // The literal is cut into pieces because a hex escape takes in all hex digits that follow:
    // "\xC8a" would be read as one number. In Windows-1250 the bytes C8, E8, D0 and F0 are Č, č, Đ
    // and đ.
    QTest::newRow("Windows-1250") << QByteArray("\xC8"
                                                "a\xE8"
                                                "ak \xD0"
                                                "ur\xF0"
                                                "evac\r\n")
                                  << QStringList { QStringLiteral("Čačak Đurđevac") };
    QTest::newRow("tabs become four blanks")
        << QByteArray("\t<b>\tx</b>\r\n") << QStringList { "    <b>    x</b>" };
    // Trailing blanks are removed when saving, not when loading.
    QTest::newRow("trailing blanks kept on load") << QByteArray("a  \r\n") << QStringList { "a  " };
}

void TestMessageFile::loadsLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    writeBytes(pathOf(QStringLiteral("poruke.txt")), bytes);
    QCOMPARE(loadMessageLines(pathOf(QStringLiteral("poruke.txt"))), lines);
}

void TestMessageFile::loadsBinaryNoiseWithoutNulBytes()
{
    QByteArray noise(64 * 1024, Qt::Uninitialized);
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator generator(1250);
    // The upper bound is exclusive, so the bytes run from 1 to 255 and no NUL can occur, which
    // would make the load fail.
    for (char &byte : noise)
        byte = char(generator.bounded(1, 256));
    writeBytes(pathOf(QStringLiteral("noise.bin")), noise);

    const QStringList lines = loadMessageLines(pathOf(QStringLiteral("noise.bin")));
    QVERIFY(!lines.isEmpty());
    // Whatever the mix of bytes, CR and LF must have been used up as line breaks and tabs turned
    // into blanks.
    for (const QString &line : lines) {
        QVERIFY(!line.contains(QLatin1Char('\r')));
        QVERIFY(!line.contains(QLatin1Char('\n')));
        QVERIFY(!line.contains(QLatin1Char('\t')));
    }
}

void TestMessageFile::refusesFilesWithNulBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // The length is given because the text would otherwise end at the NUL: three letters, the NUL,
    // three letters, CR and LF make 9 bytes.
    QTest::newRow("one NUL in text") << QByteArray("abc\0def\r\n", 9);
    QByteArray noise(4096, Qt::Uninitialized);
    QRandomGenerator generator(42);
    for (char &byte : noise)
        byte = char(generator.bounded(256));
    // Random bytes very likely contain a NUL already; this one makes it certain.
    noise[100] = '\0';
    QTest::newRow("binary noise") << noise;
    // Byte order mark FF FE, then "ab" with the low byte first. Plain letters in UTF-16 have a
    // zero byte each, so such a file is refused as not being text.
    QTest::newRow("UTF-16 text") << QByteArray("\xFF\xFE"
                                               "a\0b\0",
                                               6);
}

void TestMessageFile::refusesFilesWithNulBytes()
{
    QFETCH(QByteArray, bytes);
    const QString path = pathOf(QStringLiteral("binary.dat"));
    writeBytes(path, bytes);
    try {
        loadMessageLines(path);
        // QFAIL returns from the test and throws nothing, so the handler below doesn't see it.
        QFAIL("a file with NUL bytes was loaded");
    } catch (const MessageFileError &error) {
        const QString message = QString::fromStdString(error.what());
        QVERIFY2(message.contains(path), qPrintable(message));
        QVERIFY2(message.startsWith(QStringLiteral("Greška pri učitavanju fajla \"") + path
                                    + QStringLiteral("\"!\r\n\r\nFajl nije tekstualni")),
                 qPrintable(message));
    }
}

void TestMessageFile::refusesHugeFiles()
{
    const QString path = pathOf(QStringLiteral("huge.txt"));
    QByteArray line("<b>Dobrodosli</b> u nas servis, radno vreme 8-16h\r\n");
    QByteArray text;
    // 40 MiB is 160 times the 256 KiB named in the message. The content is ordinary text, so the
    // size is the one reason left to refuse it.
    while (text.size() < 40 * 1024 * 1024)
        text += line;
    writeBytes(path, text);

    try {
        loadMessageLines(path);
        QFAIL("a 40 MB file was loaded");
    } catch (const MessageFileError &error) {
        const QString message = QString::fromStdString(error.what());
        QVERIFY2(message.contains(path), qPrintable(message));
        QVERIFY2(message.startsWith(QStringLiteral("Greška pri učitavanju fajla \"") + path
                                    + QStringLiteral("\"!\r\n\r\nFajl je veći od 256 KiB.")),
                 qPrintable(message));
    }
}

void TestMessageFile::loadsAFileOfTheLargestSize()
{
    const QString path = pathOf(QStringLiteral("largest.txt"));
    QByteArray text(MaxMessageFileSize, 'x');
    // Puts a line break at each hundredth byte, which makes lines of 99 characters.
    for (qsizetype i = 99; i < text.size(); i += 100)
        text[i] = '\n';
    writeBytes(path, text);

    const QStringList lines = loadMessageLines(path);
    // For 256 KiB, which is 262144 bytes, this gives 2621 full lines and a last one of 44
    // characters. The + 1 below needs such a remainder: with a multiple of 100 the text would end
    // in a line break.
    const qsizetype fullLines = MaxMessageFileSize / 100;
    QCOMPARE(lines.size(), fullLines + 1); // the last line has no line break
    QCOMPARE(lines.first(), QString(99, QLatin1Char('x')));
    QCOMPARE(lines.last(), QString(MaxMessageFileSize - fullLines * 100, QLatin1Char('x')));
}

void TestMessageFile::failsClearlyOnUnreadableFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isFolder");

    QTest::newRow("missing file") << QStringLiteral("missing.txt") << false;
    QTest::newRow("a folder") << QStringLiteral("folder.txt") << true;
}

void TestMessageFile::failsClearlyOnUnreadableFiles()
{
    QFETCH(QString, name);
    QFETCH(bool, isFolder);
    const QString path = pathOf(name);
    // A folder exists under that name but can't be read as a file, so this is a different failure
    // from a missing name.
    if (isFolder)
        QVERIFY(QDir().mkdir(path));

    try {
        loadMessageLines(path);
        QFAIL("an unreadable file was loaded");
    } catch (const MessageFileError &error) {
        const QString message = QString::fromStdString(error.what());
        const QString fixedPart = QStringLiteral("Greška pri učitavanju fajla \"") + path
            + QStringLiteral("\"!\r\n\r\n");
        QVERIFY2(message.startsWith(fixedPart), qPrintable(message));
        // The reason is not compared word for word; it is enough that more than five characters
        // follow the fixed part.
        QVERIFY2(message.size() > fixedPart.size() + 5, qPrintable(message)); // a reason follows
    }
    // A failed load leaves the disk as it was: the missing file isn't created and the folder is
    // still there.
    QCOMPARE(QFileInfo::exists(path), isFolder);
}

void TestMessageFile::charactersLostInSave_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("lost");

    QTest::newRow("no lines") << QStringList() << QStringList();
    // Control characters don't count as lost, whether they stand inside a line or at an end that
    // is trimmed.
    QTest::newRow("all in the code page")
        << QStringList { QStringLiteral("Čačak Đurđevac € „x“ – ©"),
                         QStringLiteral("<b>\x01</b>  \x02") }
        << QStringList();
    // The list runs across the lines in order of first appearance: Ж, у and ч come from the first
    // line, so the second adds only а.
    QTest::newRow("Cyrillic, each once, in order")
        << QStringList { QStringLiteral("Жуч"), QStringLiteral("ч Ж а") }
        << QStringList { QStringLiteral("Ж"), QStringLiteral("у"), QStringLiteral("ч"),
                         QStringLiteral("а") };
    // The emoji takes two QChars but is one character, listed whole and once although it appears
    // twice.
    QTest::newRow("arrow and emoji (a surrogate pair)")
        << QStringList { QStringLiteral("A → B \U0001F600 \U0001F600") }
        << QStringList { QStringLiteral("→"), QStringLiteral("\U0001F600") };
    // The letter and the accent are judged separately and not joined into é, which Windows-1250
    // does have: "e" is kept and the mark is lost.
    QTest::newRow("a combining mark")
        << QStringList { QStringLiteral("e\u0301") } << QStringList { QStringLiteral("\u0301") };
    // Half of a surrogate pair stands for no character, but it must still be reported, since it
    // can't be saved either.
    QTest::newRow("a lone surrogate") << QStringList { QStringLiteral("a") + QChar(0xD83D) }
                                      << QStringList { QString(QChar(0xD83D)) };
    QTest::newRow("before trailing blanks")
        << QStringList { QStringLiteral("a →  \t") } << QStringList { QStringLiteral("→") };
}

// The characters that Windows-1250 lacks, which the save writes as "?".
void TestMessageFile::charactersLostInSave()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, lost);
    // The leading :: is needed because the test method of the same name hides the function under
    // test.
    QCOMPARE(::charactersLostInSave(lines), lost);

    // Saved, exactly these come back as question marks.
    const QString path = pathOf(QStringLiteral("poruke.txt"));
    saveMessageLines(path, lines);
    QStringList expected;
    // Builds what should come back: the line end trimmed and each lost character replaced by one
    // "?". So "A → B" followed by two emoji becomes "A ? B ? ?", with one mark per emoji and not
    // two.
    for (const QString &line : lines) {
        QString written = trimLineEnd(line);
        for (const QString &character : lost)
            written.replace(character, QStringLiteral("?"));
        expected.append(written);
    }
    QCOMPARE(loadMessageLines(path), expected);
}

void TestMessageFile::lostCharactersQuestion_data()
{
    QTest::addColumn<QStringList>("characters");
    QTest::addColumn<QString>("named");

    QTest::newRow("one") << QStringList { QStringLiteral("→") } << QStringLiteral("→ (U+2192)");
    // The code is that of the whole character, with five digits, not those of its two surrogates.
    QTest::newRow("beyond the BMP")
        << QStringList { QStringLiteral("Ж"), QStringLiteral("\U0001F600") }
        << QStringLiteral("Ж (U+0416), \U0001F600 (U+1F600)");
    QStringList many;
    QString first20;
    // Takes 25 letters from U+0410 on. The first 20 are named, each followed by a comma and a
    // blank, so the text can go straight on with "… (ukupno 25)".
    for (char16_t c = u'А'; c < u'А' + 25; ++c) {
        many.append(QString(QChar(c)));
        if (many.size() <= 20)
            first20 += QStringLiteral("%1 (U+%2), ")
                           .arg(QChar(c), QString::number(c, 16).toUpper().rightJustified(4, u'0'));
    }
    QTest::newRow("more than twenty") << many << first20 + QStringLiteral("… (ukupno 25)");
}

// The question names each character with its code, the first twenty of a longer list.
void TestMessageFile::lostCharactersQuestion()
{
    QFETCH(QStringList, characters);
    QFETCH(QString, named);
    QCOMPARE(::lostCharactersQuestion(characters),
             QStringLiteral("Sledeći znakovi ne postoje u kodnoj strani Windows-1250 i u fajlu će "
                            "biti zamenjeni znakom \"?\":\r\n\r\n")
                 + named + QStringLiteral("\r\n\r\nDa li ipak želite da snimite fajl?"));
}

void TestMessageFile::choosesTheSaveName_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("used");

    QTest::newRow("no extension") << QStringLiteral("/home/pult/poruke")
                                  << QStringLiteral("/home/pult/poruke.txt");
    QTest::newRow("htm kept") << QStringLiteral("/home/pult/poruke.htm")
                              << QStringLiteral("/home/pult/poruke.htm");
    QTest::newRow("txt kept") << QStringLiteral("poruke.txt") << QStringLiteral("poruke.txt");
    // The dot in "v1.2" belongs to the folder, so the file name itself has no extension and gets
    // ".txt".
    QTest::newRow("dot only in the folder name")
        << QStringLiteral("/home/pult/v1.2/poruke") << QStringLiteral("/home/pult/v1.2/poruke.txt");
    QTest::newRow("last dot counts")
        << QStringLiteral("poruke.2024.htm") << QStringLiteral("poruke.2024.htm");
    // Blanks around the extension don't make it count as missing, and the name is used exactly as
    // chosen, blanks included.
    QTest::newRow("blanks around the extension")
        << QStringLiteral("poruke. htm ") << QStringLiteral("poruke. htm ");
    QTest::newRow("bare name") << QStringLiteral("poruke") << QStringLiteral("poruke.txt");
}

void TestMessageFile::choosesTheSaveName()
{
    QFETCH(QString, chosen);
    QFETCH(QString, used);
    QCOMPARE(saveFileName(chosen), used);
}

void TestMessageFile::savesLinesAsWindows1250WithCrLf_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("no lines") << QStringList() << QByteArray();
    // The last line gets its CR LF too, so a file with lines always ends in a line break.
    QTest::newRow("two lines") << QStringList { "A", "B" } << QByteArray("A\r\nB\r\n");
    QTest::newRow("empty line kept")
        << QStringList { "A", "", "B" } << QByteArray("A\r\n\r\nB\r\n");
    // Blanks, tabs and control characters go from the end of a line in any mix, while those at the
    // start and between words stay.
    QTest::newRow("trailing blanks and control characters removed")
        << QStringList { QStringLiteral("a  "), QStringLiteral("b\t \x01"),
                         QStringLiteral("  c d  ") }
        << QByteArray("a\r\nb\r\n  c d\r\n");
    QTest::newRow("Windows-1250") << QStringList { QStringLiteral("Čačak Đurđevac"),
                                                   QStringLiteral("šŠžŽćĆ") }
                                  << QByteArray("\xC8"
                                                "a\xE8"
                                                "ak \xD0"
                                                "ur\xF0"
                                                "evac\r\n"
                                                "\x9A\x8A\x9E\x8E\xE6\xC6\r\n");
    // The euro sign is byte 80 in Windows-1250, while the check mark has no place there and
    // becomes "?".
    QTest::newRow("outside the code page")
        << QStringList { QStringLiteral("€ ✓") } << QByteArray("\x80 ?\r\n");
}

void TestMessageFile::savesLinesAsWindows1250WithCrLf()
{
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, bytes);
    const QString path = pathOf(QStringLiteral("poruke.txt"));
    saveMessageLines(path, lines);
    QCOMPARE(readBytes(path), bytes);
}

void TestMessageFile::overwritesAnExistingFile()
{
    const QString path = pathOf(QStringLiteral("poruke.txt"));
    // The old content is longer than the new, so any rest of it left behind would show in the
    // comparison.
    writeBytes(path, QByteArray("an older and longer text\r\nwith two lines\r\n"));
    saveMessageLines(path, { QStringLiteral("new") });
    QCOMPARE(readBytes(path), QByteArray("new\r\n"));
    // No second file, such as a temporary one, may remain beside the saved one.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList { "poruke.txt" });
}

void TestMessageFile::savedLinesLoadAgain()
{
    const QString path = pathOf(QStringLiteral("poruke.txt"));
    // The last line ends in a blank, a tab and a blank, which the save removes, so it is the one
    // line that comes back changed. The empty line in the middle is kept.
    const QStringList lines { QStringLiteral("<P align=\"center\"><b>Dobro došli</b></P>"),
                              QString(), QStringLiteral("<UL><LI>Đurđevac</UL> \t ") };
    saveMessageLines(path, lines);
    QCOMPARE(loadMessageLines(path),
             (QStringList { lines[0], QString(), QStringLiteral("<UL><LI>Đurđevac</UL>") }));
}

void TestMessageFile::failedSaveIntoReadOnlyFolderKeepsTheOldFile()
{
    const QString folder = pathOf(QStringLiteral("readonly"));
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/poruke.txt");
    // Must be written before the folder is closed, since no file can be created in it afterwards.
    writeBytes(path, QByteArray("old text\r\n"));

    // Closes the folder but not the old file, which could still be written directly. The save
    // fails because it has to create a file in the folder, and that is what protects the old text.
    // The object lives to the end of the test.
    const ReadOnlyFolder readOnly(folder);
    // Where neither the permissions nor the immutable flag help, the save would succeed, so the
    // test is skipped rather than failed.
    if (readOnly.canCreateFiles())
        QSKIP("this process can create files in a folder without write permission");

    try {
        saveMessageLines(path, { QStringLiteral("new text") });
        QFAIL("saving into a read-only folder succeeded");
    } catch (const MessageFileError &error) {
        const QString message = QString::fromStdString(error.what());
        QVERIFY2(message.startsWith(QStringLiteral("Greška pri snimanju fajla \"") + path),
                 qPrintable(message));
    }
    QCOMPARE(readBytes(path), QByteArray("old text\r\n"));
    // Hidden files are listed too, so a temporary file with a leading dot would be noticed.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList { "poruke.txt" });
}

void TestMessageFile::saveFailingMidwayKeepsTheOldFile()
{
    const QString path = pathOf(QStringLiteral("poruke.txt"));
    writeBytes(path, QByteArray("old text\r\n"));
    // Each line takes 30 characters and a CR LF, so the file would need 640000 bytes, far beyond
    // the limit of 4096. The write breaks off after the save has begun.
    const QStringList lines(20000, QStringLiteral("a line of the new message text"));

    {
        // The limit holds for the whole process, including a test log written to a file, so the
        // inner block ends it right after the save.
        const FileSizeLimit limit(4096);
        try {
            saveMessageLines(path, lines);
            QFAIL("a save larger than the file size limit succeeded");
        } catch (const MessageFileError &error) {
            const QString message = QString::fromStdString(error.what());
            QVERIFY2(message.startsWith(QStringLiteral("Greška pri snimanju fajla \"") + path),
                     qPrintable(message));
        }
    }
    QCOMPARE(readBytes(path), QByteArray("old text\r\n"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList { "poruke.txt" });
}

// No application object is created, as the tests use files and strings but no event loop or
// widgets.
QTEST_APPLESS_MAIN(TestMessageFile)
#include "tst_messagefile.moc"
