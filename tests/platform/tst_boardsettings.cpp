/*
 * Checks how the board's settings are read from and written to a registry export file in a
 * temporary folder. A load test writes hand-made bytes, reads them with loadSettings through a
 * RegFileStore and compares the result with the settings expected, as text first and then by
 * equality. The expected settings start from the defaults for 96 dpi, the resolution those loads
 * use too, so the font heights agree. The save tests look at what saveSettings hands to a
 * recording store, at the file it leaves behind and at what a second load makes of that file. A
 * fresh folder replaces the old one before each test row, so rows share no files.
 */
#include "platform/boardsettings.h"
#include "platform/regfilestore.h"
#include "platform/settingsstore.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <functional>

// QTest keeps the cells of a data column by meta type, which is how whole BoardSettings objects
// get from the _data methods to QFETCH.
Q_DECLARE_METATYPE(BoardSettings)

namespace {

using Type = RegistryValue::Type;

// The blank line ends the header. A file without these bytes in front is read as defaults, as the
// row "missing header" expects.
const QByteArray header = "Windows Registry Editor Version 5.00\n\n";
const QByteArray keyLine = "[HKEY_CURRENT_USER\\Software\\QUBEN Computers\\Tavix]\n";

// The order in which saveSettings must hand over the values. saveWritesAllInOrder compares whole
// lists, so a setting that is added, dropped or moved there must change here too.
const QStringList valueOrder = {
    QStringLiteral("DBPath"),          QStringLiteral("AktivniPlaneri"),
    QStringLiteral("HideMouse"),       QStringLiteral("HideTime"),
    QStringLiteral("DefFont"),         QStringLiteral("HeaderFont"),
    QStringLiteral("BackColor"),       QStringLiteral("AltBackColor"),
    QStringLiteral("HeaderColor"),     QStringLiteral("RefreshInterval"),
    QStringLiteral("PageRefInterval"), QStringLiteral("SecondMonitor"),
    QStringLiteral("ShowMessages"),    QStringLiteral("Msgs"),
    QStringLiteral("MsgsShowPeriod"),  QStringLiteral("ScreenOffOutsideHours"),
    QStringLiteral("OpeningHours"),    QStringLiteral("ScreenOffCommand"),
    QStringLiteral("ScreenOnCommand"),
};

// Puts a font on one line: flags show as letters or dashes, so a bold font that is not italic
// gives "B---". The colour is padded to eight hex digits, and the hex dump at the end shows
// differences in fields that have no text of their own here.
QString describe(const BoardFont &font)
{
    return QStringLiteral("%1/%2/%3%4%5%6/cs%7/p%8/$%9/%10")
        .arg(font.name())
        .arg(font.height())
        .arg(QChar(font.bold() ? u'B' : u'-'))
        .arg(QChar(font.italic() ? u'I' : u'-'))
        .arg(QChar(font.underline() ? u'U' : u'-'))
        .arg(QChar(font.strikeOut() ? u'S' : u'-'))
        .arg(font.charset())
        .arg(int(font.pitch()))
        .arg(font.colour(), 8, 16, QLatin1Char('0'))
        .arg(QString::fromLatin1(font.logFont().toHex()));
}

// Every field in a line of its own, so a failed comparison shows which one differs.
QString describe(const BoardSettings &s)
{
    // Eight digits with leading zeros keep colours comparable by eye: 0x005E5959 prints as
    // 005e5959.
    const auto colour
        = [](Colour c) { return QStringLiteral("%1").arg(c, 8, 16, QLatin1Char('0')); };
    return QStringList {
        QStringLiteral("DBPath=%1").arg(s.DBPath),
        QStringLiteral("AktivniPlaneri=%1").arg(s.AktivniPlaneri),
        QStringLiteral("HideMouse=%1").arg(s.HideMouse),
        QStringLiteral("HideTime=%1").arg(s.HideTime),
        QStringLiteral("DefFont=%1").arg(describe(s.DefFont)),
        QStringLiteral("HeaderFont=%1").arg(describe(s.HeaderFont)),
        QStringLiteral("BackColor=%1").arg(colour(s.BackColor)),
        QStringLiteral("AltBackColor=%1").arg(colour(s.AltBackColor)),
        QStringLiteral("HeaderColor=%1").arg(colour(s.HeaderColor)),
        QStringLiteral("RefreshInterval=%1").arg(s.RefreshInterval),
        QStringLiteral("PageRefInterval=%1").arg(s.PageRefInterval),
        QStringLiteral("SecondMonitor=%1").arg(s.SecondMonitor),
        QStringLiteral("ShowMessages=%1").arg(s.ShowMessages),
        QStringLiteral("Msgs=%1").arg(s.Msgs),
        QStringLiteral("MsgsShowPeriod=%1").arg(s.MsgsShowPeriod),
        QStringLiteral("ScreenOffOutsideHours=%1").arg(s.ScreenOffOutsideHours),
        QStringLiteral("OpeningHours=%1").arg(s.OpeningHours.toText()),
        QStringLiteral("ScreenOffCommand=%1").arg(s.ScreenOffCommand),
        QStringLiteral("ScreenOnCommand=%1").arg(s.ScreenOnCommand),
    }
        .join(u'\n');
}

// Builds an expected result as the defaults plus one edit, so a row states just what differs and
// the comparison still covers the settings that must stay as they were. The function runs before
// this returns, so a lambda may capture the caller's locals by reference.
BoardSettings changed(const std::function<void(BoardSettings &)> &change)
{
    BoardSettings settings = defaultSettings(96);
    change(settings);
    return settings;
}

// Gives the bytes as a binary value in the file's syntax, on a single line: the bytes 31 00 become
// "hex:31,00".
QByteArray hexList(const QByteArray &bytes)
{
    return "hex:" + bytes.toHex(',');
}

// Builds the 64-byte font record by hand rather than through BoardFont, so the tests have an
// independent picture of the layout: colour at byte 0, height at 4, weight at 20, character set at
// 27, face name from 32. Numbers are little-endian and bytes not set here stay zero.
QByteArray fontRecord(qint32 height, const QByteArray &face, quint8 charset, quint32 colour)
{
    QByteArray record(64, '\0');
    qToLittleEndian(colour, record.data());
    qToLittleEndian(height, record.data() + 4);
    qToLittleEndian<qint32>(400, record.data() + 20);
    record[27] = char(charset);
    // Overwrites as many bytes as the name has, so the record stays 64 bytes long. The name must
    // be shorter than 32 bytes to leave a NUL after it.
    record.replace(32, face.size(), face);
    return record;
}

// A file that cannot be opened and an empty file both give an empty array.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Remembers what is written, to check what saveSettings hands to the store.
class RecordingStore : public SettingsStore
{
public:
    // The store claims to be empty, so nothing read back from it can influence what is saved.
    bool keyExists() const override { return false; }
    std::optional<RegistryValue> value(const QString &) const override { return std::nullopt; }
    void write(const QList<QPair<QString, RegistryValue>> &values) override
    {
        // Each call is kept as a batch of its own, which lets a test see that all values came in a
        // single write.
        writes.append(values);
    }

