/*
 * Drives ColourPicker through its two child widgets, the list of colours and the button that opens
 * the colour dialog, and checks the colour it holds, the entry it shows and how often
 * colourChanged is emitted. For every test run init() installs a watcher that answers a modal
 * colour dialog from m_choice and notes in m_shownAtOpening the colour it opened with. A test of
 * the dialog therefore sets m_choice before it clicks the button and reads the note afterwards.
 * Expected entry counts are taken from namedColours(), so the tests do not fix the table's length.
 */
#include "modalwatcher.h"
#include "namedchild.h"
#include "options/colourpicker.h"

#include <QColorDialog>
#include <QComboBox>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <optional>

namespace {

// The position also serves as the index in the picker's list, which
// listsTheNamedColoursWithSwatches() checks to be in the same order. An unknown name gives -1,
// which in a combo box means no entry.
int indexOfName(const char *name)
{
    const auto colours = namedColours();
    for (size_t i = 0; i < colours.size(); ++i) {
        if (qstrcmp(colours[i].name, name) == 0)
            return int(i);
    }
    return -1;
}

// The picker's parts: its list of colours and the button of the colour dialog.
QComboBox *listOf(const ColourPicker &picker)
{
    return namedChild<QComboBox>(&picker, QStringLiteral("list"));
}

QToolButton *dialogButtonOf(const ColourPicker &picker)
{
    return namedChild<QToolButton>(&picker, QStringLiteral("dialogButton"));
}

// Renders the entry's icon at the list's own icon size and reads the middle pixel, so a border
// around the swatch would not affect the result.
QColor swatchColour(const QComboBox *list, int index)
{
    const QImage swatch = list->itemIcon(index).pixmap(list->iconSize()).toImage();
    return swatch.pixelColor(swatch.rect().center());
}

} // namespace

class TestColourPicker : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void emptyPickerAsksForAColour();
    void listsTheNamedColoursWithSwatches();
    void setColour_data();
    void setColour();
    void onlyOneUnnamedEntry();
    void choiceInTheList();
    void colourDialog_data();
    void colourDialog();
    void colourFromQColorDropsAlpha_data();
    void colourFromQColorDropsAlpha();

private:
    std::unique_ptr<ModalWatcher> m_dialogs;
    std::optional<QColor> m_choice; // what the colour dialog is answered with; none: cancel
    // Stays an invalid colour unless a colour dialog was opened, so a value left by an earlier run
    // cannot pass for this one.
    QColor m_shownAtOpening;
};

void TestColourPicker::init()
{
    m_shownAtOpening = QColor();
    m_choice.reset();
    m_dialogs = std::make_unique<ModalWatcher>();
    // The answer is given while the dialog is open; a modal that is not a colour dialog is left
    // alone. On cancel the dialog's colour is first changed, so a picker that took it over without
    // an accept would be caught.
    m_dialogs->setAnswer([this](QWidget *modal) {
        auto *dialog = qobject_cast<QColorDialog *>(modal);
        if (!dialog)
            return;
        m_shownAtOpening = dialog->currentColor();
        if (m_choice) {
            dialog->setCurrentColor(*m_choice);
            dialog->accept();
        } else {
            dialog->setCurrentColor(Qt::blue); // clicked around, then cancelled
            dialog->reject();
        }
    });
}

void TestColourPicker::cleanup()
{
    m_dialogs.reset();
}

void TestColourPicker::emptyPickerAsksForAColour()
{
    ColourPicker picker;
    QCOMPARE(picker.size(), QSize(193, 21));
    QVERIFY(picker.isEmpty());
    QCOMPARE(picker.colour(), clNone);
    QCOMPARE(listOf(picker)->currentIndex(), -1);
    QCOMPARE(listOf(picker)->placeholderText(), QStringLiteral("Izaberite boju..."));
    QVERIFY(listOf(picker)->geometry().right() < dialogButtonOf(picker)->geometry().left());
    // QRect::right() is left plus width minus one, so 192 is the last column of the 193 pixel wide
    // picker.
    QCOMPARE(dialogButtonOf(picker)->geometry().right(), 192);
}

void TestColourPicker::listsTheNamedColoursWithSwatches()
{
    ColourPicker picker;
    const QComboBox *list = listOf(picker);
    const auto colours = namedColours();
    QCOMPARE(list->count(), int(colours.size()));
    for (int i = 0; i < list->count(); ++i) {
        QCOMPARE(list->itemText(i), QString::fromLatin1(colours[size_t(i)].name));
        QCOMPARE(list->itemData(i).value<Colour>(), colours[size_t(i)].value);
    }
    QCOMPARE(swatchColour(list, indexOfName("clRed")), QColor(255, 0, 0));
    QCOMPARE(swatchColour(list, indexOfName("clSkyBlue")), QColor(0xA6, 0xCA, 0xF0));
}

void TestColourPicker::setColour_data()
{
    QTest::addColumn<Colour>("colour");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("count");

    const int named = int(namedColours().size());
    QTest::newRow("named") << clRed << QStringLiteral("clRed") << named;
    QTest::newRow("system colour") << clBtnFace << QStringLiteral("clBtnFace") << named;
    // A value outside the table gets one entry of its own after the named ones, shown as "$" and
    // eight hexadecimal digits.
    QTest::newRow("unnamed, by its value")
        << Colour(0x005E5959) << QStringLiteral("$005E5959") << named + 1;
}

