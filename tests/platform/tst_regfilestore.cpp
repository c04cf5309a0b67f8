/*
 * Tests a store that keeps typed registry values in a text file laid out like a registry editor
 * export. Most tests put exact bytes into a fresh temporary folder, open a store on them, and
 * compare either the values it returns or the bytes a save leaves behind. Table-driven tests come
 * in pairs: the function ending in _data fills the rows and its partner runs once per row. The
 * later tests make saves fail or kill them midway, and check that the file still holds one whole
 * state. Tests that change process-wide settings put them back before their checks, because a
 * failed check returns at once.
 */
#include "platform/regfilestore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

// Test tables hold their columns by meta-type, so the value type has to be declared as one before
// addColumn and QFETCH can use it. The macro must stand outside any namespace.
Q_DECLARE_METATYPE(RegistryValue)

namespace {

using Type = RegistryValue::Type;

// Expected files are built from this and the key line, so both use bare LF ends as a save writes
// them. Rows that need CRLF or another encoding convert the finished bytes.
const QByteArray header = "Windows Registry Editor Version 5.00\n\n";
const QByteArray keyLine = "[HKEY_CURRENT_USER\\Software\\QUBEN Computers\\Tavix]\n";

// Gives the raw bytes of a text value: each UTF-16 unit low byte first, then a two-byte
// terminator. "A" becomes 41 00 00 00, and an empty string still gives two zero bytes. A character
// outside the BMP is two units in a QString and so takes four bytes.
QByteArray utf16(const QString &text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes + QByteArray(2, '\0');
}

RegistryValue text(const QString &s)
{
    return { Type::String, utf16(s) };
}

// Takes the four bytes in stored order, lowest first, so 300 (0x12c) is passed as 2C 01 00 00. The
// explicit length is needed because the literals contain zero bytes, at which a plain conversion
// would stop.
RegistryValue dword(const char *littleEndian)
{
    return { Type::Dword, QByteArray(littleEndian, 4) };
}

// A file that cannot be opened gives the same empty result as an empty file, so callers compare
// with contents that are not empty.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file is closed when the helper returns, so a store opened afterwards sees all the bytes. A
// check that fails here returns from this helper only, although the running test is still marked
// as failed.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

// Every private slot is a test except init and the _data functions, which Qt Test recognises by
// name. Tests share nothing but the folder pointer, which is renewed for each of them, so they can
// run alone or in any order.
class TestRegFileStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function, and again before each row of a table, so no
    // row sees a file left by the one before.
    void init();

    void writesTheEditorsFormat();
    void everyTypeRoundTrips_data();
    void everyTypeRoundTrips();
    void readsHandWrittenValues_data();
    void readsHandWrittenValues();
    void unreadableValuesAreMissing_data();
    void unreadableValuesAreMissing();
    void duplicateNamesLastOneWins_data();
    void duplicateNamesLastOneWins();
    void fileLevelFaults_data();
    void fileLevelFaults();
    void readingLeavesTheFileAlone();
    void readsItsFileOnce();
    void readsRegedit4_data();
    void readsRegedit4();
    void regedit4IsWrittenInTheCurrentFormat();

    void writeCreatesFolderAndKey();
    void writeKeepsUnknownValuesAndDropsGarbage();
    void writeReplacesAnUnreadableFile();
    void writeRefusesValuesWithoutAForm_data();
    void writeRefusesValuesWithoutAForm();
    void writeRefusesAnOversizedFile();
    void writeFailsWhenTheFolderCannotBeCreated();
    void writeFailsIntoAReadOnlyFolder();
    void pathThatIsAFolder();
    void failedSaveLeavesTheOldFileWhole();
    void killedSaveLeavesAWholeFile();

    void userSettingsPathFollowsXdgConfigHome();

private:
    // Only names the place: nothing exists there until a test writes the file or a store saves to
    // it.
    QString filePath() const { return m_dir->filePath(QStringLiteral("Tavix.reg")); }

    // Held by pointer so that it can be replaced: assigning a new folder destroys the old object,
    // which removes the old folder with its contents.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestRegFileStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // Without a usable folder the file checks would fail for misleading reasons, so the test stops
    // here.
    QVERIFY(m_dir->isValid());
}

// Pins the saved bytes exactly, with values in the order they were passed. Quotes and backslashes
// are escaped, -2 is written as its two's complement fffffffe, and a text with line breaks
// switches to the hex(1) form because a quoted text has to stay on one line.
void TestRegFileStore::writesTheEditorsFormat()
{
    RegFileStore store(filePath());
    // 64 bytes are enough to need two line breaks in the hex data, and counting upwards makes a
    // lost or repeated byte visible at a wrap.
    QByteArray record(64, '\0');
    for (int i = 0; i < 64; ++i)
        record[i] = char(i);
    store.write({
        { QStringLiteral("DBPath"), textValue(QStringLiteral("srv:C:\\Baze\\\"x\".fdb")) },
        { QStringLiteral("HideMouse"), booleanValue(true) },
        { QStringLiteral("HideTime"), integerValue(-2) },
        { QStringLiteral("DefFont"), binaryValue(record) },
        { QStringLiteral("Msgs"), textValue(QStringLiteral("a\r\nb")) },
        { QStringLiteral("BackColor"), textValue(QStringLiteral("$005E5959")) },
    });

    // The wrap counts the name too: "DefFont"=hex: takes 14 characters, 21 bytes with their commas
    // take 63, and the backslash makes 78. The next line has two blanks, 25 bytes and the
    // backslash, again 78, and the last 18 bytes complete the 64. The file ends with an empty
    // line.
    const QByteArray expected = header + keyLine
        + "\"DBPath\"=\"srv:C:\\\\Baze\\\\\\\"x\\\".fdb\"\n"
          "\"HideMouse\"=dword:00000001\n"
          "\"HideTime\"=dword:fffffffe\n"
          "\"DefFont\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,\\\n"
          "  15,16,17,18,19,1a,1b,1c,1d,1e,1f,20,21,22,23,24,25,26,27,28,29,2a,2b,2c,2d,\\\n"
          "  2e,2f,30,31,32,33,34,35,36,37,38,39,3a,3b,3c,3d,3e,3f\n"
          "\"Msgs\"=hex(1):61,00,0d,00,0a,00,62,00,00,00\n"
          "\"BackColor\"=\"$005E5959\"\n"
          "\n";
    QCOMPARE(readAll(filePath()), expected);
}