    QList<QList<QPair<QString, RegistryValue>>> writes;
};

} // namespace

// QTest runs the private slots as tests and feeds each one from the slot of the same name ending
// in _data, if there is one. A new test needs no other registration than its declaration here.
class TestBoardSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void defaultsWithNoFile_data();
    void defaultsWithNoFile();
    void storedValuesAndTheirFaults_data();
    void storedValuesAndTheirFaults();
    void badFiles_data();
    void badFiles();
    void unreadableHoursGiveTheDefaultsWithALogLine_data();
    void unreadableHoursGiveTheDefaultsWithALogLine();
    void saveWritesAllInOrder();
    void saveThenLoadGivesEqualSettings_data();
    void saveThenLoadGivesEqualSettings();
    void storedFontRecordKeptThroughLoadAndSave();
    void saveKeepsUnknownValues();
    void saveFailureIsASettingsError();

private:
    // The file lies in a subfolder that init does not create. Tests that need a file make the
    // folder through writeFile; the others leave it to the store.
    QString path() const { return m_dir->filePath(QStringLiteral("QUBEN Computers/Tavix.reg")); }
    void writeFile(const QByteArray &bytes);

    // Held by pointer so that init can replace it; destroying the old object removes its folder
    // and files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// QTest calls this before each test and before each data row, so a file written for one row is
// gone in the next.
void TestBoardSettings::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestBoardSettings::writeFile(const QByteArray &bytes)
{
    // QFile does not create missing folders, so the subfolder has to exist before the file is
    // opened.
    QVERIFY(QDir().mkpath(QFileInfo(path()).path()));
    QFile file(path());
    // Opened without text mode, so line ends, NULs and noise reach the disk exactly as the row
    // gives them; badFiles later compares the file byte for byte.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

void TestBoardSettings::defaultsWithNoFile_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<qint32>("defHeight");
    QTest::addColumn<qint32>("headerHeight");
    // A height is the negated point size times dpi / 72, rounded: 19 points at 96 dpi is 25.33 and
    // gives -25, 15 points gives -20.
    QTest::newRow("96 dpi") << 96 << -25 << -20;
    // Here rounding goes up: 19 * 120 / 72 is 31.67 and gives -32, while 15 points is exactly 25.
    QTest::newRow("120 dpi") << 120 << -32 << -25;
}

