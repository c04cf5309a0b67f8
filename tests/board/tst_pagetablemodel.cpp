/*
 * Checks a Qt item model that holds the rows of one page, driving it only through its public calls
 * and reading back cells, headers and signals. A row enters blank and pending; it is then either
 * filled from a ScheduleRow with a marker number, or cancelled. Filling ends the pending state,
 * and from then on a cancel is refused. Each test builds its own model, so no state passes between
 * tests and their order does not matter.
 */
#include "board/pagetablemodel.h"
#include "board/timetext.h"
#include "db/schedulerow.h"

#include <QAbstractItemModelTester>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

namespace {

// Builds a row from the four texts a test wants to vary. The index and both times are fixed, and
// the 30 seconds in the arrival time let filledRow() show that the displayed text stops at
// minutes.
ScheduleRow scheduleRow(const QString &owner, const QString &plate, const QString &status,
                        const QString &advisor)
{
    ScheduleRow row;
    row.INDEX = 1;
    row.IME_VLASNIKA = owner;
    row.REGISTRACIJA = plate;
    row.VREME_PRIJEMA = QTime(8, 5, 30);
    row.VREME_KRAJA = QTime(16, 45);
    row.STATUS = status;
    row.REFERENT = advisor;
    return row;
}

// Reads the display role, the default of data(). An invalid variant also turns into an empty
// string here, so an empty result means that no text shows, not that an empty text is stored.
QString display(const PageTableModel &model, int row, int column)
{
    return model.data(model.index(row, column)).toString();
}

} // namespace

// Qt Test runs the private slots as tests and feeds a slot from the one of the same name ending in
// _data, so the two names must be changed together.
class TestPageTableModel : public QObject
{
    Q_OBJECT

private slots:
    void columnsAndHeaders_data();
    void columnsAndHeaders();
    void everythingCentredAndReadOnly();
    void filledRow();
    void textsCutToFieldLength_data();
    void textsCutToFieldLength();
    void blankRow();
    void appendAndCancel();
    void removeLastRow();
    void closeEmpties();
    void operationsOnEmptyTable();
    void modelConsistency();
};

void TestPageTableModel::columnsAndHeaders_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("header");

    // The marker column has an empty header. RecId gets no data row here; it counts only towards
    // the eight columns the test expects.
    QTest::newRow("IMG") << int(PageTableModel::IMG) << QString();
    QTest::newRow("IME_VLASNIKA") << int(PageTableModel::IME_VLASNIKA) << QStringLiteral("Vlasnik");
    QTest::newRow("REGISTRACIJA") << int(PageTableModel::REGISTRACIJA)
                                  << QStringLiteral("Registracija");
    QTest::newRow("VREME_PRIJEMA")
        << int(PageTableModel::VREME_PRIJEMA) << QStringLiteral("Vrijeme prijema");
    // The line break is part of the expected header text.
    QTest::newRow("VREME_KRAJA") << int(PageTableModel::VREME_KRAJA)
                                 << QStringLiteral("Procijenjeno\nvrijeme kraja");
    QTest::newRow("STATUS") << int(PageTableModel::STATUS) << QStringLiteral("Status");
    QTest::newRow("REFERENT") << int(PageTableModel::REFERENT)
                              << QStringLiteral("Servisni savjetnik");
}

void TestPageTableModel::columnsAndHeaders()
{
    QFETCH(int, column);
    QFETCH(QString, header);
    PageTableModel model;
    QCOMPARE(model.columnCount(), 8);
    QCOMPARE(model.headerData(column, Qt::Horizontal).toString(), header);
}

void TestPageTableModel::everythingCentredAndReadOnly()
{
    PageTableModel model;
    // Without a row the indexes below would be invalid and the checks would not reach a real cell.
    model.appendBlank();
    for (int column = 0; column < model.columnCount(); ++column) {
        const QModelIndex index = model.index(0, column);
        QCOMPARE(model.data(index, Qt::TextAlignmentRole).value<Qt::Alignment>(),
                 Qt::Alignment(Qt::AlignCenter));
        QCOMPARE(
            model.headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
            Qt::Alignment(Qt::AlignCenter));
        QVERIFY(!(model.flags(index) & Qt::ItemIsEditable));
        // Cells refuse an edit even when setData() is called directly, past the flags; content
        // comes in through fillLastRow().
        QVERIFY(!model.setData(index, QStringLiteral("x")));
    }
}

