/*
 * Pins down what parseWholeNumber accepts: a signed decimal or a "$" hex number, with blanks
 * allowed around it, that fits in 64 bits. Each row gives a text, whether it is a number and which
 * one; parses() runs once for each row.
 */
#include "platform/wholenumber.h"

#include <QTest>
#include <limits>

class TestWholeNumber : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parses_data();
    void parses();
};

void TestWholeNumber::parses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("number");

    constexpr qint64 min64 = std::numeric_limits<qint64>::min();
    constexpr qint64 max64 = std::numeric_limits<qint64>::max();
    QTest::newRow("decimal") << QStringLiteral("300") << true << qint64(300);
    QTest::newRow("zero") << QStringLiteral("0") << true << qint64(0);
    QTest::newRow("negative") << QStringLiteral("-42") << true << qint64(-42);
    QTest::newRow("plus sign") << QStringLiteral("+7") << true << qint64(7);
    QTest::newRow("blanks around") << QStringLiteral("  15\t") << true << qint64(15);
    QTest::newRow("hex") << QStringLiteral("$00FF0000") << true << qint64(0x00FF0000);
    QTest::newRow("hex lower case") << QStringLiteral("$ff") << true << qint64(255);
    // No sign is taken from bit 31: the result is 4294967295, not -1. Only a value that fills all
    // 64 bits, as in the next row, turns negative.
    QTest::newRow("hex 32-bit") << QStringLiteral("$FFFFFFFF") << true << qint64(0xFFFFFFFF);
    QTest::newRow("hex 64-bit is two's complement")
        << QStringLiteral("$FFFFFFFFFFFFFFFF") << true << qint64(-1);
    // The limit is on the value, not on the count of digits.
    QTest::newRow("hex leading zeros beyond 16 digits")
        << QStringLiteral("$00000000000000000001") << true << qint64(1);
    QTest::newRow("largest") << QStringLiteral("9223372036854775807") << true << max64;
    QTest::newRow("smallest") << QStringLiteral("-9223372036854775808") << true << min64;
    // One past either end of the range must give no value, neither wrapped nor clamped. The number
    // in an invalid row only fills the column, as parses() does not compare it.
    QTest::newRow("above 64 bits") << QStringLiteral("9223372036854775808") << false << qint64(0);
    QTest::newRow("below 64 bits") << QStringLiteral("-9223372036854775809") << false << qint64(0);
    QTest::newRow("hex above 64 bits")
        << QStringLiteral("$10000000000000000") << false << qint64(0);
    QTest::newRow("empty") << QString() << false << qint64(0);
    QTest::newRow("blanks") << QStringLiteral("   ") << false << qint64(0);
    QTest::newRow("dollar alone") << QStringLiteral("$") << false << qint64(0);
    QTest::newRow("sign alone") << QStringLiteral("-") << false << qint64(0);
    QTest::newRow("word") << QStringLiteral("clBlack") << false << qint64(0);
    QTest::newRow("trailing garbage") << QStringLiteral("12abc") << false << qint64(0);
    QTest::newRow("inner blank") << QStringLiteral("1 2") << false << qint64(0);
    QTest::newRow("decimal point") << QStringLiteral("1.5") << false << qint64(0);
    QTest::newRow("C hex prefix") << QStringLiteral("0x10") << false << qint64(0);
    QTest::newRow("signed hex") << QStringLiteral("-$10") << false << qint64(0);
    // Unicode classes these as digits (Arabic-Indic one and two), and the next row's U+FF21 looks
    // like an A: only ASCII counts.
    QTest::newRow("non-ASCII digits") << QStringLiteral("\u0661\u0662") << false << qint64(0);
    QTest::newRow("full-width hex letter") << QStringLiteral("$\uFF21") << false << qint64(0);
}

void TestWholeNumber::parses()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(qint64, number);

    const std::optional<qint64> parsed = parseWholeNumber(text);
    QCOMPARE(parsed.has_value(), valid);
    // An empty optional holds no number to read, so an invalid row ends with the check above.
    if (valid)
        QCOMPARE(*parsed, number);
}

QTEST_GUILESS_MAIN(TestWholeNumber)
#include "tst_wholenumber.moc"