void TestBoardSettings::defaultsWithNoFile()
{
    QFETCH(int, dpi);
    QFETCH(qint32, defHeight);
    QFETCH(qint32, headerHeight);

    const RegFileStore store(path());
    const BoardSettings s = loadSettings(store, dpi);
    QCOMPARE(s.DBPath, QString());
    QCOMPARE(s.AktivniPlaneri, QString());
    QCOMPARE(s.HideMouse, true);
    QCOMPARE(s.HideTime, 5);
    QCOMPARE(s.BackColor, Colour(0x005E5959));
    QCOMPARE(s.AltBackColor, Colour(0x00746D6D));
    QCOMPARE(s.HeaderColor, Colour(0x004D4D4D));
    QCOMPARE(s.RefreshInterval, 180);
    QCOMPARE(s.PageRefInterval, 60);
    QCOMPARE(s.SecondMonitor, false);
    QCOMPARE(s.ShowMessages, false);
    QCOMPARE(s.Msgs, QString());
    QCOMPARE(s.MsgsShowPeriod, 45);
    QCOMPARE(s.ScreenOffOutsideHours, false);
    QCOMPARE(s.OpeningHours, WeekHours::defaults());
    QCOMPARE(s.ScreenOffCommand, QString());
    QCOMPARE(s.ScreenOnCommand, QString());

    // The default fonts: Tahoma, 19 and 15 points, character set 238, their colours, and
    // nothing else of a new font object changed.
    const struct
    {
        const BoardFont &font;
        qint32 height;
        Colour colour;
    } fonts[]
        = { { s.DefFont, defHeight, 0x00F0F0F0 }, { s.HeaderFont, headerHeight, 0x00B6F1CF } };
    for (const auto &[font, height, colour] : fonts) {
        // Comparing the whole record also catches a change in a field that has no check of its own
        // below.
        QCOMPARE(font.toRecord(), fontRecord(height, "Tahoma", 238, colour));
        QCOMPARE(font.name(), QStringLiteral("Tahoma"));
        QVERIFY(!font.bold() && !font.italic() && !font.underline() && !font.strikeOut());
        QCOMPARE(font.pitch(), BoardFont::Pitch::Default);
    }
    // Turning the height back into points must undo the rounding: 25 * 72 / 96 is 18.75 and gives
    // 19, and at 120 dpi 32 * 72 / 120 is 19.2 and gives 19 as well.
    QCOMPARE(s.DefFont.size(dpi), 19);
    QCOMPARE(s.HeaderFont.size(dpi), 15);
    // Loading only reads; it must not leave a file of defaults behind.
    QVERIFY(!QFileInfo::exists(path()));
}

