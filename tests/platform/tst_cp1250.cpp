/*
 * Checks the conversion between Unicode text and the bytes of Windows code page 1250. Text the
 * code page can hold must survive in both directions, and characters it lacks must turn into
 * question marks. Finally all 256 byte values are read as text and written back, which must give
 * the same bytes.
 */
#include "platform/cp1250.h"

#include <QTest>

class TestCp1250 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bothWays_data();
    void bothWays();
    void missingCharactersBecomeQuestionMarks_data();
    void missingCharactersBecomeQuestionMarks();
    void everyByteReadsBackUnchanged();
};

void TestCp1250::bothWays_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ASCII") << QStringLiteral("Tahoma") << QByteArray("Tahoma");
    QTest::newRow("empty") << QString() << QByteArray();
    // Ž and Š sit at 8E and 8A, in the range that Latin-1 leaves to control codes, so a Latin-1
    // conversion would fail here.
    QTest::newRow("Serbian Latin capitals")
        << QStringLiteral("ČĆŽŠĐ") << QByteArray("\xC8\xC6\x8E\x8A\xD0");
    QTest::newRow("Serbian Latin small")
        << QStringLiteral("čćžšđ") << QByteArray("\xE8\xE6\x9E\x9A\xF0");
    // The literal is split after C8 because a hex escape takes in every hex digit that follows,
    // and the a of the name is one.
    QTest::newRow("face name") << QStringLiteral("Čakavski Šrift")
                               << QByteArray("\xC8"
                                             "akavski \x8Arift");
    QTest::newRow("euro sign") << QStringLiteral("€") << QByteArray("\x80");
    QTest::newRow("Hungarian double acute") << QStringLiteral("őű") << QByteArray("\xF5\xFB");
}

void TestCp1250::bothWays()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);

    QCOMPARE(toCp1250(text), bytes);
    QCOMPARE(fromCp1250(bytes), text);
}

void TestCp1250::missingCharactersBecomeQuestionMarks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("Cyrillic") << QStringLiteral("Жa") << QByteArray("?a");
    // The character takes two UTF-16 units in a QString but must give one question mark, not two.
    QTest::newRow("outside the BMP") << QStringLiteral("a\U0001F600b") << QByteArray("a?b");
    // Its Latin-1 byte F1 means ń in this code page, so passing the byte through would change the
    // letter.
    QTest::newRow("Latin-1 only") << QStringLiteral("ñ") << QByteArray("?");
}

void TestCp1250::missingCharactersBecomeQuestionMarks()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);

    // Checked in one direction only, since a question mark cannot be turned back into the lost
    // character.
    QCOMPARE(toCp1250(text), bytes);
}

void TestCp1250::everyByteReadsBackUnchanged()
{
    // Database text and message files hold whatever bytes they hold; reading and writing them
    // back must not change any of them, the code page's unassigned ones included.
    QByteArray all;
    for (int byte = 0; byte < 256; ++byte)
        all.append(char(byte));
    const QString text = fromCp1250(all);
    // One character per byte: nothing is dropped or joined, not even the zero byte.
    QCOMPARE(text.size(), 256);
    QCOMPARE(toCp1250(text), all);
}

QTEST_GUILESS_MAIN(TestCp1250)
#include "tst_cp1250.moc"
