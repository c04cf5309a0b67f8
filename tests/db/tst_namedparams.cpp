/*
 * Checks how a statement with named parameters such as :time_start is turned into one with ? marks
 * and a list of names, with no database involved. Each data row gives the statement, the expected
 * text and the expected names, which must stand in the order of the marks because values are bound
 * by position.
 */
#include "db/namedparams.h"

#include <QTest>

class TestNamedParams : public QObject
{
    Q_OBJECT

private slots:
    void toPositional_data();
    void toPositional();
};

void TestNamedParams::toPositional_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("positional");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("two parameters")
        << QStringLiteral("where a >= :time_start and b <= :time_end")
        << QStringLiteral("where a >= ? and b <= ?")
        << QStringList { QStringLiteral("time_start"), QStringLiteral("time_end") };
    // A repeated name is listed once for each mark. Listing it once would leave the second ?
    // without a value.
    QTest::newRow("a name used twice") << QStringLiteral("where :d between a and b or c = :d")
                                       << QStringLiteral("where ? between a and b or c = ?")
                                       << QStringList { QStringLiteral("d"), QStringLiteral("d") };
    // The doubled quote keeps the literal open, so :y is still text and :z is the one parameter.
    QTest::newRow("string literal")
        << QStringLiteral("select 'at :x o''clock :y' from t where a = :z")
        << QStringLiteral("select 'at :x o''clock :y' from t where a = ?")
        << QStringList { QStringLiteral("z") };
    // Double quotes follow the same rule: the doubled one belongs to the identifier.
    QTest::newRow("quoted identifier")
        << QStringLiteral("select a as \"odd:name\"\"x :y\" from t where b = :p")
        << QStringLiteral("select a as \"odd:name\"\"x :y\" from t where b = ?")
        << QStringList { QStringLiteral("p") };
    // The comment ends at the line feed, so :p on the next line counts again.
    QTest::newRow("line comment") << QStringLiteral("select a -- until :later\nfrom t where b = :p")
                                  << QStringLiteral("select a -- until :later\nfrom t where b = ?")
                                  << QStringList { QStringLiteral("p") };
    QTest::newRow("block comment")
        << QStringLiteral("select /* :hidden\n:also */ a from t where b = :p")
        << QStringLiteral("select /* :hidden\n:also */ a from t where b = ?")
        << QStringList { QStringLiteral("p") };
    // Without a closing quote the rest of the text belongs to the literal; the scan must stop at
    // the end and raise nothing.
    QTest::newRow("unterminated literal")
        << QStringLiteral("select ':x") << QStringLiteral("select ':x") << QStringList();
    QTest::newRow("unterminated comment")
        << QStringLiteral("select /* :x") << QStringLiteral("select /* :x") << QStringList();
    // A name cannot start with a blank or a digit, so ": b" and ":1" are copied unchanged.
    QTest::newRow("colon without a name")
        << QStringLiteral("select a : b, c:1 from t") << QStringLiteral("select a : b, c:1 from t")
        << QStringList();
    // Digits, underscores and dollar signs may follow the first letter; the plus sign ends the
    // name.
    QTest::newRow("name characters")
        << QStringLiteral("where a=:p_1$x+1") << QStringLiteral("where a=?+1")
        << QStringList { QStringLiteral("p_1$x") };
    // A single minus or slash opens no comment, so the parameter between them is still found.
    QTest::newRow("minus and slash alone")
        << QStringLiteral("select 4-:a/2 from t") << QStringLiteral("select 4-?/2 from t")
        << QStringList { QStringLiteral("a") };
}

void TestNamedParams::toPositional()
{
    QFETCH(QString, sql);
    QFETCH(QString, positional);
    QFETCH(QStringList, names);
    // The leading colons pick the global function; without them the test method of the same name
    // would be meant.
    const PositionalStatement result = ::toPositional(sql);
    QCOMPARE(result.sql, positional);
    QCOMPARE(result.names, names);
}

// This is work on strings alone, so no application object is created.
QTEST_APPLESS_MAIN(TestNamedParams)
#include "tst_namedparams.moc"