// Each row stores the lines for one setting, or for the two commands, in a form the loader must
// either convert or replace by the default. The settings not named in a row must keep their
// defaults.
void TestBoardSettings::storedValuesAndTheirFaults_data()
{
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<BoardSettings>("expected");

    const BoardSettings defaults = defaultSettings(96);
    QTest::newRow("HideMouse as text 1")
        << QByteArray("\"HideMouse\"=\"1\"\n") << changed([](auto &s) { s.HideMouse = true; });
    // The default is true, so a result of false shows that the text was really read as a number.
    QTest::newRow("HideMouse as text 0")
        << QByteArray("\"HideMouse\"=\"0\"\n") << changed([](auto &s) { s.HideMouse = false; });
    // A switch is on for a number other than 0, not just for 1.
    QTest::newRow("HideMouse as DWORD 2") << QByteArray("\"HideMouse\"=dword:00000002\n")
                                          << changed([](auto &s) { s.HideMouse = true; });
    QTest::newRow("HideMouse as text that is no number")
        << QByteArray("\"HideMouse\"=\"ne\"\n") << defaults;
    QTest::newRow("RefreshInterval as text 300")
        << QByteArray("\"RefreshInterval\"=\"300\"\n")
        << changed([](auto &s) { s.RefreshInterval = 300; });
    // Zero is a value like others here and must not be taken for a missing one, which would give
    // the default 60.
    QTest::newRow("PageRefInterval 0") << QByteArray("\"PageRefInterval\"=dword:00000000\n")
                                       << changed([](auto &s) { s.PageRefInterval = 0; });
    // The DWORD is read as a signed 32-bit number, so ffffffff is -1 and not 4294967295.
    QTest::newRow("HideTime negative")
        << QByteArray("\"HideTime\"=dword:ffffffff\n") << changed([](auto &s) { s.HideTime = -1; });
    QTest::newRow("BackColor clBlack") << QByteArray("\"BackColor\"=\"clBlack\"\n")
                                       << changed([](auto &s) { s.BackColor = clBlack; });
    // Colour names are matched without regard to case.
    QTest::newRow("BackColor CLBLACK") << QByteArray("\"BackColor\"=\"CLBLACK\"\n")
                                       << changed([](auto &s) { s.BackColor = clBlack; });
    QTest::newRow("BackColor $00FF0000") << QByteArray("\"BackColor\"=\"$00FF0000\"\n")
                                         << changed([](auto &s) { s.BackColor = 0x00FF0000; });
    // Decimal text is a colour too: 255 is 0x000000FF, the same value as clRed.
    QTest::newRow("BackColor 255")
        << QByteArray("\"BackColor\"=\"255\"\n") << changed([](auto &s) { s.BackColor = clRed; });
    // A system colour keeps its symbolic value and is not turned into the colour it stands for on
    // screen.
    QTest::newRow("AltBackColor system colour")
        << QByteArray("\"AltBackColor\"=\"clBtnFace\"\n")
        << changed([](auto &s) { s.AltBackColor = clBtnFace; });
    // Mended: a colour text that is neither a name nor a number gives that colour's default.
    QTest::newRow("BackColor garbage") << QByteArray("\"BackColor\"=\"tamno plava\"\n") << defaults;
    QTest::newRow("HeaderColor empty") << QByteArray("\"HeaderColor\"=\"\"\n") << defaults;
    // Colours are taken from text only. The same number written as the text "255" would be
    // accepted.
    QTest::newRow("HeaderColor as DWORD")
        << QByteArray("\"HeaderColor\"=dword:000000ff\n") << defaults;
    QTest::newRow("DefFont of 10 bytes") << "\"DefFont\"=" + hexList(QByteArray(10, '\x11')) + "\n"
                                         << defaults;
    // One byte short of a record: only exactly 64 bytes make a font, and a shorter record is not
    // filled up. The row with 65 bytes tests the other side of this limit.
    QTest::newRow("DefFont of 63 bytes") << "\"DefFont\"=" + hexList(QByteArray(63, '\x11')) + "\n"
                                         << defaults;
    // Mended: longer records and values of another type give the default font.
    QTest::newRow("DefFont of 65 bytes") << "\"DefFont\"=" + hexList(QByteArray(65, '\x11')) + "\n"
                                         << defaults;
    QTest::newRow("DefFont as text") << QByteArray("\"DefFont\"=\"Arial,12\"\n") << defaults;
    QTest::newRow("DefFont as DWORD") << QByteArray("\"DefFont\"=dword:00000010\n") << defaults;
    // The length is right, but type 4 is a DWORD and not binary, so the type alone must rule the
    // value out.
    QTest::newRow("DefFont 64 bytes of another type")
        << "\"DefFont\"=hex(4):" + QByteArray(64, '\0').toHex(',') + "\n"
        << defaults;
    // Both font rows use this record. fromRecord gives a font here because the record has the full
    // 64 bytes, which the dereference below relies on.
    const QByteArray arial = fontRecord(-16, "Arial", 0, clYellow);
    QTest::newRow("DefFont of 64 bytes") << "\"DefFont\"=" + hexList(arial)
            + "\n" << changed([&](auto &s) { s.DefFont = *BoardFont::fromRecord(arial); });
    QTest::newRow("HeaderFont of 64 bytes") << "\"HeaderFont\"=" + hexList(arial)
            + "\n" << changed([&](auto &s) { s.HeaderFont = *BoardFont::fromRecord(arial); });
    // Type 1 is text in UTF-16, low byte first: 3c,00 is "<" and 0d,00,0a,00 the line break. The
    // closing 00,00 ends the text and is not part of it.
    QTest::newRow("Msgs with line breaks")
        << QByteArray("\"Msgs\"=hex(1):3c,00,62,00,3e,00,0d,00,0a,00,78,00,00,00\n")
        << changed([](auto &s) { s.Msgs = QStringLiteral("<b>\r\nx"); });
    // Type 2 is text with variables to expand. The text must come through as stored, with %x% left
    // alone.
    QTest::newRow("DBPath as REG_EXPAND_SZ")
        << QByteArray("\"DBPath\"=hex(2):61,00,3a,00,25,00,78,00,25,00,00,00\n")
        << changed([](auto &s) { s.DBPath = QStringLiteral("a:%x%"); });
    // Plain binary data is accepted as UTF-16 text, even without a closing NUL: 31,00,2c,00,32,00
    // is "1,2".
    QTest::newRow("AktivniPlaneri as binary text")
        << QByteArray("\"AktivniPlaneri\"=hex:31,00,2c,00,32,00\n")
        << changed([](auto &s) { s.AktivniPlaneri = QStringLiteral("1,2"); });
    // Type b is a 64-bit number, low byte first, so 1e in the first of its eight bytes is 30.
    QTest::newRow("MsgsShowPeriod as QWORD")
        << QByteArray("\"MsgsShowPeriod\"=hex(b):1e,00,00,00,00,00,00,00\n")
        << changed([](auto &s) { s.MsgsShowPeriod = 30; });
    // Type 7 is a list of strings. Its one entry is "1", yet a list is not converted to a switch,
    // so the default false stays.
    QTest::newRow("SecondMonitor as multi-string")
        << QByteArray("\"SecondMonitor\"=hex(7):31,00,00,00,00,00\n") << defaults;
    QTest::newRow("ScreenOffOutsideHours on")
        << QByteArray("\"ScreenOffOutsideHours\"=dword:00000001\n")
        << changed([](auto &s) { s.ScreenOffOutsideHours = true; });
    // The first range ends before it starts and so runs into the next day. The text has seven
    // fields separated by semicolons, Monday first, and "-" is a closed day.
    QTest::newRow("OpeningHours past midnight")
        << QByteArray("\"OpeningHours\"=\"22:00-06:00;-;-;-;-;-;08:00-12:00\"\n")
        << changed([](auto &s) {
               s.OpeningHours
                   = *WeekHours::fromText(QStringLiteral("22:00-06:00;-;-;-;-;-;08:00-12:00"));
           });
    QTest::newRow("OpeningHours as DWORD")
        << QByteArray("\"OpeningHours\"=dword:00000007\n") << defaults;
    QTest::newRow("the commands") << QByteArray(
        "\"ScreenOffCommand\"=\"cec-ctl --to 0 --standby\"\n"
        "\"ScreenOnCommand\"=\"cec-ctl --to 0 --image-view-on\"\n")
                                  << changed([](auto &s) {
                                         s.ScreenOffCommand
                                             = QStringLiteral("cec-ctl --to 0 --standby");
                                         s.ScreenOnCommand
                                             = QStringLiteral("cec-ctl --to 0 --image-view-on");
                                     });
}