void TestRegFileStore::everyTypeRoundTrips_data()
{
    QTest::addColumn<RegistryValue>("value");
    QTest::newRow("text") << text(QStringLiteral("Tahoma"));
    QTest::newRow("empty text") << text(QString());
    QTest::newRow("text with quotes and backslashes") << text(QStringLiteral("\\\"\\\\\""));
    QTest::newRow("text with a tab") << text(QStringLiteral("a\tb"));
    QTest::newRow("text Central European") << text(QStringLiteral("Čačak Šid Đakovo"));
    QTest::newRow("text with line breaks") << text(QStringLiteral("<P>1</P>\n<P>2</P>"));
    // These bytes are "a", NUL, "b", NUL in UTF-16. The part after the inner NUL must survive, so
    // the value cannot be treated as a string that ends at the first terminator.
    QTest::newRow("text with an inner NUL")
        << RegistryValue { Type::String, QByteArray("a\0\0\0b\0\0\0", 8) };
    // The missing terminator belongs to the value: reading it back must not add one. The next row
    // goes further, with three bytes that are not even a whole number of UTF-16 units.
    QTest::newRow("text without NUL") << RegistryValue { Type::String, QByteArray("a\0", 2) };
    QTest::newRow("text of odd length") << RegistryValue { Type::String, QByteArray("a\0\0", 3) };
    // The unit D800 has no valid UTF-8 form, so writing it as quoted text would lose it.
    QTest::newRow("text with a lone surrogate")
        << RegistryValue { Type::String, QByteArray("\x00\xD8\0\0", 4) };
    QTest::newRow("text outside the BMP") << text(QStringLiteral("\U0001F697"));
    QTest::newRow("expand text") << RegistryValue { Type::ExpandString,
                                                    utf16(QStringLiteral("%APPDATA%")) };
    QTest::newRow("binary") << binaryValue(QByteArray("\x00\xFF\x10", 3));
    QTest::newRow("empty binary") << binaryValue(QByteArray());
    QTest::newRow("long binary") << binaryValue(QByteArray(1000, '\x5A'));
    QTest::newRow("dword") << integerValue(123456789);
    // Two bytes cannot be told from four in the eight-digit dword form, so this value needs a form
    // that keeps its length.
    QTest::newRow("dword of 2 bytes") << RegistryValue { Type::Dword, QByteArray("\x01\x02", 2) };
    QTest::newRow("qword") << RegistryValue { Type::Qword,
                                              QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08", 8) };
}

// Saves one value and asks the same store for it again, then scans the raw file. The cast to uchar
// matters in that scan: where char is signed, the UTF-8 bytes of a letter such as Č (C4 8C) would
// be negative and fail the comparison with 0x20.
void TestRegFileStore::everyTypeRoundTrips()
{
    QFETCH(RegistryValue, value);

    RegFileStore store(filePath());
    store.write({ { QStringLiteral("V"), value } });
    QCOMPARE(store.value(QStringLiteral("V")), std::optional<RegistryValue>(value));
    // The file is text: no control characters but line ends.
    for (const char c : readAll(filePath()))
        QVERIFY(uchar(c) >= 0x20 || c == '\n' || c == '\t');
}

// Each row is a whole file, the name to ask for and the value expected. The rows use spellings
// that a save does not produce itself but that the reader has to accept.
void TestRegFileStore::readsHandWrittenValues_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<RegistryValue>("value");

    QTest::newRow("escapes") << header + keyLine + "\"V\"=\"a\\\\b\\\"c\"\n"
                             << QStringLiteral("V") << text(QStringLiteral("a\\b\"c"));
    QTest::newRow("escaped quote in the name")
        << header + keyLine + "\"a\\\"b\"=\"x\"\n"
        << QStringLiteral("a\"b") << text(QStringLiteral("x"));
    // The unnamed default value is written as @ and asked for with an empty name.
    QTest::newRow("default value") << header + keyLine + "@=\"x\"\n"
                                   << QString() << text(QStringLiteral("x"));
    // The digits are written highest first but the data is stored lowest byte first: 0000012c is
    // 300, stored as 2C 01 00 00.
    QTest::newRow("dword") << header + keyLine + "\"V\"=dword:0000012c\n"
                           << QStringLiteral("V") << dword("\x2C\x01\0\0");
    QTest::newRow("upper-case type") << header + keyLine + "\"V\"=DWORD:00000001\n"
                                     << QStringLiteral("V") << dword("\x01\0\0\0");
    QTest::newRow("hex") << header + keyLine + "\"V\"=hex:01,02,FF\n"
                         << QStringLiteral("V") << binaryValue(QByteArray("\x01\x02\xFF", 3));
    // A lone digit counts as a full byte, so "2" is 02, and the comma after the last byte adds no
    // empty item.
    QTest::newRow("hex with blanks and a final comma")
        << header + keyLine + "\"V\"=hex: 01 , 2,\n"
        << QStringLiteral("V") << binaryValue(QByteArray("\x01\x02", 2));
    // A backslash at the end of a line joins the next one, whatever its indentation. The value W
    // follows so that the next row can check that the joined data ends where it should.
    QTest::newRow("continuation lines")
        << header + keyLine + "\"V\"=hex:01,02,\\\n  03,04,\\\n     05\n\"W\"=\"x\"\n"
        << QStringLiteral("V") << binaryValue(QByteArray("\x01\x02\x03\x04\x05", 5));
    QTest::newRow("value after continuation lines")
        << header + keyLine + "\"V\"=hex:01,02,\\\n  03,04,\\\n     05\n\"W\"=\"x\"\n"
        << QStringLiteral("W") << text(QStringLiteral("x"));
    QTest::newRow("hex(1)") << header + keyLine + "\"V\"=hex(1):41,00,00,00\n"
                            << QStringLiteral("V") << text(QStringLiteral("A"));
    QTest::newRow("hex(2)") << header + keyLine + "\"V\"=hex(2):41,00,00,00\n"
                            << QStringLiteral("V")
                            << RegistryValue { Type::ExpandString, QByteArray("A\0\0\0", 4) };
    QTest::newRow("hex(3)") << header + keyLine + "\"V\"=hex(3):07\n"
                            << QStringLiteral("V") << binaryValue(QByteArray("\x07", 1));
    QTest::newRow("hex(4)") << header + keyLine + "\"V\"=hex(4):07,00,00,00\n"
                            << QStringLiteral("V") << dword("\x07\0\0\0");
    QTest::newRow("hex(b)") << header + keyLine + "\"V\"=hex(b):01,00,00,00,00,00,00,00\n"
                            << QStringLiteral("V")
                            << RegistryValue { Type::Qword, QByteArray("\x01\0\0\0\0\0\0\0", 8) };
    // Types without an enumerator of their own are reported as Other with their bytes intact; so
    // is hex(0), even with no data at all.
    QTest::newRow("hex(7) multi-string")
        << header + keyLine + "\"V\"=hex(7):41,00,00,00,00,00\n"
        << QStringLiteral("V") << RegistryValue { Type::Other, QByteArray("A\0\0\0\0\0", 6) };
    QTest::newRow("hex(0) none") << header + keyLine + "\"V\"=hex(0):\n"
                                 << QStringLiteral("V")
                                 << RegistryValue { Type::Other, QByteArray() };
    QTest::newRow("names compare without case")
        << header + keyLine + "\"dbpath\"=\"x\"\n"
        << QStringLiteral("DBPath") << text(QStringLiteral("x"));
    QTest::newRow("blanks around the equals sign")
        << header + keyLine + "  \"V\" = \"x\"  \n"
        << QStringLiteral("V") << text(QStringLiteral("x"));
    QTest::newRow("CRLF line ends")
        << QByteArray(header + keyLine + "\"V\"=dword:00000002\n").replace("\n", "\r\n")
        << QStringLiteral("V") << dword("\x02\0\0\0");
    // The mark in front must not hide the header, which otherwise has to be the first thing in the
    // file.
    QTest::newRow("UTF-8 byte-order mark") << "\xEF\xBB\xBF" + header + keyLine + "\"V\"=\"š\"\n"
                                           << QStringLiteral("V") << text(QStringLiteral("š"));
    // FF FE announces UTF-16 with the low byte first. The helper adds a terminator that a file
    // would not have, so chopped(2) takes those two bytes off again.
    QTest::newRow("UTF-16 export of the registry editor")
        << QByteArray("\xFF\xFE", 2)
            + utf16(QString::fromUtf8(header + keyLine + "\"V\"=\"Šid\"\r\n")).chopped(2)
        << QStringLiteral("V") << text(QStringLiteral("Šid"));
    QTest::newRow("key line without case, trailing backslash")
        << header + "[hkey_current_user\\software\\quben computers\\tavix\\]\n\"V\"=\"x\"\n"
        << QStringLiteral("V") << text(QStringLiteral("x"));
    QTest::newRow("comments and blank lines")
        << header + keyLine + "; a comment\n\n   \n\"V\"=\"x\"\n"
        << QStringLiteral("V") << text(QStringLiteral("x"));
    // A line for another key ends the section, so the "other" V is skipped. When the key appears
    // again, its values are read as if the section had gone on.
    QTest::newRow("key given twice")
        << header + keyLine + "\"A\"=\"1\"\n[HKEY_CURRENT_USER\\Other]\n\"V\"=\"other\"\n" + keyLine
            + "\"V\"=\"ours\"\n"
        << QStringLiteral("V") << text(QStringLiteral("ours"));
    QTest::newRow("overlong line")
        << header + keyLine + "\"V\"=\"" + QByteArray(500000, 'x') + "\"\n"
        << QStringLiteral("V") << text(QString(500000, u'x'));
}