void TestPageTableModel::filledRow()
{
    PageTableModel model;
    model.appendBlank();
    QVERIFY(
        model.fillLastRow(scheduleRow(QStringLiteral("Šimić Đurđa"), QStringLiteral("ZG-123-AB"),
                                      QStringLiteral("Završeno"), QStringLiteral("Ana Kovač")),
                          0));
    QCOMPARE(display(model, 0, PageTableModel::IME_VLASNIKA), QStringLiteral("Šimić Đurđa"));
    QCOMPARE(display(model, 0, PageTableModel::REGISTRACIJA), QStringLiteral("ZG-123-AB"));
    // The expected text comes from the same function and the system locale, so the check holds
    // whatever time format the machine uses.
    QCOMPARE(display(model, 0, PageTableModel::VREME_PRIJEMA),
             hourMinuteText(QTime(8, 5), QLocale::system()));
    QCOMPARE(display(model, 0, PageTableModel::VREME_KRAJA),
             hourMinuteText(QTime(16, 45), QLocale::system()));
    QCOMPARE(display(model, 0, PageTableModel::STATUS), QStringLiteral("Završeno"));
    QCOMPARE(display(model, 0, PageTableModel::REFERENT), QStringLiteral("Ana Kovač"));
    QCOMPARE(model.data(model.index(0, PageTableModel::IMG), PageTableModel::MarkerRole).toInt(),
             0);
    // The marker column shows a picture only, never a text.
    QVERIFY(model.data(model.index(0, PageTableModel::IMG)).toString().isEmpty());
    QCOMPARE(model.data(model.index(0, PageTableModel::RecId)).toInt(), 1);
}

void TestPageTableModel::textsCutToFieldLength_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("length");

    // These lengths must follow the model's limits; each has to stay below the 80 characters the
    // test generates, or nothing would be cut.
    QTest::newRow("IME_VLASNIKA") << int(PageTableModel::IME_VLASNIKA) << 50;
    QTest::newRow("REGISTRACIJA") << int(PageTableModel::REGISTRACIJA) << 20;
    QTest::newRow("STATUS") << int(PageTableModel::STATUS) << 30;
    QTest::newRow("REFERENT") << int(PageTableModel::REFERENT) << 50;
}

void TestPageTableModel::textsCutToFieldLength()
{
    QFETCH(int, column);
    QFETCH(int, length);
    QString text;
    // The letters run from A to Z and start over, so the result shows which end was cut: the first
    // 20 characters are A to T, while the last 20 would begin with I.
    for (int i = 0; i < 80; ++i)
        text += QChar(u'A' + i % 26);
    PageTableModel model;
    model.appendBlank();
    // The same text goes into all four fields, so one test body serves whichever column the data
    // row names.
    model.fillLastRow(scheduleRow(text, text, text, text), -1);
    QCOMPARE(display(model, 0, column), text.left(length));

    // A text of exactly the field length is kept whole.
    model.appendBlank();
    const QString exact = text.left(length);
    // The other columns may still cut this text, as a 50-character one exceeds the 20 of
    // REGISTRACIJA; only the column under test is compared.
    model.fillLastRow(scheduleRow(exact, exact, exact, exact), -1);
    QCOMPARE(display(model, 1, column), exact);
}

void TestPageTableModel::blankRow()
{
    PageTableModel model;
    model.appendBlank();
    QCOMPARE(model.rowCount(), 1);
    QVERIFY(model.hasPendingRow());
    for (int column = PageTableModel::IMG; column < model.columnCount(); ++column)
        QVERIFY(display(model, 0, column).isEmpty());
    // The marker of a blank row is -1, which keeps it apart from 0, a marker that filledRow()
    // gives to a filled row.
    QCOMPARE(model.data(model.index(0, PageTableModel::IMG), PageTableModel::MarkerRole).toInt(),
             -1);
}