void TestBoardSettings::unreadableHoursGiveTheDefaultsWithALogLine_data()
{
    QTest::addColumn<QByteArray>("stored");

    QTest::newRow("hour out of range") << QByteArray("07:00-25:00;-;-;-;-;-;-");
    // The hours need one field for each day of the week, so six valid fields are refused as a
    // whole instead of leaving Sunday closed.
    QTest::newRow("six days") << QByteArray("07:00-19:00;-;-;-;-;-");
    QTest::newRow("words") << QByteArray("od 7 do 19");
}

// The board would otherwise darken at hours nobody chose without saying why.
void TestBoardSettings::unreadableHoursGiveTheDefaultsWithALogLine()
{
    QFETCH(QByteArray, stored);

    writeFile(header + keyLine + "\"ScreenOffOutsideHours\"=dword:00000001\n\"OpeningHours\"=\""
              + stored + "\"\n");
    // This must come before the load, since it announces a message that is still to come. QTest
    // fails the test if the warning does not appear, and the anchors ^ and $ make the pattern
    // cover the whole message.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^OpeningHours \".*\" cannot be read; "
                                                           "the default hours are used: Mon "
                                                           "07:00-19:00, .*, Sun closed$")));
    const BoardSettings loaded = loadSettings(RegFileStore(path()), 96);
    // Bad hours replace only the hours; the switch stored next to them keeps its value.
    QVERIFY(loaded.ScreenOffOutsideHours);
    QCOMPARE(loaded.OpeningHours, WeekHours::defaults());
}

void TestBoardSettings::storedValuesAndTheirFaults()
{
    QFETCH(QByteArray, lines);
    QFETCH(BoardSettings, expected);

    writeFile(header + keyLine + lines);
    const BoardSettings loaded = loadSettings(RegFileStore(path()), 96);
    // The text comparison comes first because its failure message names the setting; the equality
    // check after it catches a difference that the text would not show.
    QCOMPARE(describe(loaded), describe(expected));
    QVERIFY(loaded == expected);
}