void TestRegFileStore::readsHandWrittenValues()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, name);
    QFETCH(RegistryValue, value);

    writeFile(filePath(), file);
    const RegFileStore store(filePath());
    QVERIFY(store.keyExists());
    QCOMPARE(store.value(name), std::optional<RegistryValue>(value));
}

// Each row spoils the value V in a different way and also holds an intact value Good, so the
// partner test can tell a skipped line from an abandoned file.
void TestRegFileStore::unreadableValuesAreMissing_data()
{
    QTest::addColumn<QByteArray>("file");

    const QByteArray good = "\"Good\"=\"ok\"\n";
    // Puts the faulty line between the key line and the good one, so a parser that runs past the
    // end of the fault would swallow Good. Rows that need another order build the file themselves.
    auto withLine = [&](const QByteArray &line) { return header + keyLine + line + "\n" + good; };
    QTest::newRow("unterminated text") << withLine("\"V\"=\"abc");
    QTest::newRow("text then garbage") << withLine("\"V\"=\"abc\" junk");
    QTest::newRow("unknown escape") << withLine("\"V\"=\"a\\nb\"");
    // Only hex data continues on the next line. If this backslash joined lines too, the following
    // Good would be lost.
    QTest::newRow("backslash at the end") << withLine("\"V\"=\"a\\");
    // A dword takes exactly eight digits: nine are refused, and so are four, rather than being
    // filled up with zeros.
    QTest::newRow("dword of 9 digits") << withLine("\"V\"=dword:123456789");
    QTest::newRow("dword cut short") << withLine("\"V\"=dword:0000");
    QTest::newRow("dword not hex") << withLine("\"V\"=dword:xyz");
    QTest::newRow("dword empty") << withLine("\"V\"=dword:");
    // A sign or a 0x prefix is not a hex digit, though general number parsers often accept them.
    // Both rows are refused.
    QTest::newRow("dword with sign") << withLine("\"V\"=dword:+1");
    QTest::newRow("dword with 0x") << withLine("\"V\"=dword:0x10");
    QTest::newRow("hex not hex") << withLine("\"V\"=hex:01,zz");
    QTest::newRow("hex of 3 digits") << withLine("\"V\"=hex:123");
    QTest::newRow("hex empty item") << withLine("\"V\"=hex:01,,02");
    QTest::newRow("hex type unclosed") << withLine("\"V\"=hex(:00");
    QTest::newRow("hex type not a number") << withLine("\"V\"=hex(zz):00");
    // The data promises another line and the file ends instead. The value is dropped whole, not
    // shortened to the one byte already read.
    QTest::newRow("hex continuation at the end of the file")
        << header + keyLine + good + "\"V\"=hex:01,\\";
    // The control character spoils the second line and with it the whole value, yet reading has to
    // resume at the line after it.
    QTest::newRow("hex continuation into a broken line")
        << withLine(QByteArray("\"V\"=hex:01,\\\n  02\x01"));
    QTest::newRow("bare number") << withLine("\"V\"=42");
    QTest::newRow("nothing after the equals sign") << withLine("\"V\"=");
    QTest::newRow("no equals sign") << withLine("\"V\" \"x\"");
    QTest::newRow("unquoted name") << withLine("V=\"x\"");
    QTest::newRow("deleted value") << withLine("\"V\"=-");
    // The length is given because the literal holds a NUL: quote, V, quote, equals sign, quote, a,
    // NUL, b and quote are 9 bytes.
    QTest::newRow("NUL byte in the line") << withLine(QByteArray("\"V\"=\"a\0b\"", 9));
    QTest::newRow("control character in the line") << withLine("\"V\"=\"a\x1b[31mb\"");
    // C3 opens a two-byte sequence but 28 cannot continue it. In the next row the line ends right
    // after the lead byte C5, and the line break must not be taken as its second byte.
    QTest::newRow("invalid UTF-8") << withLine("\"V\"=\"\xC3\x28\"");
    QTest::newRow("truncated UTF-8 at the line end") << withLine("\"V\"=\"\xC5");
    QTest::newRow("before the key line") << header + "\"V\"=\"x\"\n" + keyLine + good;
    QTest::newRow("under another key")
        << header + keyLine + good + "[HKEY_CURRENT_USER\\Software\\Other]\n\"V\"=\"x\"\n";
    QTest::newRow("under a subkey") << header + keyLine + good
            + "[HKEY_CURRENT_USER\\Software\\QUBEN Computers\\Tavix\\Sub]\n\"V\"=\"x\"\n";
    // Values under a deletion line do not count for the key, but Good, read before that line,
    // stays available.
    QTest::newRow("under the key being deleted") << header + keyLine + good
            + "[-HKEY_CURRENT_USER\\Software\\QUBEN Computers\\Tavix]\n\"V\"=\"x\"\n";
    // A broken key line still ends the section before it. Otherwise V, which may belong to some
    // other key, would be taken for a value of this one.
    QTest::newRow("key line unclosed") << header + keyLine + good
            + "[HKEY_CURRENT_USER\\Software\\QUBEN Computers\\Tavix\n\"V\"=\"x\"\n";
}