void TestColourPicker::setColour()
{
    QFETCH(Colour, colour);
    QFETCH(QString, shown);
    QFETCH(int, count);

    ColourPicker picker;
    QSignalSpy changes(&picker, &ColourPicker::colourChanged);
    picker.setColour(colour);
    QCOMPARE(picker.colour(), colour);
    QVERIFY(!picker.isEmpty());
    QCOMPARE(listOf(picker)->currentText(), shown);
    QCOMPARE(listOf(picker)->count(), count);
    // One signal, although an unnamed colour both adds an entry and selects it.
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.at(0).at(0).value<Colour>(), colour);

    // The same value again is no change.
    picker.setColour(colour);
    QCOMPARE(changes.size(), 1);
}

void TestColourPicker::onlyOneUnnamedEntry()
{
    ColourPicker picker;
    const int named = int(namedColours().size());
    picker.setColour(0x00746D6D);
    picker.setColour(0x004D4D4D);
    // The second unnamed value takes over the entry of the first: two entries would make the count
    // named + 2. The entry's index is named, as the table fills 0 to named - 1.
    QCOMPARE(listOf(picker)->count(), named + 1);
    QCOMPARE(listOf(picker)->currentText(), QStringLiteral("$004D4D4D"));
    QCOMPARE(swatchColour(listOf(picker), named), QColor(0x4D, 0x4D, 0x4D));

    picker.setColour(clNavy);
    QCOMPARE(listOf(picker)->currentText(), QStringLiteral("clNavy"));
    QCOMPARE(listOf(picker)->count(), named + 1);
}

void TestColourPicker::choiceInTheList()
{
    ColourPicker picker;
    picker.setColour(0x00123456);
    // Attached after setColour(), so only the changes made through the list are counted.
    QSignalSpy changes(&picker, &ColourPicker::colourChanged);
    listOf(picker)->setCurrentIndex(indexOfName("clTeal"));
    QCOMPARE(picker.colour(), clTeal);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.at(0).at(0).value<Colour>(), clTeal);

    // Back to the unnamed colour's entry.
    listOf(picker)->setCurrentIndex(int(namedColours().size()));
    QCOMPARE(picker.colour(), Colour(0x00123456));
    QCOMPARE(changes.size(), 2);
}

void TestColourPicker::colourDialog_data()
{
    QTest::addColumn<std::optional<Colour>>("before");
    QTest::addColumn<std::optional<QColor>>("choice");
    QTest::addColumn<QColor>("shownAtOpening");
    QTest::addColumn<std::optional<Colour>>("after");
    QTest::addColumn<QString>("shown");

    QTest::newRow("any colour") << std::optional<Colour>(clRed)
                                << std::optional<QColor>(QColor(255, 128, 0)) << QColor(255, 0, 0)
                                << std::optional<Colour>(0x000080FF) << QStringLiteral("$000080FF");
    // 0x00123456 has red 0x56, green 0x34 and blue 0x12, which is how the dialog must open; the
    // chosen blue of 128 matches clNavy and so goes by name instead of as a number.
    QTest::newRow("a named one") << std::optional<Colour>(0x00123456)
                                 << std::optional<QColor>(QColor(0, 0, 128))
                                 << QColor(0x56, 0x34, 0x12) << std::optional<Colour>(clNavy)
                                 << QStringLiteral("clNavy");
    QTest::newRow("empty opens on black")
        << std::optional<Colour>() << std::optional<QColor>(QColor(255, 255, 255))
        << QColor(0, 0, 0) << std::optional<Colour>(clWhite) << QStringLiteral("clWhite");
    QTest::newRow("cancelled") << std::optional<Colour>(clRed) << std::optional<QColor>()
                               << QColor(255, 0, 0) << std::optional<Colour>(clRed)
                               << QStringLiteral("clRed");
    QTest::newRow("cancelled while empty")
        << std::optional<Colour>() << std::optional<QColor>() << QColor(0, 0, 0)
        << std::optional<Colour>() << QString();
}

void TestColourPicker::colourDialog()
{
    QFETCH(std::optional<Colour>, before);
    QFETCH(std::optional<QColor>, choice);
    QFETCH(QColor, shownAtOpening);
    QFETCH(std::optional<Colour>, after);
    QFETCH(QString, shown);

    ColourPicker picker;
    if (before)
        picker.setColour(*before);
    QSignalSpy changes(&picker, &ColourPicker::colourChanged);
    // Set before the click, because the watcher reads it while the dialog is up.
    m_choice = choice;
    dialogButtonOf(picker)->click();

    QCOMPARE(m_dialogs->seen().size(), 1);
    QCOMPARE(m_shownAtOpening, shownAtOpening);
    QCOMPARE(picker.isEmpty(), !after.has_value());
    if (after)
        QCOMPARE(picker.colour(), *after);
    QCOMPARE(listOf(picker)->currentText(), shown);
    // Two empty optionals compare equal, so cancelling an empty picker expects no signal, as
    // cancelling a red one does.
    QCOMPARE(changes.size(), after != before ? 1 : 0);
}

void TestColourPicker::colourFromQColorDropsAlpha_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<Colour>("expected");

    QTest::newRow("orange") << QColor(255, 128, 0) << Colour(0x000080FF);
    // The alpha of 128 must not reach the high byte: red 1, green 2 and blue 3 give 0x00030201.
    QTest::newRow("half transparent") << QColor(1, 2, 3, 128) << Colour(0x00030201);
    QTest::newRow("from HSV") << QColor::fromHsv(240, 255, 255) << clBlue;
}

void TestColourPicker::colourFromQColorDropsAlpha()
{
    QFETCH(QColor, colour);
    QFETCH(Colour, expected);

    QCOMPARE(colourFromQColor(colour), expected);
}

QTEST_MAIN(TestColourPicker)
#include "tst_colourpicker.moc"