// Two kinds of damage are told apart here. A bad line costs only its own value and the good lines
// around it still count, while a file without a header or over the size limit gives the defaults
// throughout.
void TestBoardSettings::badFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<BoardSettings>("expected");

    const BoardSettings defaults = defaultSettings(96);
    // Both values differ from the defaults, so goodRead proves that these lines were read;
    // HideTime 0000000a is 10 where the default is 5.
    const QByteArray good = "\"DBPath\"=\"srv:firma\"\n\"HideTime\"=dword:0000000a\n";
    const BoardSettings goodRead = changed([](auto &s) {
        s.DBPath = QStringLiteral("srv:firma");
        s.HideTime = 10;
    });

    QTest::newRow("garbage") << QByteArray("this is not a settings file\n{}[]\"=\n") << defaults;
    QTest::newRow("empty") << QByteArray() << defaults;
    QTest::newRow("missing header") << keyLine + good << defaults;
    // The number breaks off after four of its eight digits. It must be dropped, not read as 0, so
    // RefreshInterval stays at 180.
    QTest::newRow("truncated mid-line")
        << header + keyLine + good + "\"RefreshInterval\"=dword:0000" << goodRead;
    // The backslash continues the value on the next line, and the file ends inside that second
    // line.
    QTest::newRow("truncated mid-font")
        << header + keyLine + good + "\"DefFont\"=hex:00,00,\\\n  00,0" << goodRead;
    QTest::newRow("binary noise") << header + keyLine + good
            + QByteArray::fromHex("8950 4e47 0d0a 1a0a 0000 000d 4948 4452 ff00 fe")
            + "\n" << goodRead;
    QTest::newRow("noise instead of the file")
        << QByteArray::fromHex("1f8b0800000000000003cb48cdc9c95728cf2fca4901") << defaults;
    QTest::newRow("NUL bytes") << header + keyLine + QByteArray(100, '\0') + "\n" + good
                               << goodRead;
    // The length 13 is given because the literal holds a NUL, where QByteArray would otherwise
    // stop. The damaged Msgs is dropped and keeps its default.
    QTest::newRow("NUL bytes in a value")
        << header + keyLine + good + QByteArray("\"Msgs\"=\"a\0b\"\n", 13) << goodRead;
    // Tests both settings in opposite places: HideTime 1 stands before the good lines and loses to
    // 10, and "other" stands after them and wins over "srv:firma".
    QTest::newRow("duplicates, last wins")
        << header + keyLine + "\"HideTime\"=dword:00000001\n" + good + "\"DBPath\"=\"other\"\n"
        << changed([](auto &s) {
               s.DBPath = QStringLiteral("other");
               s.HideTime = 10;
           });
    QTest::newRow("unknown values")
        << header + keyLine + "\"Nepoznato\"=\"x\"\n\"Z\"=hex(7):00,00\n" + good << goodRead;
    // Length alone is no fault: the line of a million letters is skipped because it is no value,
    // but the text of 300000 letters must arrive complete.
    QTest::newRow("overlong lines") << header + keyLine + QByteArray(1000000, 'z') + "\n" + good
            + "\"Msgs\"=\"" + QByteArray(300000, 'm')
            + "\"\n" << changed([&](auto &s) {
        s = goodRead;
        s.Msgs = QString(300000, u'm');
    });
    // Each extra line has a well-known setting in a form that cannot be used for it, such as nine
    // bytes for a switch, one more than the longest number has. None of them may disturb the good
    // values.
    QTest::newRow("wrong types") << header + keyLine + good
            + "\"HideMouse\"=hex(7):00,00\n\"RefreshInterval\"=\"soon\"\n\"BackColor\"=dword:1\n"
              "\"DefFont\"=\"Tahoma\"\n\"Msgs\"=dword:00000001\n\"ShowMessages\"=hex:01,02,03,04,"
              "05,06,07,08,09\n" << goodRead;
    // The comment line alone is longer than maxFileSize, so the file is over the limit. It is
    // refused as a whole, even though good values stand at its beginning.
    QTest::newRow("oversized") << header + keyLine + good + "; "
            + QByteArray(RegFileStore::maxFileSize, 'x')
                               << defaults;
}

void TestBoardSettings::badFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(BoardSettings, expected);

    writeFile(file);
    const BoardSettings loaded = loadSettings(RegFileStore(path()), 96);
    QCOMPARE(describe(loaded), describe(expected));
    QVERIFY(loaded == expected);
    // Loading a damaged file must leave it as it was, so its contents are still there to look at
    // or repair by hand.
    QCOMPARE(readAll(path()), file);
}