void TestRegFileStore::unreadableValuesAreMissing()
{
    QFETCH(QByteArray, file);

    writeFile(filePath(), file);
    const RegFileStore store(filePath());
    QCOMPARE(store.value(QStringLiteral("V")), std::nullopt);
    // The line spoils nothing else.
    QCOMPARE(store.value(QStringLiteral("Good")),
             std::optional<RegistryValue>(text(QStringLiteral("ok"))));
}

// Each row gives the lines for V, the value read from them, and the one line a later save keeps.
// No value is expected both for an unreadable last line, which is kept, and for a deletion, which
// leaves no line at all.
void TestRegFileStore::duplicateNamesLastOneWins_data()
{
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<std::optional<RegistryValue>>("value");
    QTest::addColumn<QByteArray>("savedLine");
    QTest::newRow("two texts") << QByteArray("\"V\"=\"first\"\n\"V\"=\"second\"\n")
                               << std::optional<RegistryValue>(text(QStringLiteral("second")))
                               << QByteArray("\"V\"=\"second\"\n");
    // Names match without regard to case, and the last line wins completely: its type, its value
    // and also its spelling "v".
    QTest::newRow("other case, other type") << QByteArray("\"V\"=\"first\"\n\"v\"=dword:00000003\n")
                                            << std::optional<RegistryValue>(dword("\x03\0\0\0"))
                                            << QByteArray("\"v\"=dword:00000003\n");
    // An unreadable value is still a value the board does not write: kept as it stands.
    QTest::newRow("an unreadable last one")
        << QByteArray("\"V\"=\"first\"\n\"V\"=dword:zz\n") << std::optional<RegistryValue>()
        << QByteArray("\"V\"=dword:zz\n");
    QTest::newRow("deleted after") << QByteArray("\"V\"=\"first\"\n\"V\"=-\n")
                                   << std::optional<RegistryValue>() << QByteArray();
    QTest::newRow("given again after deletion")
        << QByteArray("\"V\"=\"first\"\n\"V\"=-\n\"V\"=\"third\"\n")
        << std::optional<RegistryValue>(text(QStringLiteral("third")))
        << QByteArray("\"V\"=\"third\"\n");
}

// Saves an unrelated value, so whatever happens to V comes from rewriting the file and not from
// setting it. V must read the same before and after.
void TestRegFileStore::duplicateNamesLastOneWins()
{
    QFETCH(QByteArray, lines);
    QFETCH(std::optional<RegistryValue>, value);
    QFETCH(QByteArray, savedLine);

    writeFile(filePath(), header + keyLine + lines);
    RegFileStore store(filePath());
    QCOMPARE(store.value(QStringLiteral("V")), value);

    // A save leaves the name once at most, as it was read.
    store.write({ { QStringLiteral("Other"), integerValue(1) } });
    QCOMPARE(store.value(QStringLiteral("V")), value);
    QCOMPARE(readAll(filePath()), header + keyLine + savedLine + "\"Other\"=dword:00000001\n\n");
}

