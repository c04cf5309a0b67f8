/*
 * Runs trimBlanksAndControls over a table of inputs and expected results, one run of the check for
 * each row.
 */
#include "platform/texttrim.h"

#include <QTest>

class TestTextTrim : public QObject
{
    Q_OBJECT

private slots:
    void blanksAndControlsGo_data();
    void blanksAndControlsGo();
};

void TestTextTrim::blanksAndControlsGo_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("trimmed");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("blanks only") << QStringLiteral(" \t\r\n ") << QString();
    QTest::newRow("inner blanks stay") << QStringLiteral("  server 1:C:\\db  ") << QStringLiteral("server 1:C:\\db");
    // Both ends are judged by code value: U+0001 and U+001F lie below the blank, U+0020, and go,
    // while U+007F lies above it and stays.
    QTest::newRow("control characters") << QStringLiteral("\x01\x1flocal\x7f") << QStringLiteral("local\x7f");
    // Only characters up to the blank count; a no-break space is text.
    QTest::newRow("no-break space") << QStringLiteral("\u00a0x\u00a0") << QStringLiteral("\u00a0x\u00a0");
}

void TestTextTrim::blanksAndControlsGo()
{
    QFETCH(QString, text);
    QFETCH(QString, trimmed);
    QCOMPARE(trimBlanksAndControls(text), trimmed);
}

QTEST_GUILESS_MAIN(TestTextTrim)
#include "tst_texttrim.moc"
