/*
 * Checks how stored values of the registry's types are read as text, integers and booleans, and
 * which bytes the encoders produce. Before each data row, init sets up an empty directory and a
 * store on a file in it. The row's value is then written as "V", compared with what the store
 * gives back, and read through the function under test. Rows that expect the default are those
 * whose type, size or text cannot be read as the type asked for.
 */
#include "platform/regfilestore.h"
#include "platform/settingsstore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

// Lets a RegistryValue travel through the data tables, which keep their cells as QVariant. The
// macro has to stand at global scope, outside the namespace below.
Q_DECLARE_METATYPE(RegistryValue)

namespace {

using Type = RegistryValue::Type;

// Low byte first, so U+010D becomes 0D 01. Without the terminator it gives string data that ends
// with its last character, which the reads must also accept.
QByteArray utf16(const QString &text, bool terminated = true)
{
    QByteArray bytes;
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    if (terminated)
        bytes.append(2, '\0');
    return bytes;
}

// Takes the bytes as they are, so a row can pair a type with a size that does not fit it, such as
// a DWORD of 2 or 9 bytes.
RegistryValue value(Type type, const QByteArray &data)
{
    return { type, data };
}

// Goes through utf16 and not textValue, so the read tests do not depend on the encoder.
RegistryValue text(const QString &s)
{
    return value(Type::String, utf16(s));
}

// Fixes the byte order whatever the host's: 300 becomes 2C 01 00 00.
QByteArray le32(quint32 v)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(v, bytes.data());
    return bytes;
}

// A REG_MULTI_SZ, which the board never writes; only a file can hold it here.
const QByteArray multiStringFile = "Windows Registry Editor Version 5.00\n\n"
                                   "[HKEY_CURRENT_USER\\Software\\QUBEN Computers\\Tavix]\n"
                                   "\"V\"=hex(7):31,00,00,00,00,00\n";

} // namespace

// The typed reads and writes, over the settings file.
class TestSettingsStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void readText_data();
    void readText();
    void readInteger_data();
    void readInteger();
    void readBoolean_data();
    void readBoolean();
    void readsOfAnotherType();
    void missingKeyAndValue();
    void encoders();

private:
    // Stores value under the name "V", as a fresh settings file.
    void store(const RegistryValue &v);

    // Deletes the directory and its contents when replaced or destroyed, so the path held by
    // m_store is good only while this one lives.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<RegFileStore> m_store;
};

// Only the path is set up here; nothing is written. missingKeyAndValue relies on that when it
// expects no key at first.
void TestSettingsStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_store = std::make_unique<RegFileStore>(m_dir->filePath(QStringLiteral("Tavix.reg")));
}

// The comparison shows that type and bytes survive the file, odd sizes included, so that a wrong
// result afterwards comes from the typed read. value() gives an optional, hence the wrapping.
void TestSettingsStore::store(const RegistryValue &v)
{
    m_store->write({ { QStringLiteral("V"), v } });
    QCOMPARE(m_store->value(QStringLiteral("V")), std::optional<RegistryValue>(v));
}

void TestSettingsStore::readText_data()
{
    QTest::addColumn<RegistryValue>("stored");
    QTest::addColumn<QString>("read");
    QTest::newRow("REG_SZ") << text(QStringLiteral("localhost:C:\\Baze\\firma.fdb"))
                            << QStringLiteral("localhost:C:\\Baze\\firma.fdb");
    // A stored empty text is a value like others: it reads as empty, not as the default.
    QTest::newRow("REG_SZ empty") << text(QString()) << QString();
    QTest::newRow("REG_SZ Central European")
        << text(QStringLiteral("Šećer Đorđe")) << QStringLiteral("Šećer Đorđe");
    QTest::newRow("REG_SZ with line breaks")
        << text(QStringLiteral("<P>a</P>\r\n<P>b</P>")) << QStringLiteral("<P>a</P>\r\n<P>b</P>");
    QTest::newRow("REG_SZ without its NUL")
        << value(Type::String, utf16(QStringLiteral("abc"), false)) << QStringLiteral("abc");
    // The data is "ab", NUL, "cd", NUL, and what follows the first NUL is dropped.
    QTest::newRow("REG_SZ ends at the first NUL")
        << value(Type::String, utf16(QStringLiteral("ab")) + utf16(QStringLiteral("cd")))
        << QStringLiteral("ab");
    QTest::newRow("REG_EXPAND_SZ not expanded")
        << value(Type::ExpandString, utf16(QStringLiteral("%TEMP%\\x")))
        << QStringLiteral("%TEMP%\\x");
    QTest::newRow("REG_BINARY as UTF-16")
        << value(Type::Binary, utf16(QStringLiteral("1,2,3"))) << QStringLiteral("1,2,3");
    QTest::newRow("REG_BINARY without NUL")
        << value(Type::Binary, utf16(QStringLiteral("Xy"), false)) << QStringLiteral("Xy");
    // The bytes 41 00 42 hold one whole character and half of another; the half is ignored.
    QTest::newRow("REG_BINARY odd byte left out")
        << value(Type::Binary, QByteArray("A\0B", 3)) << QStringLiteral("A");
    // Numbers are not turned into text: 5 does not read as "5".
    QTest::newRow("REG_DWORD gives the default")
        << value(Type::Dword, le32(5)) << QStringLiteral("default");
    QTest::newRow("REG_QWORD gives the default")
        << value(Type::Qword, QByteArray(8, '\x01')) << QStringLiteral("default");
}