// The two flags separate a file without the key from a key without the value: a key line with
// nothing below it gives true and false.
void TestRegFileStore::fileLevelFaults_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("keyExists");
    QTest::addColumn<bool>("valueRead");

    const QByteArray value = "\"V\"=\"x\"\n";
    QTest::newRow("well formed") << header + keyLine + value << true << true;
    QTest::newRow("key without values") << header + keyLine << true << false;
    QTest::newRow("empty file") << QByteArray() << false << false;
    QTest::newRow("header only") << header << false << false;
    QTest::newRow("missing header") << keyLine + value << false << false;
    QTest::newRow("REGEDIT4 header") << "REGEDIT4\n\n" + keyLine + value << true << true;
    QTest::newRow("other header") << "REGEDIT5\n\n" + keyLine + value << false << false;
    // The mark announces UTF-8 while the older header stands for Windows-1250 bytes, so the
    // combination is not accepted.
    QTest::newRow("REGEDIT4 after a byte-order mark")
        << "\xEF\xBB\xBFREGEDIT4\n\n" + keyLine + value << false << false;
    QTest::newRow("header after a blank line") << "\n" + header + keyLine + value << false << false;
    // Twenty bytes reach one character past the first backslash, so the key line has neither its
    // full name nor its closing bracket.
    QTest::newRow("truncated in the key line") << header + keyLine.left(20) << false << false;
    QTest::newRow("truncated in the value") << header + keyLine + "\"V\"=\"x" << true << false;
    QTest::newRow("binary noise") << QByteArray::fromHex("7f454c4602010100000000000000000003003e00")
                                  << false << false;
    QTest::newRow("NUL bytes") << QByteArray(4096, '\0') << false << false;
    QTest::newRow("noise after good lines")
        << header + keyLine + value + QByteArray::fromHex("00ff13fe0a5c225b0a") << true << true;
    QTest::newRow("one overlong garbage line")
        << header + keyLine + QByteArray(2000000, 'x') + "\n" + value << true << true;
    // The comment line alone has as many bytes as the limit, so the lines before it push the file
    // over. The good value at the start is then not read either.
    QTest::newRow("oversized file")
        << header + keyLine + value + "; " + QByteArray(RegFileStore::maxFileSize, 'x') + "\n"
        << false << false;
}

void TestRegFileStore::fileLevelFaults()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, keyExists);
    QFETCH(bool, valueRead);

    writeFile(filePath(), file);
    const RegFileStore store(filePath());
    QCOMPARE(store.keyExists(), keyExists);
    QCOMPARE(store.value(QStringLiteral("V")).has_value(), valueRead);
}

void TestRegFileStore::readingLeavesTheFileAlone()
{
    // The repeated name and the garbage line are things a save would drop, so unchanged bytes show
    // that reading tidies nothing up.
    const QByteArray file = header + keyLine + "\"V\"=\"x\"\n\"V\"=\"y\"\ngarbage\n";
    writeFile(filePath(), file);
    const QDateTime modified = QFileInfo(filePath()).lastModified();
    const RegFileStore store(filePath());
    QVERIFY(store.keyExists());
    QVERIFY(store.value(QStringLiteral("V")));
    QVERIFY(!store.value(QStringLiteral("W")));
    QCOMPARE(readAll(filePath()), file);
    QCOMPARE(QFileInfo(filePath()).lastModified(), modified);
    // The listing would show any extra file that reading had left beside the real one.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files),
             QStringList { QStringLiteral("Tavix.reg") });

    // No file at all: reading creates none.
    const RegFileStore absent(m_dir->filePath(QStringLiteral("QUBEN Computers/Tavix.reg")));
    QVERIFY(!absent.keyExists());
    QVERIFY(!absent.value(QStringLiteral("V")));
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("QUBEN Computers"))));
}

// Follows one store through an outside change to its file. Its answers come from the state it has
// read, and only its own write brings in what is on disk by then.
void TestRegFileStore::readsItsFileOnce()
{
    writeFile(filePath(), header + keyLine + "\"V\"=\"before\"\n");
    RegFileStore store(filePath());
    // Asking once makes sure the store has read the file before it is changed below, whether it
    // reads when it is created or at the first question.
    QCOMPARE(store.value(QStringLiteral("V")), text(QStringLiteral("before")));

    // Changed behind the store's back: the store keeps what it read, a store opened now reads
    // the change.
    writeFile(filePath(), header + keyLine + "\"V\"=\"after\"\n\"W\"=dword:00000001\n");
    QCOMPARE(store.value(QStringLiteral("V")), text(QStringLiteral("before")));
    QVERIFY(!store.value(QStringLiteral("W")));
    QCOMPARE(RegFileStore(filePath()).value(QStringLiteral("V")), text(QStringLiteral("after")));

    // A write keeps what the other program wrote, and the store then reads what it wrote.
    store.write({ { QStringLiteral("X"), dword("\x02\0\0\0") } });
    // V was "before" in this store until now, so the write cannot have started from the remembered
    // state: it merged X into the file as it stood.
    QCOMPARE(store.value(QStringLiteral("V")), text(QStringLiteral("after")));
    QCOMPARE(store.value(QStringLiteral("W")), dword("\x01\0\0\0"));
    QCOMPARE(store.value(QStringLiteral("X")), dword("\x02\0\0\0"));

    // A file that was missing at the first read stays missing for the store.
    const QString laterPath = m_dir->filePath(QStringLiteral("Later.reg"));
    // Finding no file counts as a read as well. The first question fixes the answer, and only a
    // new store sees the file that appears later.
    const RegFileStore early(laterPath);
    QVERIFY(!early.keyExists());
    writeFile(laterPath, header + keyLine + "\"V\"=\"x\"\n");
    QVERIFY(!early.keyExists());
    QVERIFY(!early.value(QStringLiteral("V")));
    QVERIFY(RegFileStore(laterPath).keyExists());
}

