#include "controls/messageboxes.h"
#include "modalwatcher.h"
#include "platform/shutdownrequest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

// The program's three boxes, each run modally and answered by a watcher.
class TestMessageBoxes : public QObject
{
    Q_OBJECT

private slots:
    void boxes_data();
    void boxes();
    void unattendedBoxClosesItselfUnanswered_data();
    void unattendedBoxClosesItselfUnanswered();
    void oneUnattendedBoxAtATime();
    // Last: the stop request holds for the rest of the process.
    void noBoxWaitsOnceTheProgramStops();
};

void TestMessageBoxes::boxes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<bool>("result");

    const QStringList ok { QStringLiteral("OK") };
    const QStringList yesNo { QStringLiteral("Yes"), QStringLiteral("No") };
    QTest::newRow("warning") << QStringLiteral("warning") << QStringLiteral("OK")
                             << QStringLiteral("Warning") << int(QMessageBox::Warning) << ok
                             << true;
    QTest::newRow("error") << QStringLiteral("error") << QStringLiteral("OK")
                           << QStringLiteral("Error") << int(QMessageBox::Critical) << ok << true;
    QTest::newRow("confirmation, yes")
        << QStringLiteral("confirmation") << QStringLiteral("Yes") << QStringLiteral("Confirm")
        << int(QMessageBox::Question) << yesNo << true;
    QTest::newRow("confirmation, no")
        << QStringLiteral("confirmation") << QStringLiteral("No") << QStringLiteral("Confirm")
        << int(QMessageBox::Question) << yesNo << false;
}

// Texts may carry names from a database or a file: markup in them is shown as it stands, never
// rendered (a rich-text label would also load the picture of an <img> tag from the disk).
void TestMessageBoxes::boxes()
{
    QFETCH(QString, kind);
    QFETCH(QString, answer);
    QFETCH(QString, title);
    QFETCH(int, icon);
    QFETCH(QStringList, buttons);
    QFETCH(bool, result);

    const QString text = QStringLiteral("<b>Baza</b> <img src=\"/etc/hostname\">");
    int shownWidth = -1;
    int fullWidth = 0;
    ModalWatcher watcher;
    watcher.setAnswer([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label);
        shownWidth = label->sizeHint().width();
        fullWidth = QFontMetrics(label->font()).horizontalAdvance(text);
        for (QAbstractButton *button : box->buttons()) {
            if (button->text().remove(QLatin1Char('&')) == answer)
                button->click();
        }
    });

    bool answered = true;
    if (kind == QStringLiteral("warning"))
        showWarningBox(nullptr, text);
    else if (kind == QStringLiteral("error"))
        showErrorBox(nullptr, text);
    else
        answered = askYesNo(nullptr, text);

    QCOMPARE(watcher.seen().size(), 1);
    const ModalWatcher::Seen seen = watcher.seen().first();
    QCOMPARE(seen.title, title);
    QCOMPARE(seen.icon, icon);
    QCOMPARE(seen.buttons, buttons);
    QCOMPARE(seen.text, text);
    QCOMPARE(answered, result);
    // Every character, the tags' included, takes its room: rendered markup would show only
    // the bold word.
    QVERIFY2(
        shownWidth >= fullWidth,
        qPrintable(QStringLiteral("%1 px shown for %2 px of text").arg(shownWidth).arg(fullWidth)));
}

void TestMessageBoxes::unattendedBoxClosesItselfUnanswered_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("icon");
    QTest::newRow("error") << QStringLiteral("error") << QStringLiteral("Error")
                           << int(QMessageBox::Critical);
    QTest::newRow("warning") << QStringLiteral("warning") << QStringLiteral("Warning")
                             << int(QMessageBox::Warning);
}

// The unattended board never waits on a person for long: nobody answers, the box goes by itself
// as if OK had been pressed.
void TestMessageBoxes::unattendedBoxClosesItselfUnanswered()
{
    QFETCH(QString, kind);
    QFETCH(QString, title);
    QFETCH(int, icon);
    ModalWatcher watcher;
    watcher.setAnswer([](QWidget *) {});
    const QString text = QStringLiteral("Greška u radu sa podacima!");
    constexpr std::chrono::milliseconds closeAfter(300);
    QElapsedTimer shown;
    shown.start();
    if (kind == QStringLiteral("error"))
        showUnattendedErrorBox(nullptr, text, closeAfter);
    else
        showUnattendedWarningBox(nullptr, text, closeAfter);
    QVERIFY(shown.elapsed() >= closeAfter.count());
    QCOMPARE(watcher.seen().size(), 1);
    QCOMPARE(watcher.seen().first().title, title);
    QCOMPARE(watcher.seen().first().icon, icon);
    QCOMPARE(watcher.seen().first().text, text);
    QCOMPARE(watcher.seen().first().buttons, QStringList { QStringLiteral("OK") });
    QVERIFY(!QApplication::activeModalWidget());
}

// A failure raised again and again from the open box's own event loop (a timer's handler) does
// not pile boxes up on a screen nobody watches: while one is open, no other opens, and the text
// of each one dropped is in the log. Once the box has gone, the next one opens.
void TestMessageBoxes::oneUnattendedBoxAtATime()
{
    ModalWatcher watcher;
    watcher.setAnswer([](QWidget *) {});
    const QString first = QStringLiteral("Server nije dostupan ili je putanja do baze podataka "
                                         "neispravna!");
    const QString second = QStringLiteral("Nisu uneti potrebni podaci!");
    constexpr std::chrono::milliseconds shortly(100);
    QTimer::singleShot(50, [&] {
        showUnattendedErrorBox(nullptr, QStringLiteral("Greška u radu sa podacima!"), shortly);
        showUnattendedWarningBox(nullptr, second, shortly);
    });
    QTest::ignoreMessage(QtWarningMsg,
                         "Error box not shown, another one is open: Greška u radu sa podacima!");
    QTest::ignoreMessage(
        QtWarningMsg,
        qPrintable(QStringLiteral("Warning box not shown, another one is open: ") + second));
    showUnattendedErrorBox(nullptr, first, std::chrono::milliseconds(400));
    QCOMPARE(watcher.seen().size(), 1);
    QCOMPARE(watcher.seen().first().text, first);

    showUnattendedWarningBox(nullptr, second, shortly);
    QCOMPARE(watcher.seen().size(), 2);
    QCOMPARE(watcher.seen().last().text, second);
    QCOMPARE(watcher.seen().last().title, QStringLiteral("Warning"));
}

void TestMessageBoxes::noBoxWaitsOnceTheProgramStops()
{
    ModalWatcher watcher;
    watcher.setAnswer([](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            box->buttons().value(0)->click();
    });
    requestShutdown();
    showWarningBox(nullptr, QStringLiteral("Drugi monitor nije detektovan!"));
    showErrorBox(nullptr, QStringLiteral("Greška"));
    QVERIFY(!askYesNo(nullptr, QStringLiteral("Sigurno?")));
    QVERIFY(watcher.seen().isEmpty());
}

QTEST_MAIN(TestMessageBoxes)
#include "tst_messageboxes.moc"
