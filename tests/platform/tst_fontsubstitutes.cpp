/*
 * Checks which fonts are really used for Windows face names once the substitutes are installed.
 * The installation is done once, before the tests, and changes the font database and the
 * substitution table of the whole process, so every test works on that shared state. The tests ask
 * for a face and look through QFontInfo at what it resolved to, then check that a second
 * installation adds nothing and that a stored face name is not rewritten.
 */
#include "platform/boardfont.h"
#include "platform/fontsubstitutes.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>

// Runs on a machine without the Windows faces, with Debian's fonts-wine and fonts-liberation2
// installed (the test command installs them).
class TestFontSubstitutes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void facesResolve_data();
    void facesResolve();
    void tahomaHasItsBoldFace();
    void onlyTheTahomaFilesAreRegistered();
    void secondCallChangesNothing();
    void storedFaceNamesStayAsGiven();
};

void TestFontSubstitutes::initTestCase()
{
    // Has to look before the installation, which registers a Tahoma of its own. Skipping in
    // initTestCase() skips every test of the class.
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma")))
        QSKIP("the Windows faces are installed here; there is nothing to substitute");
    installFontSubstitutes();
}

void TestFontSubstitutes::facesResolve_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("drawnWith");
    QTest::newRow("Tahoma") << QStringLiteral("Tahoma") << QStringLiteral("Tahoma");
    QTest::newRow("Trebuchet MS") << QStringLiteral("Trebuchet MS") << QStringLiteral("Tahoma");
    QTest::newRow("MS Sans Serif") << QStringLiteral("MS Sans Serif") << QStringLiteral("Tahoma");
    QTest::newRow("Courier New") << QStringLiteral("Courier New")
                                 << QStringLiteral("Liberation Mono");
    // The counterpart to the rows above: a face the machine has must not be redirected.
    QTest::newRow("an installed face is left alone")
        << QStringLiteral("DejaVu Serif") << QStringLiteral("DejaVu Serif");
}

void TestFontSubstitutes::facesResolve()
{
    QFETCH(QString, face);
    QFETCH(QString, drawnWith);

    QFont font(face);
    font.setPixelSize(25);
    // QFontInfo tells which family was matched, whereas the family() of the QFont would only
    // repeat the requested name.
    QCOMPARE(QFontInfo(font).family(), drawnWith);
}

void TestFontSubstitutes::tahomaHasItsBoldFace()
{
    // Asks for a registered bold style first; the checks below then show that a bold request
    // resolves to an upright bold Tahoma.
    QVERIFY(QFontDatabase::styles(QStringLiteral("Tahoma")).contains(QStringLiteral("Bold")));
    QFont bold(QStringLiteral("Tahoma"));
    bold.setBold(true);
    const QFontInfo info(bold);
    QCOMPARE(info.family(), QStringLiteral("Tahoma"));
    QCOMPARE(info.style(), QFont::StyleNormal);
    QVERIFY(info.bold());
}

void TestFontSubstitutes::onlyTheTahomaFilesAreRegistered()
{
    // The other Wine fonts are bitmap faces that would break the board's sizes.
    const QStringList families = QFontDatabase::families();
    for (const char *other : { "MS Sans Serif", "Courier", "Small Fonts", "System", "Fixedsys",
                               "Marlett", "Webdings", "Wingdings" }) {
        // The comparison is with whole family names, so "Courier" does not trip over an installed
        // "Courier New".
        QVERIFY2(!families.contains(QLatin1StringView(other)), other);
    }
}

void TestFontSubstitutes::secondCallChangesNothing()
{
    const QStringList families = QFontDatabase::families();
    // Both lists are taken after the first installation and compared entire, so a family or
    // substitute added twice would be noticed.
    const QStringList trebuchet = QFont::substitutes(QStringLiteral("Trebuchet MS"));
    installFontSubstitutes();
    QCOMPARE(QFontDatabase::families(), families);
    QCOMPARE(QFont::substitutes(QStringLiteral("Trebuchet MS")), trebuchet);
}

void TestFontSubstitutes::storedFaceNamesStayAsGiven()
{
    BoardFont font;
    font.setName(QStringLiteral("Trebuchet MS"));
    font.setSize(19, 96);
    const QFont drawn = font.toQFont();
    // The drawn font still asks for the stored name; the replacement happens only when Qt matches
    // it to an installed face. The name kept in the BoardFont therefore stays what the user chose.
    QCOMPARE(drawn.family(), QStringLiteral("Trebuchet MS"));
    QCOMPARE(QFontInfo(drawn).family(), QStringLiteral("Tahoma"));
    QCOMPARE(font.name(), QStringLiteral("Trebuchet MS"));
}

QTEST_MAIN(TestFontSubstitutes)
#include "tst_fontsubstitutes.moc"