void TestRegFileStore::readsRegedit4_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("name");
    QTest::addColumn<RegistryValue>("value");

    // Texts are Windows-1250 (Č is C8, č E8, š 9A); so is the hex data of the text types.
    QTest::newRow("text") << QByteArray("\"DBPath\"=\"srv:C:\\\\Baze\\\\\xC8\x61\xE8\x61k.fdb\"")
                          << QStringLiteral("DBPath")
                          << text(QStringLiteral("srv:C:\\Baze\\Čačak.fdb"));
    QTest::newRow("name in Windows-1250")
        << QByteArray("\"Poruka \x9A\"=\"x\"") << QStringLiteral("Poruka š")
        << text(QStringLiteral("x"));
    // These two bytes have no character in the code page, so they become the code points of the
    // same number, U+0081 and U+0098, and the value is not refused.
    QTest::newRow("bytes without a character in Windows-1250")
        << QByteArray("\"V\"=\"\x81\x98\"") << QStringLiteral("V")
        << text(QStringLiteral("\u0081\u0098"));
    QTest::newRow("dword") << QByteArray("\"HideTime\"=dword:0000000a")
                           << QStringLiteral("HideTime") << dword("\x0A\0\0\0");
    // C8 and E8 would be letters in a text, but plain hex data is not text and must not be
    // converted.
    QTest::newRow("binary stays bytes")
        << QByteArray("\"DefFont\"=hex:f0,f0,f0,00,c8,e8") << QStringLiteral("DefFont")
        << binaryValue(QByteArray("\xF0\xF0\xF0\x00\xC8\xE8", 6));
    // The bytes are converted one character at a time: c8,61,00 becomes 0C 01 61 00 00 00, three
    // bytes growing to six.
    QTest::newRow("hex(1) ANSI text")
        << QByteArray("\"V\"=hex(1):c8,61,00") << QStringLiteral("V") << text(QStringLiteral("Ča"));
    // The byte 5c is a backslash within the text, while the backslash after the comma joins the
    // lines, here with a CRLF behind it.
    QTest::newRow("hex(2) ANSI text, continued")
        << QByteArray("\"V\"=hex(2):25,41,50,50,44,41,54,41,25,5c,\\\r\n  9a,00")
        << QStringLiteral("V")
        << RegistryValue { Type::ExpandString, utf16(QStringLiteral("%APPDATA%\\š")) };
    // Although the type is reported as Other, its data is text and is converted too: five bytes
    // become ten, with c8 turning into 0C 01.
    QTest::newRow("hex(7) ANSI multi-text")
        << QByteArray("\"V\"=hex(7):41,00,c8,00,00") << QStringLiteral("V")
        << RegistryValue { Type::Other, QByteArray("A\0\0\0\x0C\x01\0\0\0\0", 10) };
    QTest::newRow("hex(4) stays bytes")
        << QByteArray("\"V\"=hex(4):07,00,00,00") << QStringLiteral("V") << dword("\x07\0\0\0");
}

// The older export of the registry editor: header REGEDIT4, the file in Windows-1250, and the
// hex data of the text types in Windows-1250 bytes where the current format has UTF-16.
void TestRegFileStore::readsRegedit4()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, name);
    QFETCH(RegistryValue, value);

    writeFile(filePath(),
              "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\QUBEN Computers\\Tavix]\r\n" + line
                  + "\r\n\"Good\"=\"ok\"\r\n\r\n");
    const RegFileStore store(filePath());
    QVERIFY(store.keyExists());
    QCOMPARE(store.value(name), std::optional<RegistryValue>(value));
    QCOMPARE(store.value(QStringLiteral("Good")),
             std::optional<RegistryValue>(text(QStringLiteral("ok"))));
}

// A save over an older export writes the current format, every value the board does not write
// turned into it: read again, each value is the same as before.
void TestRegFileStore::regedit4IsWrittenInTheCurrentFormat()
{
    // The letter a is written as \x61 after another hex escape because C++ lets such an escape run
    // on through every following hex digit: \xC8a would be read as one number.
    writeFile(filePath(),
              "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\QUBEN Computers\\Tavix]\r\n"
              "\"DBPath\"=\"\xC8\x61\xE8\x61k:firma\"\r\n"
              "\"Future\"=hex(7):41,00,c8,00,00\r\n"
              "\"Expand\"=hex(2):9a,00\r\n"
              "\"Font\"=hex:c8,e8\r\n"
              "\"HideTime\"=dword:00000009\r\n\r\n");
    RegFileStore store(filePath());
    const QStringList names { QStringLiteral("DBPath"), QStringLiteral("Future"),
                              QStringLiteral("Expand"), QStringLiteral("Font") };
    // The values are collected before the save, since afterwards the store answers from the
    // converted file.
    QList<std::optional<RegistryValue>> before;
    for (const QString &name : names)
        before.append(store.value(name));

    store.write({ { QStringLiteral("HideTime"), integerValue(5) } });
    // Text becomes UTF-8, so C8 turns into C4 8C. Data of the text types becomes UTF-16, so 9a,00
    // turns into 61,01,00,00. The plain binary Font keeps its two bytes, and HideTime is replaced
    // in its old place.
    QCOMPARE(readAll(filePath()),
             header + keyLine
                 + "\"DBPath\"=\"\xC4\x8C\x61\xC4\x8D\x61k:firma\"\n"
                   "\"Future\"=hex(7):41,00,00,00,0c,01,00,00,00,00\n"
                   "\"Expand\"=hex(2):61,01,00,00\n"
                   "\"Font\"=hex:c8,e8\n"
                   "\"HideTime\"=dword:00000005\n"
                   "\n");
    for (qsizetype i = 0; i < names.size(); ++i)
        QCOMPARE(store.value(names[i]), before[i]);
    // The loop above would also pass if a text were misread the same way both times, so one value
    // is compared with its known text.
    QCOMPARE(store.value(QStringLiteral("DBPath")),
             std::optional<RegistryValue>(text(QStringLiteral("Čačak:firma"))));
}