void TestPageTableModel::appendAndCancel()
{
    PageTableModel model;
    // The spies have to exist before the first append, since they record only what is emitted
    // afterwards. In the row signals argument 0 is the parent and argument 1 the first row.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    model.appendBlank();
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(inserted.at(0).at(1).toInt(), 0);
    model.fillLastRow(scheduleRow(QStringLiteral("Prvi"), {}, {}, {}), 1);
    QCOMPARE(changed.size(), 1);
    // Arguments 0 and 1 are the top left and bottom right cells, so the change is confined to the
    // row just filled.
    QCOMPARE(changed.at(0).at(0).value<QModelIndex>().row(), 0);
    QCOMPARE(changed.at(0).at(1).value<QModelIndex>().row(), 0);
    QVERIFY(!model.hasPendingRow());

    // A posted row is not taken by a cancel.
    QVERIFY(!model.cancelAppend());
    QCOMPARE(model.rowCount(), 1);

    model.appendBlank();
    QCOMPARE(inserted.size(), 2);
    QCOMPARE(inserted.at(1).at(1).toInt(), 1);
    QVERIFY(model.cancelAppend());
    QCOMPARE(removed.size(), 1);
    QCOMPARE(removed.at(0).at(1).toInt(), 1);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(display(model, 0, PageTableModel::IME_VLASNIKA), QStringLiteral("Prvi"));
    // The pending state went away with the cancelled row, so a second cancel leaves the filled row
    // alone.
    QVERIFY(!model.cancelAppend());
}

void TestPageTableModel::removeLastRow()
{
    PageTableModel model;
    for (const QString &owner : { QStringLiteral("Prvi"), QStringLiteral("Drugi") }) {
        model.appendBlank();
        model.fillLastRow(scheduleRow(owner, {}, {}, {}), -1);
    }
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    // Unlike cancelAppend(), this call also takes a row that has been filled.
    QVERIFY(model.removeLastRow());
    QCOMPARE(removed.size(), 1);
    QCOMPARE(removed.at(0).at(1).toInt(), 1);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(display(model, 0, PageTableModel::IME_VLASNIKA), QStringLiteral("Prvi"));
}

void TestPageTableModel::closeEmpties()
{
    PageTableModel model;
    model.appendBlank();
    // A second blank row is accepted while the first is still pending. Closing drops both with a
    // single reset and clears the pending state too.
    model.appendBlank();
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.close();
    QCOMPARE(reset.size(), 1);
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!model.hasPendingRow());
}

void TestPageTableModel::operationsOnEmptyTable()
{
    PageTableModel model;
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QVERIFY(!model.cancelAppend());
    QVERIFY(!model.removeLastRow());
    // With no row to fill the call returns false and emits nothing, so a caller can tell from the
    // result that the data was not taken.
    QVERIFY(!model.fillLastRow(scheduleRow(QStringLiteral("x"), {}, {}, {}), 1));
    QCOMPARE(removed.size(), 0);
    QCOMPARE(changed.size(), 0);
    QVERIFY(!model.data(model.index(0, 1)).isValid());
}

void TestPageTableModel::modelConsistency()
{
    PageTableModel model;
    // The tester follows the model's signals and turns any broken model rule into a test failure,
    // so it must be attached before the first change. The steps below cover insertion, filling,
    // both ways of removal, a reset, and an append after the reset.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.appendBlank();
    model.fillLastRow(scheduleRow(QStringLiteral("Prvi"), {}, {}, {}), 1);
    model.appendBlank();
    model.cancelAppend();
    model.appendBlank();
    model.removeLastRow();
    model.close();
    model.appendBlank();
}

// Runs without a GUI application, so these tests cannot create widgets; the marker is checked as a
// number, not as a picture.
QTEST_GUILESS_MAIN(TestPageTableModel)
#include "tst_pagetablemodel.moc"