// Checks the values twice: first the names, types and bytes handed to the store, then the order of
// the names in a real file.
void TestBoardSettings::saveWritesAllInOrder()
{
    BoardSettings s = defaultSettings(96);
    s.DBPath = QStringLiteral("srv:C:\\firma.fdb");
    // These colours cover both ways of writing one: clRed and clBtnFace are saved by name, while
    // the unchanged AltBackColor has none and is saved as $00746D6D.
    s.BackColor = clRed;
    s.HeaderColor = clBtnFace;
    s.SecondMonitor = true;

    RecordingStore recording;
    saveSettings(recording, s);
    // All values must come in one call, so the store gets the complete set at once.
    QCOMPARE(recording.writes.size(), 1);
    const QList<QPair<QString, RegistryValue>> &values = recording.writes.first();
    QStringList names;
    for (const auto &pair : values)
        names << pair.first;
    // This also makes the loop below sound: it indexes values by the length of expected, and equal
    // name lists mean that enough entries exist.
    QCOMPARE(names, valueOrder);

    // Numbers are four bytes, low byte first: B4 is 180, 3C is 60 and 2D is 45. Their length is
    // given explicitly because the bytes contain NULs.
    const QList<QPair<QString, RegistryValue>> expected = {
        { QStringLiteral("DBPath"), textValue(s.DBPath) },
        { QStringLiteral("AktivniPlaneri"), textValue(QString()) },
        { QStringLiteral("HideMouse"), { Type::Dword, QByteArray("\x01\0\0\0", 4) } },
        { QStringLiteral("HideTime"), { Type::Dword, QByteArray("\x05\0\0\0", 4) } },
        { QStringLiteral("DefFont"), { Type::Binary, fontRecord(-25, "Tahoma", 238, 0x00F0F0F0) } },
        { QStringLiteral("HeaderFont"),
          { Type::Binary, fontRecord(-20, "Tahoma", 238, 0x00B6F1CF) } },
        { QStringLiteral("BackColor"), textValue(QStringLiteral("clRed")) },
        { QStringLiteral("AltBackColor"), textValue(QStringLiteral("$00746D6D")) },
        { QStringLiteral("HeaderColor"), textValue(QStringLiteral("clBtnFace")) },
        { QStringLiteral("RefreshInterval"), { Type::Dword, QByteArray("\xB4\0\0\0", 4) } },
        { QStringLiteral("PageRefInterval"), { Type::Dword, QByteArray("\x3C\0\0\0", 4) } },
        { QStringLiteral("SecondMonitor"), { Type::Dword, QByteArray("\x01\0\0\0", 4) } },
        { QStringLiteral("ShowMessages"), { Type::Dword, QByteArray(4, '\0') } },
        { QStringLiteral("Msgs"), textValue(QString()) },
        { QStringLiteral("MsgsShowPeriod"), { Type::Dword, QByteArray("\x2D\0\0\0", 4) } },
        { QStringLiteral("ScreenOffOutsideHours"), { Type::Dword, QByteArray(4, '\0') } },
        { QStringLiteral("OpeningHours"),
          textValue(QStringLiteral("07:00-19:00;07:00-19:00;07:00-19:00;07:00-19:00;07:00-19:00;"
                                   "07:00-14:00;-")) },
        { QStringLiteral("ScreenOffCommand"), textValue(QString()) },
        { QStringLiteral("ScreenOnCommand"), textValue(QString()) },
    };
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QCOMPARE(values[i].first, expected[i].first);
        QVERIFY2(values[i].second == expected[i].second, qPrintable(values[i].first));
    }

    // And in the file: the names in this order, under the key.
    RegFileStore store(path());
    saveSettings(store, s);
    QStringList fileNames;
    // Only lines that start with a quote hold a name, which passes over the header, the key and
    // continued hex lines. In "DBPath"=... the closing quote is at 7, so mid(1, 6) gives DBPath.
    for (const QByteArray &line : readAll(path()).split('\n')) {
        if (line.startsWith('"'))
            fileNames << QString::fromUtf8(line.mid(1, line.indexOf('"', 1) - 1));
    }
    QCOMPARE(fileNames, valueOrder);
}