// Neither the folder nor the file exists at first. One write has to create both, and the store
// that found no key before must then report it.
void TestRegFileStore::writeCreatesFolderAndKey()
{
    RegFileStore store(m_dir->filePath(QStringLiteral("QUBEN Computers/Tavix.reg")));
    QVERIFY(!store.keyExists());
    store.write({ { QStringLiteral("HideTime"), integerValue(5) } });
    QVERIFY(store.keyExists());
    QCOMPARE(store.value(QStringLiteral("HideTime")),
             std::optional<RegistryValue>(integerValue(5)));
    QCOMPARE(readAll(store.path()), header + keyLine + "\"HideTime\"=dword:00000005\n\n");
}

void TestRegFileStore::writeKeepsUnknownValuesAndDropsGarbage()
{
    // Unknown values keep their exact lines and places; the board's values are replaced where
    // they stand or added at the end; lines that are no value of the key go.
    writeFile(filePath(),
              header + "[HKEY_CURRENT_USER\\Software\\Other]\n\"X\"=\"other key\"\n\n" + keyLine
                  + "\"Future\"=hex(7):41,00,00,00,\\\n    00,00\n"
                    "; comment\n"
                    "garbage line\n"
                    "\"HideTime\"=dword:00000009\n"
                    "  \"Odd\"  =  \"spacing\"  \n"
                    "\"Broken\"=dword:zz\n");
    RegFileStore store(filePath());
    // The name differs from the one in the file only by case: it replaces that line where it
    // stands and brings its own spelling. DBPath has no line yet and goes to the end.
    store.write({ { QStringLiteral("HIDETIME"), integerValue(5) },
                  { QStringLiteral("DBPath"), textValue(QStringLiteral("db")) } });

    QCOMPARE(readAll(filePath()),
             header + keyLine
                 + "\"Future\"=hex(7):41,00,00,00,\\\n    00,00\n"
                   "\"HIDETIME\"=dword:00000005\n"
                   "  \"Odd\"  =  \"spacing\"  \n"
                   "\"Broken\"=dword:zz\n"
                   "\"DBPath\"=\"db\"\n"
                   "\n");
    QCOMPARE(store.value(QStringLiteral("Future"))->type, Type::Other);
}

// Without a valid header nothing in the file is taken as a value, so even the well-formed line for
// Old is gone after the save.
void TestRegFileStore::writeReplacesAnUnreadableFile()
{
    writeFile(filePath(), QByteArray::fromHex("00ff00ff") + keyLine + "\"Old\"=\"x\"\n");
    RegFileStore store(filePath());
    store.write({ { QStringLiteral("V"), integerValue(1) } });
    QCOMPARE(readAll(filePath()), header + keyLine + "\"V\"=dword:00000001\n\n");
}

// Each row is a value that cannot be written as a line. Data of type Other is kept when it is
// already in the file, but a caller cannot write it, as the type does not say which number to put
// in hex(...). A line break or NUL in a name would spoil the line itself.
void TestRegFileStore::writeRefusesValuesWithoutAForm_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<RegistryValue>("value");
    QTest::newRow("other type") << QStringLiteral("Bad")
                                << RegistryValue { Type::Other, QByteArray("x") };
    QTest::newRow("line break in the name") << QStringLiteral("Bad\nName") << integerValue(1);
    QTest::newRow("NUL in the name") << QStringLiteral("Bad") + QChar(0) << integerValue(1);
}

// The bad value stands between two good ones, so a save that wrote as it went would show up as a
// changed A.
void TestRegFileStore::writeRefusesValuesWithoutAForm()
{
    QFETCH(QString, name);
    QFETCH(RegistryValue, value);

    const QByteArray old = header + keyLine + "\"A\"=dword:00000001\n";
    writeFile(filePath(), old);
    RegFileStore store(filePath());
    try {
        store.write({ { QStringLiteral("A"), integerValue(2) },
                      { name, value },
                      { QStringLiteral("C"), integerValue(3) } });
        QFAIL("no SettingsError");
    } catch (const SettingsError &error) {
        const QString message = QString::fromUtf8(error.what());
        QVERIFY2(message.contains(filePath()), qPrintable(message));
    }
    // All or nothing: the value before the bad one is not written either.
    QCOMPARE(readAll(filePath()), old);
}

void TestRegFileStore::writeRefusesAnOversizedFile()
{
    const QByteArray old = header + keyLine + "\"Msgs\"=\"short\"\n";
    writeFile(filePath(), old);
    RegFileStore store(filePath());
    // The text alone already has as many characters as the file may have bytes, so the header, the
    // key line and the name take it over the limit.
    QVERIFY_THROWS_EXCEPTION(
        SettingsError,
        store.write(
            { { QStringLiteral("Msgs"), textValue(QString(RegFileStore::maxFileSize, u'x')) } }));
    QCOMPARE(readAll(filePath()), old);

    // Just below the limit is fine, and reads back.
    const QString large(RegFileStore::maxFileSize - 200, u'y');
    store.write({ { QStringLiteral("Msgs"), textValue(large) } });
    QCOMPARE(readText(store, QStringLiteral("Msgs"), QString()), large);
}

void TestRegFileStore::writeFailsWhenTheFolderCannotBeCreated()
{
    // A file stands where the folder should be; no permission trick, so this holds for root too.
    writeFile(m_dir->filePath(QStringLiteral("QUBEN Computers")), "not a folder");
    RegFileStore store(m_dir->filePath(QStringLiteral("QUBEN Computers/Tavix.reg")));
    try {
        store.write({ { QStringLiteral("V"), integerValue(1) } });
        QFAIL("no SettingsError");
    } catch (const SettingsError &error) {
        const QString message = QString::fromUtf8(error.what());
        QVERIFY2(message.contains(m_dir->filePath(QStringLiteral("QUBEN Computers"))),
                 qPrintable(message));
    }
    QCOMPARE(readAll(m_dir->filePath(QStringLiteral("QUBEN Computers"))),
             QByteArray("not a folder"));
}