void TestSettingsStore::readText()
{
    QFETCH(RegistryValue, stored);
    QFETCH(QString, read);

    store(stored);
    // The leading :: picks the function under test; without it the name would mean this class's
    // own slot.
    QCOMPARE(::readText(*m_store, QStringLiteral("V"), QStringLiteral("default")), read);
}

void TestSettingsStore::readInteger_data()
{
    QTest::addColumn<RegistryValue>("stored");
    QTest::addColumn<qint32>("read");
    // Must equal the default that readInteger passes below. No row stores -777, so getting it back
    // can only mean that the default was used.
    constexpr qint32 def = -777;
    QTest::newRow("REG_DWORD") << value(Type::Dword, le32(300)) << 300;
    QTest::newRow("REG_DWORD negative") << value(Type::Dword, le32(0xFFFFFFFE)) << -2;
    // Short data is filled up with zeros: 2C 01 is 0x012C, which is 300. By the same rule no bytes
    // at all give 0, not the default.
    QTest::newRow("REG_DWORD of 2 bytes") << value(Type::Dword, QByteArray("\x2C\x01", 2)) << 300;
    QTest::newRow("REG_DWORD of 0 bytes") << value(Type::Dword, QByteArray()) << 0;
    QTest::newRow("REG_DWORD of 9 bytes") << value(Type::Dword, QByteArray(9, '\x01')) << def;
    // The whole number is 2^32 + 5; only its low four bytes count, which leaves 5.
    QTest::newRow("REG_QWORD low 32 bits")
        << value(Type::Qword, QByteArray("\x05\0\0\0\x01\0\0\0", 8)) << 5;
    QTest::newRow("REG_QWORD -2") << value(Type::Qword,
                                           QByteArray("\xFE\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8))
                                  << -2;
    QTest::newRow("REG_BINARY 1 byte") << value(Type::Binary, QByteArray("\x07", 1)) << 7;
    // 10 27 00 00 is 0x2710, or 10000, and the upper four bytes are ignored. Eight bytes is the
    // longest data read as a number.
    QTest::newRow("REG_BINARY 8 bytes")
        << value(Type::Binary, QByteArray("\x10\x27\0\0\xAA\xBB\xCC\xDD", 8)) << 10000;
    // Nine zero bytes would make 0 if they were read, so the default shows that the length is
    // refused.
    QTest::newRow("REG_BINARY 9 bytes") << value(Type::Binary, QByteArray(9, '\0')) << def;
    QTest::newRow("REG_BINARY font record") << value(Type::Binary, QByteArray(64, '\0')) << def;
    QTest::newRow("REG_SZ decimal") << text(QStringLiteral("300")) << 300;
    QTest::newRow("REG_SZ negative") << text(QStringLiteral("-5")) << -5;
    // A leading $ marks hexadecimal: 0x1F is 31.
    QTest::newRow("REG_SZ hex") << text(QStringLiteral("$1F")) << 31;
    QTest::newRow("REG_SZ with blanks") << text(QStringLiteral(" 42 ")) << 42;
    // Text is read as 64 bits and then cut to 32, so 2^32 gives 0 as a proper result, not the
    // default.
    QTest::newRow("REG_SZ low 32 bits of 2^32") << text(QStringLiteral("4294967296")) << 0;
    QTest::newRow("REG_SZ low 32 bits of 2^32+1") << text(QStringLiteral("4294967297")) << 1;
    QTest::newRow("REG_SZ 64-bit hex") << text(QStringLiteral("$FFFFFFFF00000009")) << 9;
    // Larger than 2^64 - 1, so there is nothing to cut and the default is given.
    QTest::newRow("REG_SZ beyond 64 bits") << text(QStringLiteral("99999999999999999999")) << def;
    QTest::newRow("REG_SZ not a number") << text(QStringLiteral("abc")) << def;
    QTest::newRow("REG_SZ number and text") << text(QStringLiteral("12abc")) << def;
    QTest::newRow("REG_SZ empty") << text(QString()) << def;
    QTest::newRow("REG_EXPAND_SZ number")
        << value(Type::ExpandString, utf16(QStringLiteral("7"))) << 7;
}

void TestSettingsStore::readInteger()
{
    QFETCH(RegistryValue, stored);
    QFETCH(qint32, read);

    store(stored);
    QCOMPARE(::readInteger(*m_store, QStringLiteral("V"), -777), read);
}

// Where the value can be read, the default is the opposite of the expected result, so falling back
// to it would fail the row. Where it cannot, the two are equal.
void TestSettingsStore::readBoolean_data()
{
    QTest::addColumn<RegistryValue>("stored");
    QTest::addColumn<bool>("def");
    QTest::addColumn<bool>("read");
    QTest::newRow("REG_DWORD 1") << value(Type::Dword, le32(1)) << false << true;
    QTest::newRow("REG_DWORD 2") << value(Type::Dword, le32(2)) << false << true;
    QTest::newRow("REG_DWORD -1") << value(Type::Dword, le32(0xFFFFFFFF)) << false << true;
    QTest::newRow("REG_DWORD 0") << value(Type::Dword, le32(0)) << true << false;
    QTest::newRow("REG_SZ 1") << text(QStringLiteral("1")) << false << true;
    QTest::newRow("REG_SZ 0") << text(QStringLiteral("0")) << true << false;
    QTest::newRow("REG_SZ not a number, default true")
        << text(QStringLiteral("da")) << true << true;
    QTest::newRow("REG_SZ not a number, default false")
        << text(QStringLiteral("true")) << false << false;
    // The number is 2^32, not zero, but its low 32 bits are, and these decide as in readInteger.
    QTest::newRow("REG_QWORD with only high bits is 0")
        << value(Type::Qword, QByteArray("\0\0\0\0\x01\0\0\0", 8)) << true << false;
    QTest::newRow("REG_BINARY too long, default true")
        << value(Type::Binary, QByteArray(9, '\0')) << true << true;
}

void TestSettingsStore::readBoolean()
{
    QFETCH(RegistryValue, stored);
    QFETCH(bool, def);
    QFETCH(bool, read);

    store(stored);
    QCOMPARE(::readBoolean(*m_store, QStringLiteral("V"), def), read);
}

void TestSettingsStore::readsOfAnotherType()
{
    QFile file(m_store->path());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(multiStringFile);
    // Closing flushes the text to disk before the store reads it.
    file.close();

    QCOMPARE(m_store->value(QStringLiteral("V"))->type, Type::Other);
    QCOMPARE(::readText(*m_store, QStringLiteral("V"), QStringLiteral("d")), QStringLiteral("d"));
    QCOMPARE(::readInteger(*m_store, QStringLiteral("V"), 9), 9);
    // Asked with both defaults, as a fixed answer would pass one of the two.
    QCOMPARE(::readBoolean(*m_store, QStringLiteral("V"), true), true);
    QCOMPARE(::readBoolean(*m_store, QStringLiteral("V"), false), false);
}

// Two ways of being absent give the default: no key at all, then a key that holds "V" but not "W".
void TestSettingsStore::missingKeyAndValue()
{
    QVERIFY(!m_store->keyExists());
    QCOMPARE(::readText(*m_store, QStringLiteral("V"), QStringLiteral("d")), QStringLiteral("d"));
    QCOMPARE(::readInteger(*m_store, QStringLiteral("V"), 180), 180);
    QCOMPARE(::readBoolean(*m_store, QStringLiteral("V"), true), true);

    store(integerValue(1));
    QVERIFY(m_store->keyExists());
    QCOMPARE(::readText(*m_store, QStringLiteral("W"), QStringLiteral("d")), QStringLiteral("d"));
    QCOMPARE(::readInteger(*m_store, QStringLiteral("W"), 180), 180);
    QCOMPARE(::readBoolean(*m_store, QStringLiteral("W"), false), false);
}

// The expected bytes are written out by hand. Their lengths are given because a QByteArray made
// from a plain literal would end at the first zero byte.
void TestSettingsStore::encoders()
{
    QCOMPARE(textValue(QStringLiteral("Ač")),
             value(Type::String, QByteArray("A\0\x0D\x01\0\0", 6)));
    // Empty text still stores its terminator, two zero bytes.
    QCOMPARE(textValue(QString()), value(Type::String, QByteArray(2, '\0')));
    QCOMPARE(integerValue(-2), value(Type::Dword, QByteArray("\xFE\xFF\xFF\xFF", 4)));
    QCOMPARE(integerValue(180), value(Type::Dword, QByteArray("\xB4\0\0\0", 4)));
    // Booleans are stored as a DWORD of 1 or 0, the form readBoolean's first rows take.
    QCOMPARE(booleanValue(true), value(Type::Dword, QByteArray("\x01\0\0\0", 4)));
    QCOMPARE(booleanValue(false), value(Type::Dword, QByteArray(4, '\0')));
    QCOMPARE(binaryValue(QByteArray("\x01\x02", 2)),
             value(Type::Binary, QByteArray("\x01\x02", 2)));
}

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