void TestBoardSettings::saveThenLoadGivesEqualSettings_data()
{
    QTest::addColumn<BoardSettings>("settings");
    QTest::newRow("defaults") << defaultSettings(96);
    // Each setting differs from its default, so a value lost on the way comes back as the default
    // and is noticed. The row of defaults cannot show that.
    QTest::newRow("everything changed") << changed([](BoardSettings &s) {
        // Backslashes and quotes have a meaning in the file's syntax, so they must be escaped on
        // saving and restored on loading.
        s.DBPath = QStringLiteral("192.168.1.5:D:\\Podaci\\\"FIRMA\".FDB");
        s.AktivniPlaneri = QStringLiteral("1,3,7");
        s.HideMouse = false;
        s.HideTime = 0;
        s.DefFont.setName(QStringLiteral("Čakavski Šrift"));
        s.DefFont.setSize(24, 96);
        s.DefFont.setBold(true);
        s.DefFont.setItalic(true);
        s.DefFont.setPitch(BoardFont::Pitch::Variable);
        s.DefFont.setColour(clBtnFace);
        s.HeaderFont.setName(QStringLiteral("Courier New"));
        s.HeaderFont.setUnderline(true);
        s.HeaderFont.setStrikeOut(true);
        s.HeaderFont.setCharset(0);
        s.HeaderFont.setPitch(BoardFont::Pitch::Fixed);
        s.BackColor = clBlack;
        s.AltBackColor = 0x00123456;
        s.HeaderColor = clNone;
        s.RefreshInterval = 3000000;
        s.PageRefInterval = -60;
        s.SecondMonitor = true;
        s.ShowMessages = true;
        s.Msgs = QStringLiteral(
            "<P align=\"center\"><FONT color=\"#FF0000\">Dobrodošli!</FONT></P>\r\n"
            "<UL><LI>Čekaonica</LI></UL>\r\n");
        // The largest signed 32-bit number must come back without turning negative.
        s.MsgsShowPeriod = 2147483647;
        s.ScreenOffOutsideHours = true;
        // Covers the less common forms of hours: empty fields between semicolons and a range whose
        // start and end are the same.
        s.OpeningHours = *WeekHours::fromText(QStringLiteral("-;06:30-22:15;;;;23:00-23:00;-"));
        s.ScreenOffCommand = QStringLiteral("cec-ctl --to 0 --standby");
        s.ScreenOnCommand = QStringLiteral("\"/opt/tv tools/on\" 'a b'");
    });
}

void TestBoardSettings::saveThenLoadGivesEqualSettings()
{
    QFETCH(BoardSettings, settings);

    RegFileStore store(path());
    saveSettings(store, settings);
    const BoardSettings loaded = loadSettings(store, 96);
    QCOMPARE(describe(loaded), describe(settings));
    QVERIFY(loaded == settings);
}

void TestBoardSettings::storedFontRecordKeptThroughLoadAndSave()
{
    // A record written by another program, with fields a described font does not have: the
    // board writes back the very bytes it read.
    QByteArray record = fontRecord(-19, "Verdana", 238, 0x00ABCDEF);
    // fontRecord leaves these three places zero. Other values in them reveal a record that was
    // rebuilt from name, height and colour instead of kept.
    qToLittleEndian<qint32>(8, record.data() + 8); // width
    record[30] = 4; // quality
    // The name takes bytes 32 to 38 and its NUL byte 39, so byte 44 lies behind the end of the
    // name and is lost if the name is written anew.
    record[32 + 12] = 'J'; // after the face name's NUL
    writeFile(header + keyLine + "\"DefFont\"=" + hexList(record) + "\n");

    RegFileStore store(path());
    const BoardSettings loaded = loadSettings(store, 96);
    QCOMPARE(loaded.DefFont.toRecord(), record);
    saveSettings(store, loaded);
    QCOMPARE(store.value(QStringLiteral("DefFont")),
             std::optional<RegistryValue>(binaryValue(record)));
}

void TestBoardSettings::saveKeepsUnknownValues()
{
    // The unknown lines stand directly after the key and before HideTime, so the check on the
    // start of the saved file shows that neither their bytes nor their place changed.
    const QByteArray unknown = "\"Nepoznato\"=hex(7):41,00,00,00,00,00\n\"Beleska\"=\"ostaje\"\n";
    writeFile(header + keyLine + unknown + "\"HideTime\"=dword:00000009\n");

    RegFileStore store(path());
    BoardSettings s = loadSettings(store, 96);
    QCOMPARE(s.HideTime, 9);
    s.HideTime = 11;
    saveSettings(store, s);

    const QByteArray file = readAll(path());
    QVERIFY2(file.startsWith(header + keyLine + unknown), file.constData());
    QCOMPARE(readText(store, QStringLiteral("Beleska"), QString()), QStringLiteral("ostaje"));
    QCOMPARE(loadSettings(store, 96).HideTime, 11);
    // Every setting is now stored, the unchanged ones included.
    for (const QString &name : valueOrder)
        QVERIFY2(store.value(name), qPrintable(name));
}

void TestBoardSettings::saveFailureIsASettingsError()
{
    // A file stands where the settings folder should be.
    QFile blocker(m_dir->filePath(QStringLiteral("QUBEN Computers")));
    // Opening for writing creates the blocker. With a plain file under that name the folder cannot
    // be made, so the save has to fail with the exception expected below.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    RegFileStore store(path());
    QVERIFY_THROWS_EXCEPTION(SettingsError, saveSettings(store, defaultSettings(96)));
}

// Runs the tests with a QCoreApplication, so they need no display. The moc file is included
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestBoardSettings)
#include "tst_boardsettings.moc"