void TestRegFileStore::writeFailsIntoAReadOnlyFolder()
{
    if (geteuid() == 0)
        QSKIP(
            "root writes into read-only folders; failedSaveLeavesTheOldFileWhole covers the fault");
    const QString folder = m_dir->filePath(QStringLiteral("ro"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/Tavix.reg");
    const QByteArray old = header + keyLine + "\"V\"=dword:00000001\n";
    writeFile(path, old);
    // Only the folder loses its write permission; the old file itself stays writable. A save that
    // overwrote the file in place would therefore succeed, and the expected error shows that
    // saving needs to create something in the folder.
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    RegFileStore store(path);
    // The outcome is only noted here and checked later. A check failing inside the try block would
    // return before the permissions are restored, and the temporary folder could then not be
    // emptied.
    bool thrown = false;
    try {
        store.write({ { QStringLiteral("V"), integerValue(2) } });
    } catch (const SettingsError &error) {
        thrown = QString::fromUtf8(error.what()).contains(path);
    }
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(thrown);
    QCOMPARE(readAll(path), old);
}

void TestRegFileStore::pathThatIsAFolder()
{
    // Something that cannot be read stands at the file's place: nothing is read from it, and
    // a save must not replace it blindly.
    QVERIFY(QDir().mkpath(filePath()));
    // The file inside lets the last check show that the folder and its contents survive the
    // refused save.
    writeFile(filePath() + QStringLiteral("/inside"), "kept");
    RegFileStore store(filePath());
    QVERIFY(!store.keyExists());
    QVERIFY(!store.value(QStringLiteral("V")));
    try {
        store.write({ { QStringLiteral("V"), integerValue(1) } });
        QFAIL("no SettingsError");
    } catch (const SettingsError &error) {
        const QString message = QString::fromUtf8(error.what());
        QVERIFY2(message.contains(filePath()), qPrintable(message));
    }
    QCOMPARE(readAll(filePath() + QStringLiteral("/inside")), QByteArray("kept"));
}

void TestRegFileStore::failedSaveLeavesTheOldFileWhole()
{
    // The disk fills up during the save: the process may not make files larger than 64 KiB,
    // and the new file would be larger. The save must fail, leave the old file as it was and
    // leave no temporary file behind.
    const QByteArray old = header + keyLine + "\"Msgs\"=\"old\"\n";
    writeFile(filePath(), old);
    RegFileStore store(filePath());

    rlimit saved {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process when a write passes the size limit. Ignored, it lets
    // the write fail with an ordinary error that the store can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without special rights.
    small.rlim_cur = 64 * 1024;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString message;
    try {
        // 200000 characters are well over the 65536 bytes allowed, so the limit is hit while the
        // new contents are being written.
        store.write({ { QStringLiteral("Msgs"), textValue(QString(200000, u'n')) } });
    } catch (const SettingsError &error) {
        message = QString::fromUtf8(error.what());
    }
    // The limit and the signal handler apply to the whole process, so both are restored before the
    // first check that could return. If nothing was thrown, the message is still empty and that
    // check fails.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY2(message.contains(filePath()), qPrintable(message));
    QCOMPARE(readAll(filePath()), old);
    // Hidden files are listed too, so a leftover temporary file with a leading dot would be
    // noticed.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList { QStringLiteral("Tavix.reg") });
}

void TestRegFileStore::killedSaveLeavesAWholeFile()
{
    // A child process saves two alternating sets of values in a loop and is killed at whatever
    // point of a save it has reached; the file must hold one whole set each time. A random
    // pause before each kill spreads the kills over the phases of a save.
    const QString path = filePath();
    // The folder is the same for all rounds, so from the second one on each child starts with the
    // file its killed predecessor left.
    for (int round = 0; round < 30; ++round) {
        QProcess saver;
        saver.start(QStringLiteral(REGFILE_SAVELOOP), { path });
        QVERIFY(saver.waitForStarted());
        int saves = 0;
        // Each line the child prints is counted as one save. Waiting for one, two or three of
        // them, depending on the round, means a file exists before the kill and varies which set
        // is being written.
        while (saves < 1 + round % 3) {
            QVERIFY(saver.waitForReadyRead(60000));
            while (saver.canReadLine()) {
                saver.readLine();
                ++saves;
            }
        }
        // The pause is given in microseconds, from 0 up to just under 20 ms.
        QThread::usleep(QRandomGenerator::global()->bounded(20000));
        saver.kill();
        QVERIFY(saver.waitForFinished());
        // A killed process is reported as a crash. A normal exit would mean that the child had
        // stopped by itself and the round had tested nothing.
        QCOMPARE(saver.exitStatus(), QProcess::CrashExit);

        // A new store is needed in each round, because a store keeps what it read first.
        const RegFileStore store(path);
        QVERIFY(store.keyExists());
        const QString tag = readText(store, QStringLiteral("Tag"), QString());
        QVERIFY2(tag == u"A" || tag == u"B", qPrintable(tag));
        // The three values check each other: the tag names the set, the long text must be 300000
        // copies of that letter, and an even counter belongs to A, an odd one to B. A mixture of
        // two saves would break at least one match.
        QCOMPARE(readText(store, QStringLiteral("Msgs"), QString()), QString(300000, tag.front()));
        const qint32 counter = readInteger(store, QStringLiteral("Counter"), -1);
        QCOMPARE(QChar(counter % 2 == 0 ? u'A' : u'B'), tag.front());
    }
}

void TestRegFileStore::userSettingsPathFollowsXdgConfigHome()
{
    // A null result means the variable was not set, which differs from set but empty. The first
    // case is restored by removing the variable, the second by writing the empty value back.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir->path()));
    const QString path = userSettingsPath();
    if (saved.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", saved);
    // Compared only after the environment is restored, so a mismatch does not leave later code
    // with a path into the temporary folder.
    QCOMPARE(path, m_dir->path() + QStringLiteral("/QUBEN Computers/Tavix.reg"));
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc output is included
// below because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestRegFileStore)
#include "tst_regfilestore.moc"
