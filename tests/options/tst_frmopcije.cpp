// Mouse input goes through the window system, as from a real mouse: a press reaches the widget
// under the pointer, so a covered surface does not get it.
#define QTEST_QPA_MOUSE_HANDLING

#include "databaseanswer.h"
#include "db/boardconnections.h"
#include "db/databasethread.h"
#include "dragging.h"
#include "fbtestserver.h"
#include "markedtext.h"
#include "modalwatcher.h"
#include "namedchild.h"
#include "options/boardaccess.h"
#include "options/colourpicker.h"
#include "options/frmopcije.h"
#include "options/messageeditor.h"
#include "options/messagetext.h"
#include "options/opcije1click.h"
#include "options/weekhoursedit.h"
#include "platform/boardsettings.h"
#include "platform/boardtimer.h"
#include "platform/colour.h"
#include "platform/fontsubstitutes.h"
#include "tools/tcprelay/tcprelay.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {

// The planners of the fixture in the order the dialog lists them (by name).
const QStringList plannerNames { QStringLiteral("Elektrika"),  QStringLiteral("Limarija"),
                                 QStringLiteral("Mehanika"),   QStringLiteral("Servis"),
                                 QStringLiteral("Vulkanizer"), QStringLiteral("Šlep služba") };
const QList<int> plannerIds { 5, 3, 11, 1, 7, 12 };

const QString loadQuestion = QStringLiteral("Sigurno želite da obrišete postojeći tekst?");

QString optionsFixture(const QString &name)
{
    return QStringLiteral(TAVIX_OPTIONS_FIXTURES "/") + name;
}

} // namespace

// The board's side of the dialog: real settings, database thread and timers, and the board's
// operations recorded in the order they are called. (Outside the anonymous namespace: the suite
// holds one.)
struct TestBoard
{
    TestBoard()
    {
        settings = defaultSettings(96);
        for (BoardTimer *timer : { &tmrHideMouse, &tmrRefreshData, &tmrPage }) {
            timer->setIntervalMs(1000);
            timer->setEnabled(true);
        }
    }

    BoardSettings settings;
    bool SettingsChanged = false;
    DatabaseThread database;
    BoardTimer tmrHideMouse;
    BoardTimer tmrRefreshData;
    BoardTimer tmrPage;
    QStringList calls;
    // What the messages label and the look were given, as the settings held it at the call.
    QString shownMessages;
    qint32 periodAtLook = 0;
    bool throwInApplyLook = false;
    // The settings as the board was asked to write them, and whether they were marked then.
    std::optional<BoardSettings> savedSettings;
    bool changedAtSave = false;

    BoardAccess access {
        settings,
        SettingsChanged,
        database,
        tmrHideMouse,
        tmrRefreshData,
        tmrPage,
        // As the board window does.
        [this] {
            calls << QStringLiteral("applyTimerIntervals");
            tmrHideMouse.setIntervalMs(secondsToMs(settings.HideTime));
            tmrRefreshData.setIntervalMs(secondsToMs(settings.RefreshInterval));
            tmrPage.setIntervalMs(secondsToMs(settings.PageRefInterval));
        },
        [this] {
            calls << QStringLiteral("showMessages");
            shownMessages = settings.Msgs;
        },
        [this] {
            calls << QStringLiteral("ApplyLook");
            periodAtLook = settings.MsgsShowPeriod;
            if (throwInApplyLook)
                throw std::runtime_error("look failed");
        },
        [this] {
            calls << QStringLiteral("saveChangedSettings");
            changedAtSave = SettingsChanged;
            savedSettings = settings;
        },
        [this](bool onSecond) {
            calls << (onSecond ? QStringLiteral("PlaceOnMonitor(true)")
                               : QStringLiteral("PlaceOnMonitor(false)"));
        },
        [this] { calls << QStringLiteral("focusHeading"); },
    };

    bool timersEnabled() const
    {
        return tmrHideMouse.isEnabled() && tmrRefreshData.isEnabled() && tmrPage.isEnabled();
    }
    bool timersDisabled() const
    {
        return !tmrHideMouse.isEnabled() && !tmrRefreshData.isEnabled() && !tmrPage.isEnabled();
    }
};

namespace {

// The dialog's page control: a case turns to the page it works on, as the staff would.
QTabWidget *pageControl(const QObject *dialog)
{
    return namedChild<QTabWidget>(dialog, QStringLiteral("cxPageControl1"));
}

MessageEditor *messageEditor(const QObject *dialog)
{
    return namedChild<MessageEditor>(dialog, QStringLiteral("Poruke"));
}

QListWidget *plannerList(const QObject *dialog)
{
    return namedChild<QListWidget>(dialog, QStringLiteral("chkLBAktivniPlaner"));
}

// One of the message editor's tool buttons.
QToolButton *toolButton(const QObject *dialog, const QString &name)
{
    return namedChild<QToolButton>(namedChild<QWidget>(dialog, QStringLiteral("AdvPanel1")), name);
}

void click(const QObject *dialog, const QString &button)
{
    namedChild<QAbstractButton>(dialog, button)->click();
}

// How the board's settings hold one value, as a QVariant of the value's type.
struct SettingAccess
{
    std::function<QVariant(const BoardSettings &)> read;
    std::function<void(BoardSettings &, const QVariant &)> write;
};

template<typename T> SettingAccess member(T BoardSettings::*field)
{
    SettingAccess access;
    access.read
        = [field](const BoardSettings &settings) { return QVariant::fromValue(settings.*field); };
    access.write = [field](BoardSettings &settings, const QVariant &value) {
        settings.*field = value.value<T>();
    };
    return access;
}

// The name, the size in points (at the tests' 96 dpi) or the colour of one of the two fonts.
SettingAccess fontName(BoardFont BoardSettings::*font)
{
    SettingAccess access;
    access.read
        = [font](const BoardSettings &settings) { return QVariant((settings.*font).name()); };
    access.write = [font](BoardSettings &settings, const QVariant &value) {
        (settings.*font).setName(value.toString());
    };
    return access;
}

SettingAccess fontSize(BoardFont BoardSettings::*font)
{
    SettingAccess access;
    access.read
        = [font](const BoardSettings &settings) { return QVariant((settings.*font).size(96)); };
    access.write = [font](BoardSettings &settings, const QVariant &value) {
        (settings.*font).setSize(value.toInt(), 96);
    };
    return access;
}

SettingAccess fontColour(BoardFont BoardSettings::*font)
{
    SettingAccess access;
    access.read = [font](const BoardSettings &settings) {
        return QVariant::fromValue((settings.*font).colour());
    };
    access.write = [font](BoardSettings &settings, const QVariant &value) {
        (settings.*font).setColour(value.value<Colour>());
    };
    return access;
}

// The opening hours in their stored text.
SettingAccess openingHours()
{
    SettingAccess access;
    access.read
        = [](const BoardSettings &settings) { return QVariant(settings.OpeningHours.toText()); };
    access.write = [](BoardSettings &settings, const QVariant &value) {
        settings.OpeningHours = WeekHours::fromText(value.toString()).value();
    };
    return access;
}

// One setting as the dialog shows it: the page and the control (by their names) that hold it,
// how the settings hold it, and two values of it, neither the default: one the settings hold
// when the dialog opens, one put into the control. Each value is of the type the settings hold
// (a number of seconds an int, a colour a Colour); the planner filter is written in the order
// of the list, the messages text with CR LF after each line, as the controls read them.
struct SettingControl
{
    QString setting;
    QString page;
    QString control;
    SettingAccess access;
    QVariant stored;
    QVariant edited;
};

// Every setting of the board: a new setting is one more row.
const QList<SettingControl> &settingControls()
{
    const QString basic = QStringLiteral("cxTabSheet1");
    const QString look = QStringLiteral("cxTabSheet2");
    const QString messages = QStringLiteral("cxTabSheet3");
    const QString hours = QStringLiteral("cxTabSheet4");
    static const QList<SettingControl> rows {
        { QStringLiteral("DBPath"), basic, QStringLiteral("ebBaza"), member(&BoardSettings::DBPath),
          QStringLiteral("server:/data/firma.fdb"), QStringLiteral("server2:firma") },
        { QStringLiteral("AktivniPlaneri"), basic, QStringLiteral("chkLBAktivniPlaner"),
          member(&BoardSettings::AktivniPlaneri), QStringLiteral("7,12"), QStringLiteral("1") },
        { QStringLiteral("HideMouse"), basic, QStringLiteral("chkHideMouse"),
          member(&BoardSettings::HideMouse), false, false },
        { QStringLiteral("HideTime"), basic, QStringLiteral("seHideMouseSecs"),
          member(&BoardSettings::HideTime), 7, 12 },
        { QStringLiteral("RefreshInterval"), basic, QStringLiteral("seRefreshInterval"),
          member(&BoardSettings::RefreshInterval), 240, 300 },
        { QStringLiteral("PageRefInterval"), basic, QStringLiteral("sePageRefreshInterval"),
          member(&BoardSettings::PageRefInterval), 25, 20 },
        { QStringLiteral("SecondMonitor"), basic, QStringLiteral("chkShowOnSecondMonitor"),
          member(&BoardSettings::SecondMonitor), true, true },
        { QStringLiteral("DefFont name"), look, QStringLiteral("cbFontName"),
          fontName(&BoardSettings::DefFont), QStringLiteral("Courier New"),
          QStringLiteral("Verdana") },
        { QStringLiteral("DefFont size"), look, QStringLiteral("seFontSize"),
          fontSize(&BoardSettings::DefFont), 14, 16 },
        { QStringLiteral("DefFont colour"), look, QStringLiteral("cbFontColor"),
          fontColour(&BoardSettings::DefFont), clYellow, clAqua },
        { QStringLiteral("HeaderFont name"), look, QStringLiteral("cbHeaderFontName"),
          fontName(&BoardSettings::HeaderFont), QStringLiteral("Verdana"),
          QStringLiteral("Courier New") },
        { QStringLiteral("HeaderFont size"), look, QStringLiteral("seHeaderFontSize"),
          fontSize(&BoardSettings::HeaderFont), 9, 11 },
        { QStringLiteral("HeaderFont colour"), look, QStringLiteral("cbHeaderFontColor"),
          fontColour(&BoardSettings::HeaderFont), Colour(0x00102030), Colour(0x00010203) },
        { QStringLiteral("BackColor"), look, QStringLiteral("cbBackColor"),
          member(&BoardSettings::BackColor), Colour(0x00605040), clGreen },
        { QStringLiteral("AltBackColor"), look, QStringLiteral("cbAltBackColor"),
          member(&BoardSettings::AltBackColor), clBtnFace, clOlive },
        { QStringLiteral("HeaderColor"), look, QStringLiteral("cbHeaderBackColor"),
          member(&BoardSettings::HeaderColor), clNavy, clPurple },
        { QStringLiteral("ShowMessages"), messages, QStringLiteral("chkShowMessage"),
          member(&BoardSettings::ShowMessages), true, true },
        { QStringLiteral("Msgs"), messages, QStringLiteral("Poruke"), member(&BoardSettings::Msgs),
          QStringLiteral("<b>Dobro došli</b>\r\n"), QStringLiteral("Zdravo\r\nsvima\r\n") },
        { QStringLiteral("MsgsShowPeriod"), messages, QStringLiteral("seMsgsTimer"),
          member(&BoardSettings::MsgsShowPeriod), 30, 90 },
        { QStringLiteral("ScreenOffOutsideHours"), hours,
          QStringLiteral("chkScreenOffOutsideHours"), member(&BoardSettings::ScreenOffOutsideHours),
          true, true },
        { QStringLiteral("OpeningHours"), hours, QStringLiteral("edOpeningHours"), openingHours(),
          QStringLiteral("06:30-22:00;-;07:00-19:00;-;-;22:00-06:00;08:15-12:45"),
          QStringLiteral("-;-;-;-;-;-;00:00-00:00") },
        { QStringLiteral("ScreenOffCommand"), hours, QStringLiteral("ebScreenOffCommand"),
          member(&BoardSettings::ScreenOffCommand), QStringLiteral("cec-ctl --to 0 --standby"),
          QStringLiteral("\"/opt/tv/off\" 'a b'") },
        { QStringLiteral("ScreenOnCommand"), hours, QStringLiteral("ebScreenOnCommand"),
          member(&BoardSettings::ScreenOnCommand), QStringLiteral("cec-ctl --to 0 --image-view-on"),
          QStringLiteral("tv on") },
    };
    return rows;
}

// The ids of the planner list's checked items, in the list's order: "7,12".
QString checkedIds(const QListWidget *list)
{
    QStringList ids;
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->checkState() == Qt::Checked)
            ids.append(list->item(row)->data(Qt::UserRole).toString());
    }
    return ids.join(QLatin1Char(','));
}

// A control's value, in the terms of SettingControl's values.
QVariant controlValue(const QWidget *control)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(control))
        return edit->text();
    if (const auto *box = qobject_cast<const QCheckBox *>(control))
        return box->isChecked();
    if (const auto *spin = qobject_cast<const QSpinBox *>(control))
        return spin->value();
    if (const auto *names = qobject_cast<const QComboBox *>(control))
        return names->currentText();
    if (const auto *picker = qobject_cast<const ColourPicker *>(control))
        return QVariant::fromValue(picker->colour());
    if (const auto *list = qobject_cast<const QListWidget *>(control))
        return checkedIds(list);
    if (const auto *editor = qobject_cast<const MessageEditor *>(control))
        return joinMessageLines(editor->lines());
    if (const auto *week = qobject_cast<const WeekHoursEdit *>(control))
        return week->hours().toText();
    QTest::qFail(qPrintable(QStringLiteral("no way to read %1").arg(control->objectName())),
                 __FILE__, __LINE__);
    return QVariant();
}

// Puts a value into a control as the program does, without keys or clicks.
void setControlValue(QWidget *control, const QVariant &value)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        edit->setText(value.toString());
    } else if (auto *box = qobject_cast<QCheckBox *>(control)) {
        box->setChecked(value.toBool());
    } else if (auto *spin = qobject_cast<QSpinBox *>(control)) {
        spin->setValue(value.toInt());
    } else if (auto *names = qobject_cast<QComboBox *>(control)) {
        names->setCurrentText(value.toString());
    } else if (auto *picker = qobject_cast<ColourPicker *>(control)) {
        picker->setColour(value.value<Colour>());
    } else if (auto *list = qobject_cast<QListWidget *>(control)) {
        const QStringList ids = value.toString().split(QLatin1Char(','));
        for (int row = 0; row < list->count(); ++row) {
            QListWidgetItem *item = list->item(row);
            item->setCheckState(ids.contains(item->data(Qt::UserRole).toString()) ? Qt::Checked
                                                                                  : Qt::Unchecked);
        }
    } else if (auto *editor = qobject_cast<MessageEditor *>(control)) {
        editor->replaceText(splitMessageLines(value.toString()));
    } else if (auto *week = qobject_cast<WeekHoursEdit *>(control)) {
        week->setHours(WeekHours::fromText(value.toString()).value());
    } else {
        QFAIL(qPrintable(QStringLiteral("no way to set %1").arg(control->objectName())));
    }
}

// Changes a control's value with the keyboard or the mouse, as the staff do.
void editAsTheStaffDo(QWidget *control)
{
    if (auto *box = qobject_cast<QCheckBox *>(control)) {
        box->click();
    } else if (auto *spin = qobject_cast<QSpinBox *>(control)) {
        QTest::keyClick(spin, Qt::Key_Up);
    } else if (auto *picker = qobject_cast<ColourPicker *>(control)) {
        QComboBox *colours = namedChild<QComboBox>(picker, QStringLiteral("list"));
        colours->setCurrentIndex(colours->findText(QStringLiteral("clMaroon")));
    } else if (auto *names = qobject_cast<QComboBox *>(control)) {
        QTest::keyClicks(names->lineEdit(), QStringLiteral("x"));
    } else if (auto *list = qobject_cast<QListWidget *>(control)) {
        list->item(0)->setCheckState(Qt::Checked);
    } else if (auto *week = qobject_cast<WeekHoursEdit *>(control)) {
        week->findChildren<QCheckBox *>().value(0)->click();
    } else {
        QTest::keyClicks(control, QStringLiteral("x"));
    }
}

QStringList itemTexts(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts.append(list->item(row)->text());
    return texts;
}

QStringList checkedTexts(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->checkState() == Qt::Checked)
            texts.append(list->item(row)->text());
    }
    return texts;
}

// The names that the list has no room for: their cells are narrower than the style needs for
// the check box and the whole name.
QStringList cutNames(const QListWidget *list)
{
    QStringList cut;
    for (int row = 0; row < list->count(); ++row) {
        QStyleOptionViewItem option;
        option.initFrom(list);
        option.font = list->font();
        option.fontMetrics = list->fontMetrics();
        option.text = list->item(row)->text();
        option.features
            = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasCheckIndicator;
        option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        const QSize needed
            = list->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), list);
        if (list->visualItemRect(list->item(row)).width() < needed.width())
            cut.append(option.text);
    }
    return cut;
}

// The text of the label shown within the list's frame, if any.
QString hintInList(const QListWidget *list)
{
    for (const QLabel *label : list->findChildren<QLabel *>()) {
        const QRect inList(label->mapTo(list, QPoint()), label->size());
        if (label->isVisible() && list->rect().contains(inList))
            return label->text();
    }
    return QString();
}

QListWidgetItem *plannerItem(const QListWidget *list, const QString &name)
{
    const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
    return found.value(0);
}

// The planner list has come from the database: filled, or saying that it could not be read.
// (Every business database here has planners, so a list read whole is never empty.)
bool plannersShown(const TfrmOpcije &dialog)
{
    return plannerList(&dialog)->count() > 0
        || !namedChild<QLabel>(&dialog, QStringLiteral("lblPlannersUnavailable"))->isHidden();
}

// A flag that the database thread sets once it has answered every request sent before this
// call: requests run one after another. Read without turning the event loop, it tells whether an
// answer has been sent, whether or not it has been delivered.
std::shared_ptr<std::atomic<bool>> answeredSoFar(DatabaseThread &database)
{
    auto answered = std::make_shared<std::atomic<bool>>(false);
    database.run([answered](BoardDatabase &) { *answered = true; });
    return answered;
}

// The x range that a label's run of blanks covers, in its parent's coordinates.
std::pair<int, int> blankRun(const QLabel *label)
{
    const QString text = label->text();
    const qsizetype start = text.indexOf(QStringLiteral("  "));
    qsizetype end = start;
    while (end < text.size() && text.at(end) == QLatin1Char(' '))
        ++end;
    const QFontMetrics metrics(label->font());
    return { label->x() + metrics.horizontalAdvance(text.left(start)),
             label->x() + metrics.horizontalAdvance(text.left(end)) };
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}

// The dialog with its file dialogs answered by the test: the name in choice, or cancel when it
// is empty. Each request is recorded ("open", "save").
class TestableOpcije : public TfrmOpcije
{
public:
    TestableOpcije(BoardAccess &board, const QString &choice, QStringList &requests)
        : TfrmOpcije(board)
        , m_choice(choice)
        , m_requests(requests)
    { }

protected:
    QString chooseOpenFile() override
    {
        m_requests << QStringLiteral("open");
        return m_choice;
    }
    QString chooseSaveFile() override
    {
        m_requests << QStringLiteral("save");
        return m_choice;
    }

private:
    const QString &m_choice;
    QStringList &m_requests;
};

} // namespace

Q_DECLARE_METATYPE(SettingControl)

// The dialog against the planners of a business database on the run's server, asked for on the
// board's database thread; the cases of a server gone silent reach it through a relay that
// holds back its answers. Cases that go through the board's menu handler run it modally and
// drive the dialog from a modal watcher; the others create the dialog, fill it and show it
// without a modal loop. Both wait for the planner list unless the case is about its absence. A
// second watcher answers what the dialog opens itself (message boxes, colour dialogs, and the file
// dialogs, which it cancels) and records it; the editor cases choose their files through the
// dialog's file hooks.
class TestFrmOpcije : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void window();
    void controls_data();
    void controls();
    void looks_data();
    void looks();
    void groupHeadings_data();
    void groupHeadings();
    void spinEditsSitInTheirLabels_data();
    void spinEditsSitInTheirLabels();
    void spinEditRanges_data();
    void spinEditRanges();
    void fontNameLists();
    void enterAndEscapeDoNothing_data();
    void enterAndEscapeDoNothing();
    void dragging_data();
    void dragging();

    void filledFromTheSettings_data();
    void filledFromTheSettings();
    void outOfRangeValuesHeldByTheRange();
    void fillingMarksNothing();
    void editsMark_data();
    void editsMark();
    void ebBazaMarksAtTheStartOfAnEdit_data();
    void ebBazaMarksAtTheStartOfAnEdit();
    void dependentControls_data();
    void dependentControls();

    void okWithoutChangesAppliesNothing();
    void okAfterAnEarlierChangeApplies();
    void okAppliesEveryValue_data();
    void okAppliesEveryValue();
    void newIntervalsFromTheirFullLength();
    void applyThenCancel();
    void closeButtonCancels();
    void errorInApplyStillRestores();

    void planners_data();
    void planners();
    void plannersInTwoColumns();
    void appliedPlannerIds_data();
    void appliedPlannerIds();
    void plannerListNotRead_data();
    void plannerListNotRead();
    void dialogAnswersWhileThePlannersWait_data();
    void dialogAnswersWhileThePlannersWait();
    void answerForAGoneDialog_data();
    void answerForAGoneDialog();
    void plannersArrivingLateMarkNothing_data();
    void plannersArrivingLateMarkNothing();

    void messagesRoundTrip_data();
    void messagesRoundTrip();
    void editorShowsItsTextFromTheStart();
    void tagButtons_data();
    void tagButtons();
    void colourButtons_data();
    void colourButtons();
    void colourDialogRemembersItsColour();
    void fileDialogs_data();
    void fileDialogs();
    void loadAnsweredNo();
    void loadReplacesTheText();
    void loadOfAnUnreadableFile();
    void save_data();
    void save();
    void saveAsksBeforeLosingCharacters_data();
    void saveAsksBeforeLosingCharacters();

private:
    // Whether a case drives the dialog once its planner list has come (as most do), or while
    // the business database still holds it back.
    enum class Planners { Shown, Pending };

    // Opens the board's business connection on path and starts its transaction, as the board's
    // start-up leaves them: a request to the board's database thread.
    void connectBoard(const QString &path);
    // The business database's path through the relay, which holds back every answer while it
    // does not forward. A request held up to its call limit (db/calllimits.h, seconds) would be
    // cut short by the watchdog and answered as failed: the cases stay well within it.
    QString relayedPath(const QString &alias) const;
    // A dialog of its own on the test board, filled and shown without a modal loop, activated;
    // its files are chosen by m_fileChoice unless it is to use the platform's file dialogs.
    void showDialog(Planners planners = Planners::Shown, bool platformFileDialogs = false);
    // Runs the board's menu handler; operate drives the dialog and must close it.
    void runOpcije1Click(const std::function<void(TfrmOpcije &)> &operate,
                         Planners planners = Planners::Shown);
    void answer(QWidget *modal);
    QList<ModalWatcher::Seen> boxesSeen() const;

    QString m_businessPath;
    QString m_badPlannersPath; // a planner list that fails on its third row
    std::unique_ptr<TestPasswordInstall> m_password;
    std::unique_ptr<TcpRelay> m_relay; // in front of the run's server
    std::unique_ptr<TestBoard> m_board;
    std::unique_ptr<TfrmOpcije> m_dialog;
    std::unique_ptr<ModalWatcher> m_modals;
    std::unique_ptr<QTemporaryDir> m_files;

    // How the next modals are answered.
    QString m_boxAnswer;
    QString m_fileChoice; // for the dialog's file hooks; empty: cancel
    QStringList m_fileRequests;
    std::optional<QColor> m_colourChoice; // none: cancel
    // What they showed.
    struct FileDialogSeen
    {
        QStringList nameFilters;
        QFileDialog::AcceptMode mode;
        bool confirmsOverwrite;
    };
    QList<FileDialogSeen> m_fileDialogs;
    QList<QColor> m_colourAtOpening;

    // Seen by runOpcije1Click.
    QPointer<TfrmOpcije> m_opened;
    bool m_timersStoppedWhileOpen = false;
    bool m_operated = false;
};

void TestFrmOpcije::initTestCase()
{
    installFontSubstitutes();
    m_password = std::make_unique<TestPasswordInstall>();
    const FbTestServer server = FbTestServer::shared();
    m_password->use(server);
    m_businessPath = server.createDatabase(QStringLiteral("opts_business"), 1,
                                           { schemaFile(QStringLiteral("business.sql")),
                                             optionsFixture(QStringLiteral("opts_planners.sql")) });
    m_badPlannersPath
        = server.createDatabase(QStringLiteral("opts_badplanners"), 1,
                                { optionsFixture(QStringLiteral("opts_badplanners.sql")) });
    m_relay = std::make_unique<TcpRelay>(server.port());
}

void TestFrmOpcije::init()
{
    m_board = std::make_unique<TestBoard>();
    m_boxAnswer = QStringLiteral("OK");
    m_fileChoice.clear();
    m_fileRequests.clear();
    m_colourChoice.reset();
    m_fileDialogs.clear();
    m_colourAtOpening.clear();
    m_opened.clear();
    m_timersStoppedWhileOpen = false;
    m_operated = false;
    m_files = std::make_unique<QTemporaryDir>();
    m_modals = std::make_unique<ModalWatcher>();
    m_modals->setAnswer([this](QWidget *modal) { answer(modal); });
    connectBoard(m_businessPath);
}

void TestFrmOpcije::cleanup()
{
    // What the relay held back goes through, so the board's database thread stops as usual.
    m_relay->setForwarding(true);
    m_dialog.reset();
    m_modals.reset();
    m_board.reset();
    m_files.reset();
}

void TestFrmOpcije::connectBoard(const QString &path)
{
    const std::optional<bool> opened = answerOf(m_board->database, [path](BoardDatabase &database) {
        BoardConnections &connections = database.connections();
        connections.DBFirma.close();
        connections.DBFirma.setPath(path);
        connections.DBFirma.open();
        connections.TRFirma.start();
        return true;
    });
    QVERIFY2(opened, qPrintable(path));
}

QString TestFrmOpcije::relayedPath(const QString &alias) const
{
    return QStringLiteral("localhost/%1:%2").arg(m_relay->port()).arg(alias);
}

void TestFrmOpcije::showDialog(Planners planners, bool platformFileDialogs)
{
    if (platformFileDialogs)
        m_dialog = std::make_unique<TfrmOpcije>(m_board->access);
    else
        m_dialog = std::make_unique<TestableOpcije>(m_board->access, m_fileChoice, m_fileRequests);
    m_dialog->fillControls();
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
    if (planners == Planners::Shown)
        QTRY_VERIFY(plannersShown(*m_dialog));
}

void TestFrmOpcije::runOpcije1Click(const std::function<void(TfrmOpcije &)> &operate,
                                    Planners planners)
{
    ModalWatcher driver;
    driver.setAnswer([&](QWidget *modal) {
        auto *dialog = qobject_cast<TfrmOpcije *>(modal);
        if (!dialog)
            return;
        m_opened = dialog;
        m_timersStoppedWhileOpen = m_board->timersDisabled();
        if (!QTest::qWaitForWindowActive(dialog)
            || (planners == Planners::Shown
                && !QTest::qWaitFor([&] { return plannersShown(*dialog); }))) {
            dialog->reject();
            return;
        }
        m_operated = true;
        operate(*dialog);
        // A case that forgot to close the dialog fails instead of hanging.
        if (dialog->isVisible())
            dialog->done(-1);
    });
    Opcije1Click(m_board->access, nullptr);
    QVERIFY2(m_operated, "the dialog did not come up active, or its planners did not come");
}

void TestFrmOpcije::answer(QWidget *modal)
{
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        for (QAbstractButton *button : box->buttons()) {
            if (button->text().remove(QLatin1Char('&')) == m_boxAnswer) {
                button->click();
                return;
            }
        }
        box->buttons().value(0)->click();
    } else if (auto *files = qobject_cast<QFileDialog *>(modal)) {
        m_fileDialogs.append({ files->nameFilters(), files->acceptMode(),
                               !files->testOption(QFileDialog::DontConfirmOverwrite) });
        files->reject();
    } else if (auto *colours = qobject_cast<QColorDialog *>(modal)) {
        m_colourAtOpening.append(colours->currentColor());
        if (m_colourChoice) {
            colours->setCurrentColor(*m_colourChoice);
            colours->accept();
        } else {
            colours->setCurrentColor(Qt::green); // clicked around, then cancelled
            colours->reject();
        }
    }
}

QList<ModalWatcher::Seen> TestFrmOpcije::boxesSeen() const
{
    QList<ModalWatcher::Seen> boxes;
    for (const ModalWatcher::Seen &seen : m_modals->seen()) {
        if (seen.className == QLatin1String("QMessageBox"))
            boxes.append(seen);
    }
    return boxes;
}

void TestFrmOpcije::window()
{
    showDialog();
    TfrmOpcije &dialog = *m_dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("frmOpcije"));
    QCOMPARE(dialog.size(), QSize(408, 450));
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(dialog.palette().color(QPalette::Window), QColor(Qt::white));
    QCOMPARE(dialog.font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(dialog.font().pixelSize(), 11);
    QCOMPARE(dialog.geometry().center(), QGuiApplication::primaryScreen()->geometry().center());

    const QTabWidget *pages = pageControl(&dialog);
    QCOMPARE(pages->tabPosition(), QTabWidget::South);
    QCOMPARE(pages->count(), 4);
    QCOMPARE(pages->tabText(0), QStringLiteral("Osnovne opcije"));
    QCOMPARE(pages->tabText(1), QStringLiteral("Izgled"));
    QCOMPARE(pages->tabText(2), QStringLiteral("Poruke"));
    QCOMPARE(pages->tabText(3), QStringLiteral("Radno vreme"));
    QCOMPARE(pages->widget(0), namedChild<QWidget>(&dialog, QStringLiteral("cxTabSheet1")));
    QCOMPARE(pages->widget(1), namedChild<QWidget>(&dialog, QStringLiteral("cxTabSheet2")));
    QCOMPARE(pages->widget(2), namedChild<QWidget>(&dialog, QStringLiteral("cxTabSheet3")));
    QCOMPARE(pages->widget(3), namedChild<QWidget>(&dialog, QStringLiteral("cxTabSheet4")));
    QCOMPARE(pages->currentIndex(), 0);
    // The tabs are below the pages.
    const QTabBar *tabs = pages->tabBar();
    QVERIFY(tabs->mapTo(&dialog, QPoint(0, 0)).y()
            > pages->widget(0)->mapTo(&dialog, QPoint(0, 0)).y() + 300);

    // The frame line between the bars is black on the white body.
    const QImage shot = dialog.grab().toImage();
    QCOMPARE(shot.pixelColor(0, 200), QColor(Qt::black));
    QCOMPARE(shot.pixelColor(407, 200), QColor(Qt::black));
    QCOMPARE(shot.pixelColor(200, 430), QColor(Qt::white));
}

void TestFrmOpcije::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parentName");
    // Where the control stands, when placed; a width or height of 0 is not checked. The group
    // headings have no fixed place.
    QTest::addColumn<bool>("placed");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text"); // the text property, where there is one

    const auto row = [](const char *name, const char *parent, QRect geometry,
                        const QString &text = QString()) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent) << true
                            << geometry << text;
    };
    // Only the top left corner of a control whose size is not checked.
    const auto at = [](int left, int top) { return QRect(left, top, 0, 0); };
    const auto heading = [](const char *name, const char *parent, const QString &text) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent) << false
                            << QRect() << text;
    };
    row("Shader1", "frmOpcije", QRect(0, 0, 408, 21));
    row("Label6", "Shader1", at(9, 4), QStringLiteral("Opcije"));
    row("Label7", "Shader1", at(176, 3), QStringLiteral("Tavix™"));
    row("btnClose", "Shader1", QRect(390, 5, 14, 13), QStringLiteral("x"));
    row("Shape1", "frmOpcije", QRect(0, 21, 408, 414));
    row("cxPageControl1", "frmOpcije", QRect(1, 23, 403, 363));
    row("btnOk", "frmOpcije", QRect(143, 397, 74, 29), QStringLiteral("U redu"));
    row("btnCancel", "frmOpcije", QRect(228, 397, 74, 29), QStringLiteral("Odustajem"));
    row("btnApply", "frmOpcije", QRect(314, 397, 74, 29), QStringLiteral("Primeni"));
    row("Shader2", "frmOpcije", QRect(0, 435, 408, 15));
    row("Label8", "Shader2", at(11, -2), QStringLiteral("Quben Computers"));

    heading("Label1", "cxTabSheet1", QStringLiteral(" Aktivna baza "));
    row("ebBaza", "cxTabSheet1", QRect(33, 35, 342, 0));
    heading("Label2", "cxTabSheet1", QStringLiteral(" Aktivni planeri "));
    row("chkLBAktivniPlaner", "cxTabSheet1", QRect(33, 100, 342, 82));
    heading("Label11", "cxTabSheet1", QStringLiteral(" Program "));
    row("seRefreshInterval", "cxTabSheet1", QRect(182, 214, 53, 0));
    row("sePageRefreshInterval", "cxTabSheet1", QRect(168, 245, 53, 0));
    row("chkHideMouse", "cxTabSheet1", at(37, 277), QStringLiteral("Sakrij miša"));
    row("seHideMouseSecs", "cxTabSheet1", QRect(150, 276, 42, 0));
    row("chkShowOnSecondMonitor", "cxTabSheet1", at(37, 306),
        QStringLiteral("Prikaži na drugom monitoru"));

    heading("Label3", "cxTabSheet2", QStringLiteral(" Pozadina "));
    row("cbBackColor", "cxTabSheet2", QRect(114, 33, 193, 0));
    row("cbAltBackColor", "cxTabSheet2", QRect(114, 63, 193, 0));
    row("cbHeaderBackColor", "cxTabSheet2", QRect(114, 93, 193, 0));
    heading("Label16", "cxTabSheet2", QStringLiteral(" Font "));
    row("cbFontName", "cxTabSheet2", QRect(68, 157, 193, 0));
    row("seFontSize", "cxTabSheet2", QRect(316, 156, 46, 0));
    row("cbFontColor", "cxTabSheet2", QRect(68, 190, 193, 0));
    heading("Label18", "cxTabSheet2", QStringLiteral(" Naslovi kolona "));
    row("cbHeaderFontName", "cxTabSheet2", QRect(68, 255, 193, 0));
    row("seHeaderFontSize", "cxTabSheet2", at(316, 255));
    row("cbHeaderFontColor", "cxTabSheet2", QRect(68, 288, 193, 0));

    row("chkShowMessage", "cxTabSheet3", at(11, 12), QStringLiteral("Prikazuj poruke"));
    row("seMsgsTimer", "cxTabSheet3", QRect(288, 11, 51, 0));
    row("AdvPanel1", "cxTabSheet3", QRect(17, 50, 369, 23));
    row("Poruke", "cxTabSheet3", QRect(17, 73, 368, 255));

    heading("lblHoursHeading", "cxTabSheet4", QStringLiteral(" Radno vreme "));
    row("chkScreenOffOutsideHours", "cxTabSheet4", at(37, 33),
        QStringLiteral("Isključi ekran van radnog vremena"));
    row("edOpeningHours", "cxTabSheet4", QRect(33, 60, 0, 7 * WeekHoursEdit::RowHeight));
    heading("lblCommandsHeading", "cxTabSheet4", QStringLiteral(" Komande "));
    row("ebScreenOffCommand", "cxTabSheet4", QRect(120, 265, 255, 0));
    row("ebScreenOnCommand", "cxTabSheet4", QRect(120, 295, 255, 0));
}

void TestFrmOpcije::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, parentName);
    QFETCH(bool, placed);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);

    showDialog();
    auto *control = namedChild<QWidget>(m_dialog.get(), name);
    QCOMPARE(control->parentWidget()->objectName(), parentName);
    if (placed) {
        QCOMPARE(control->pos(), geometry.topLeft());
        if (geometry.width() > 0)
            QCOMPARE(control->width(), geometry.width());
        if (geometry.height() > 0)
            QCOMPARE(control->height(), geometry.height());
    }
    if (!text.isNull())
        QCOMPARE(control->property("text").toString(), text);
}

void TestFrmOpcije::looks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QPalette::ColorRole>("role");
    QTest::addColumn<QColor>("colour");

    const QString trebuchet = QStringLiteral("Trebuchet MS");
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    const QColor violet = toQColor(0x00FFE6E7);
    const auto row = [&](const char *tag, const char *name, int size, bool bold, bool italic,
                         QPalette::ColorRole role, const QColor &colour,
                         const QString &family = QString()) {
        QTest::newRow(tag) << QString::fromLatin1(name) << (family.isEmpty() ? trebuchet : family)
                           << size << bold << italic << role << colour;
    };
    row("Label6", "Label6", 11, true, true, QPalette::WindowText, white);
    row("Label7", "Label7", 12, true, false, QPalette::WindowText, white);
    row("btnClose", "btnClose", 11, true, false, QPalette::NoRole, QColor());
    row("Label8", "Label8", 11, false, true, QPalette::WindowText, toQColor(0x00F7F7F7));
    row("heading text", "Label2", 11, false, false, QPalette::WindowText, white);
    row("heading background", "Label16", 11, false, false, QPalette::Window, toQColor(0x00BEA292));
    row("field label", "Label12", 12, false, false, QPalette::WindowText, black);
    row("text edit", "ebBaza", 12, false, false, QPalette::Base, violet);
    row("spin edit", "seMsgsTimer", 12, false, false, QPalette::Base, violet);
    row("check list", "chkLBAktivniPlaner", 12, false, false, QPalette::Base, violet);
    row("font names", "cbHeaderFontName", 12, false, false, QPalette::Base, violet);
    row("colour picker", "cbAltBackColor", 12, false, false, QPalette::Base, violet);
    row("check box", "chkShowMessage", 12, false, false, QPalette::NoRole, QColor());
    row("glass button", "btnApply", 11, false, false, QPalette::NoRole, QColor(),
        QStringLiteral("Tahoma"));
}

void TestFrmOpcije::looks()
{
    QFETCH(QString, name);
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(QPalette::ColorRole, role);
    QFETCH(QColor, colour);

    showDialog();
    auto *control = namedChild<QWidget>(m_dialog.get(), name);
    QCOMPARE(control->font().family(), family);
    QCOMPARE(control->font().pixelSize(), pixelSize);
    QCOMPARE(control->font().bold(), bold);
    QCOMPARE(control->font().italic(), italic);
    if (role != QPalette::NoRole)
        QCOMPARE(control->palette().color(QPalette::Active, role), colour);
}

void TestFrmOpcije::groupHeadings_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("name");

    QTest::newRow("Label1") << 0 << QStringLiteral("Label1");
    QTest::newRow("Label2") << 0 << QStringLiteral("Label2");
    QTest::newRow("Label11") << 0 << QStringLiteral("Label11");
    QTest::newRow("Label3") << 1 << QStringLiteral("Label3");
    QTest::newRow("Label16") << 1 << QStringLiteral("Label16");
    QTest::newRow("Label18") << 1 << QStringLiteral("Label18");
}

// An opaque heading, and right of it a line at its middle height up to 12 px before the page's
// right edge.
void TestFrmOpcije::groupHeadings()
{
    QFETCH(int, page);
    QFETCH(QString, name);

    showDialog();
    pageControl(m_dialog.get())->setCurrentIndex(page);
    QWidget *sheet = pageControl(m_dialog.get())->widget(page);
    auto *heading = namedChild<QLabel>(sheet, name);
    QVERIFY(heading->autoFillBackground());

    const QWidget *line = nullptr;
    for (const QFrame *frame : sheet->findChildren<QFrame *>(Qt::FindDirectChildrenOnly)) {
        if (frame->frameShape() == QFrame::HLine && frame->x() == heading->geometry().right() + 1)
            line = frame;
    }
    QVERIFY(line);
    QCOMPARE(line->geometry().right(), sheet->width() - 12 - 1);
    QVERIFY(qAbs(line->geometry().center().y() - heading->geometry().center().y()) <= 1);

    const QImage shot = sheet->grab().toImage();
    QCOMPARE(shot.pixelColor(heading->x() + 1, heading->geometry().center().y()),
             toQColor(0x00BEA292));
}

void TestFrmOpcije::spinEditsSitInTheirLabels_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("spin");

    QTest::newRow("Label12") << QStringLiteral("Label12")
                             << QStringLiteral("Osvežavaj podatke svakih               sekundi")
                             << QStringLiteral("seRefreshInterval");
    QTest::newRow("Label23") << QStringLiteral("Label23")
                             << QStringLiteral("Promena strane svakih               sekundi")
                             << QStringLiteral("sePageRefreshInterval");
    QTest::newRow("Label4") << QStringLiteral("Label4")
                            << QStringLiteral("posle            sekundi")
                            << QStringLiteral("seHideMouseSecs");
    QTest::newRow("Label22") << QStringLiteral("Label22")
                             << QStringLiteral("Vreme trajanja prikaza              sekundi")
                             << QStringLiteral("seMsgsTimer");
}

// The spin edit covers no letter of its label, lies on the label's line, and takes the clicks.
void TestFrmOpcije::spinEditsSitInTheirLabels()
{
    QFETCH(QString, label);
    QFETCH(QString, text);
    QFETCH(QString, spin);

    showDialog();
    auto *caption = namedChild<QLabel>(m_dialog.get(), label);
    auto *edit = namedChild<QSpinBox>(m_dialog.get(), spin);
    QCOMPARE(caption->text(), text);
    QCOMPARE(caption->parentWidget(), edit->parentWidget());
    const auto [runStart, runEnd] = blankRun(caption);
    QVERIFY2(edit->x() >= runStart && edit->geometry().right() < runEnd,
             qPrintable(QStringLiteral("blanks %1..%2, spin edit %3..%4")
                            .arg(runStart)
                            .arg(runEnd)
                            .arg(edit->x())
                            .arg(edit->geometry().right())));
    QVERIFY(caption->y() >= edit->y() && caption->geometry().bottom() <= edit->geometry().bottom());
    QWidget *atMiddle = edit->parentWidget()->childAt(edit->geometry().center());
    QVERIFY(atMiddle == edit || edit->isAncestorOf(atMiddle));
}

void TestFrmOpcije::spinEditRanges_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");

    QTest::newRow("seRefreshInterval") << QStringLiteral("seRefreshInterval") << 1 << 3600;
    QTest::newRow("sePageRefreshInterval") << QStringLiteral("sePageRefreshInterval") << 1 << 3600;
    QTest::newRow("seHideMouseSecs") << QStringLiteral("seHideMouseSecs") << 1 << 20;
    QTest::newRow("seFontSize") << QStringLiteral("seFontSize") << 0 << 25;
    QTest::newRow("seHeaderFontSize") << QStringLiteral("seHeaderFontSize") << 0 << 25;
    QTest::newRow("seMsgsTimer") << QStringLiteral("seMsgsTimer") << 1 << 3600;
}

void TestFrmOpcije::spinEditRanges()
{
    QFETCH(QString, name);
    QFETCH(int, minimum);
    QFETCH(int, maximum);

    showDialog();
    auto *spin = namedChild<QSpinBox>(m_dialog.get(), name);
    QCOMPARE(spin->minimum(), minimum);
    QCOMPARE(spin->maximum(), maximum);
    QCOMPARE(spin->alignment(), Qt::AlignCenter);
}

// Both lists hold the system's fonts and take typed names without adding them to the list.
void TestFrmOpcije::fontNameLists()
{
    showDialog();
    const QStringList families = QFontDatabase::families();
    for (QComboBox *names :
         { namedChild<QComboBox>(m_dialog.get(), QStringLiteral("cbFontName")),
           namedChild<QComboBox>(m_dialog.get(), QStringLiteral("cbHeaderFontName")) }) {
        QVERIFY(names->isEditable());
        QStringList items;
        for (int i = 0; i < names->count(); ++i)
            items.append(names->itemText(i));
        QCOMPARE(items, families);

        names->lineEdit()->clear();
        QTest::keyClicks(names->lineEdit(), QStringLiteral("Nema takvog"));
        QTest::keyClick(names->lineEdit(), Qt::Key_Return);
        QCOMPARE(names->currentText(), QStringLiteral("Nema takvog"));
        QCOMPARE(names->count(), families.size());
    }
}

void TestFrmOpcije::enterAndEscapeDoNothing_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<Qt::Key>("key");

    QTest::newRow("Escape in ebBaza") << QStringLiteral("ebBaza") << Qt::Key_Escape;
    QTest::newRow("Return in ebBaza") << QStringLiteral("ebBaza") << Qt::Key_Return;
    QTest::newRow("Enter in a spin edit") << QStringLiteral("seRefreshInterval") << Qt::Key_Enter;
    QTest::newRow("Escape in a spin edit") << QStringLiteral("seHideMouseSecs") << Qt::Key_Escape;
    QTest::newRow("Escape in the check list")
        << QStringLiteral("chkLBAktivniPlaner") << Qt::Key_Escape;
    QTest::newRow("Escape in the editor") << QStringLiteral("Poruke") << Qt::Key_Escape;
}

void TestFrmOpcije::enterAndEscapeDoNothing()
{
    QFETCH(QString, focus);
    QFETCH(Qt::Key, key);

    m_board->settings.ShowMessages = true;
    showDialog();
    auto *target = namedChild<QWidget>(m_dialog.get(), focus);
    pageControl(m_dialog.get())->setCurrentWidget(target->parentWidget());
    target->setFocus();
    QCOMPARE(QApplication::focusWidget(), target);

    QTest::keyClick(target, key);
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(m_dialog->result(), 0);
}

void TestFrmOpcije::dragging_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("grab"); // in the control
    QTest::addColumn<bool>("moves");

    QTest::newRow("Shader1") << 0 << QStringLiteral("Shader1") << QPoint(300, 10) << true;
    QTest::newRow("Label6") << 0 << QStringLiteral("Label6") << QPoint(5, 5) << true;
    QTest::newRow("Label7") << 0 << QStringLiteral("Label7") << QPoint(5, 5) << true;
    QTest::newRow("Shape1 beside the buttons")
        << 0 << QStringLiteral("Shape1") << QPoint(40, 390) << true;
    QTest::newRow("Shader2") << 0 << QStringLiteral("Shader2") << QPoint(300, 7) << true;
    QTest::newRow("Label1") << 0 << QStringLiteral("Label1") << QPoint(10, 5) << true;
    QTest::newRow("Label2") << 0 << QStringLiteral("Label2") << QPoint(10, 5) << true;
    QTest::newRow("Label11") << 0 << QStringLiteral("Label11") << QPoint(10, 5) << true;
    QTest::newRow("Label3") << 1 << QStringLiteral("Label3") << QPoint(10, 5) << true;
    QTest::newRow("Label16") << 1 << QStringLiteral("Label16") << QPoint(10, 5) << true;
    QTest::newRow("Label18") << 1 << QStringLiteral("Label18") << QPoint(10, 5) << true;
    QTest::newRow("Label8") << 0 << QStringLiteral("Label8") << QPoint(10, 8) << false;
    QTest::newRow("field label") << 0 << QStringLiteral("Label23") << QPoint(10, 5) << false;
    QTest::newRow("a page") << 0 << QStringLiteral("cxTabSheet1") << QPoint(200, 60) << false;
    QTest::newRow("ebBaza") << 0 << QStringLiteral("ebBaza") << QPoint(10, 10) << false;
}

// Without a window manager (the offscreen platform has none) the window follows the mouse.
void TestFrmOpcije::dragging()
{
    QFETCH(int, page);
    QFETCH(QString, name);
    QFETCH(QPoint, grab);
    QFETCH(bool, moves);

    showDialog();
    pageControl(m_dialog.get())->setCurrentIndex(page);
    auto *control = namedChild<QWidget>(m_dialog.get(), name);
    QVERIFY(control->isVisible());
    const DragResult drag = dragOn(m_dialog.get(), control, grab);
    QCOMPARE(drag.moved, moves ? drag.dragged : QPoint());
}

void TestFrmOpcije::filledFromTheSettings_data()
{
    QTest::addColumn<SettingControl>("row");

    for (const SettingControl &row : settingControls())
        QTest::newRow(qPrintable(row.setting)) << row;
}

// Each control on its page shows its setting, a colour by its name or value, and filling marks
// nothing.
void TestFrmOpcije::filledFromTheSettings()
{
    QFETCH(SettingControl, row);

    QVERIFY2(row.access.read(m_board->settings) != row.stored, "the stored value is the default");
    row.access.write(m_board->settings, row.stored);
    showDialog();
    QWidget *control
        = namedChild<QWidget>(namedChild<QWidget>(m_dialog.get(), row.page), row.control);
    QCOMPARE(controlValue(control), row.stored);
    if (auto *picker = qobject_cast<ColourPicker *>(control))
        QCOMPARE(namedChild<QComboBox>(picker, QStringLiteral("list"))->currentText(),
                 colourToText(row.stored.value<Colour>()));
    QVERIFY(!m_board->SettingsChanged);
}

// A spin edit keeps a stored value outside its range at the nearest end of the range, and that
// is what an apply stores.
void TestFrmOpcije::outOfRangeValuesHeldByTheRange()
{
    BoardSettings &settings = m_board->settings;
    settings.HideTime = 60;
    settings.RefreshInterval = 0;
    settings.PageRefInterval = 5000;
    settings.DefFont.setSize(30, 96);
    settings.MsgsShowPeriod = -4;
    m_board->SettingsChanged = true;

    runOpcije1Click([](TfrmOpcije &dialog) {
        QCOMPARE(namedChild<QSpinBox>(&dialog, QStringLiteral("seHideMouseSecs"))->value(), 20);
        QCOMPARE(namedChild<QSpinBox>(&dialog, QStringLiteral("seRefreshInterval"))->value(), 1);
        click(&dialog, QStringLiteral("btnOk"));
    });
    QCOMPARE(settings.HideTime, 20);
    QCOMPARE(settings.RefreshInterval, 1);
    QCOMPARE(settings.PageRefInterval, 3600);
    QCOMPARE(settings.DefFont.size(96), 25);
    QCOMPARE(settings.MsgsShowPeriod, 1);
}

// Filling changes almost every control, before the dialog is shown: nothing is marked. Edits
// then mark, also with the dialog not yet active again.
void TestFrmOpcije::fillingMarksNothing()
{
    m_board->settings.HideMouse = false;
    m_board->settings.ShowMessages = true;
    m_board->settings.AktivniPlaneri = QStringLiteral("5");
    m_board->settings.Msgs = QStringLiteral("A\r\n");
    bool markedBeforeShow = true;
    runOpcije1Click([&](TfrmOpcije &dialog) {
        markedBeforeShow = m_board->SettingsChanged;
        click(&dialog, QStringLiteral("btnCancel"));
    });
    QVERIFY(!markedBeforeShow);
    QVERIFY(!m_board->SettingsChanged);

    // The same before activation: a dialog that is only filled marks nothing when changed.
    TfrmOpcije dialog(m_board->access);
    dialog.fillControls();
    namedChild<QSpinBox>(&dialog, QStringLiteral("seRefreshInterval"))->setValue(99);
    auto *ebBaza = namedChild<QLineEdit>(&dialog, QStringLiteral("ebBaza"));
    ebBaza->setText(QStringLiteral("x"));
    QTest::keyClick(ebBaza, Qt::Key_A);
    QVERIFY(!m_board->SettingsChanged);
}

void TestFrmOpcije::editsMark_data()
{
    QTest::addColumn<QString>("control");

    for (const SettingControl &row : settingControls()) {
        // With one screen the box cannot be used; the screens suite clicks it on two.
        if (row.control == QLatin1String("chkShowOnSecondMonitor")
            && QGuiApplication::screens().size() < 2)
            continue;
        QTest::newRow(qPrintable(row.control)) << row.control;
    }
}

// Every control marks the settings when the user changes it.
void TestFrmOpcije::editsMark()
{
    QFETCH(QString, control);

    m_board->settings.ShowMessages = true;
    showDialog();
    QVERIFY(!m_board->SettingsChanged);
    auto *widget = namedChild<QWidget>(m_dialog.get(), control);
    pageControl(m_dialog.get())->setCurrentWidget(widget->parentWidget());
    editAsTheStaffDo(widget);
    QVERIFY(m_board->SettingsChanged);
}

void TestFrmOpcije::ebBazaMarksAtTheStartOfAnEdit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("marks");

    const QString path = QStringLiteral("localhost:tvx");
    QTest::newRow("typed and taken back")
        << path << QList<int> { Qt::Key_X, Qt::Key_Backspace } << path << true;
    QTest::newRow("Backspace in an empty box")
        << QString() << QList<int> { Qt::Key_Backspace } << QString() << true;
    QTest::newRow("Delete at the end") << path << QList<int> { Qt::Key_Delete } << path << true;
    QTest::newRow("caret keys only")
        << path << QList<int> { Qt::Key_Left, Qt::Key_Home, Qt::Key_End } << path << false;
}

void TestFrmOpcije::ebBazaMarksAtTheStartOfAnEdit()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, keys);
    QFETCH(QString, after);
    QFETCH(bool, marks);

    m_board->settings.DBPath = text;
    showDialog();
    auto *ebBaza = namedChild<QLineEdit>(m_dialog.get(), QStringLiteral("ebBaza"));
    ebBaza->setFocus();
    ebBaza->end(false);
    for (const int key : keys)
        QTest::keyClick(ebBaza, Qt::Key(key));
    QCOMPARE(ebBaza->text(), after);
    QCOMPARE(m_board->SettingsChanged, marks);
}

void TestFrmOpcije::dependentControls_data()
{
    QTest::addColumn<bool>("HideMouse");
    QTest::addColumn<bool>("ShowMessages");

    QTest::newRow("both off") << false << false;
    QTest::newRow("both on") << true << true;
    QTest::newRow("mixed") << true << false;
}

// The controls that depend on a check box follow it from the filling on, without marking, and
// then follow every click.
void TestFrmOpcije::dependentControls()
{
    QFETCH(bool, HideMouse);
    QFETCH(bool, ShowMessages);

    m_board->settings.HideMouse = HideMouse;
    m_board->settings.ShowMessages = ShowMessages;
    showDialog();
    TfrmOpcije *dialog = m_dialog.get();
    const QWidget *toolBar = namedChild<QWidget>(dialog, QStringLiteral("AdvPanel1"));
    const auto check = [&](bool hideMouse, bool showMessages) {
        QCOMPARE(namedChild<QLabel>(dialog, QStringLiteral("Label4"))->isEnabled(), hideMouse);
        QCOMPARE(namedChild<QSpinBox>(dialog, QStringLiteral("seHideMouseSecs"))->isEnabled(),
                 hideMouse);
        QCOMPARE(messageEditor(dialog)->isEnabled(), showMessages);
        QCOMPARE(namedChild<QLabel>(dialog, QStringLiteral("Label22"))->isEnabled(), showMessages);
        QCOMPARE(namedChild<QSpinBox>(dialog, QStringLiteral("seMsgsTimer"))->isEnabled(),
                 showMessages);
        QCOMPARE(toolBar->findChildren<QToolButton *>().size(), 11);
        for (const QToolButton *button : toolBar->findChildren<QToolButton *>())
            QCOMPARE(button->isEnabled(), showMessages);
        // No other tool button of the dialog follows the box: neither the close button nor the
        // colour pickers' buttons.
        QVERIFY(namedChild<QToolButton>(dialog, QStringLiteral("btnClose"))->isEnabled());
        for (const ColourPicker *picker : dialog->findChildren<ColourPicker *>()) {
            QVERIFY2(namedChild<QToolButton>(picker, QStringLiteral("dialogButton"))->isEnabled(),
                     qPrintable(picker->objectName()));
        }
    };
    check(HideMouse, ShowMessages);
    QVERIFY(!m_board->SettingsChanged);

    pageControl(dialog)->setCurrentIndex(2);
    click(dialog, QStringLiteral("chkShowMessage"));
    check(HideMouse, !ShowMessages);
    click(dialog, QStringLiteral("chkShowMessage"));
    check(HideMouse, ShowMessages);
    pageControl(dialog)->setCurrentIndex(0);
    click(dialog, QStringLiteral("chkHideMouse"));
    check(!HideMouse, ShowMessages);
    QVERIFY(m_board->SettingsChanged);
}

// "U redu" in a run without any change: nothing is applied, the window stays where it is and
// the focus where it was; the timers run again.
void TestFrmOpcije::okWithoutChangesAppliesNothing()
{
    m_board->settings.AktivniPlaneri = QStringLiteral("12, 99");
    const BoardSettings before = m_board->settings;
    runOpcije1Click([](TfrmOpcije &dialog) { click(&dialog, QStringLiteral("btnOk")); });

    QVERIFY(m_timersStoppedWhileOpen);
    QVERIFY(m_opened.isNull());
    QVERIFY(m_board->calls.isEmpty());
    QVERIFY(m_board->settings == before);
    QVERIFY(!m_board->SettingsChanged);
    QVERIFY(m_board->timersEnabled());
}

// A change marked earlier in the run (or at start-up) makes "U redu" apply without a new edit:
// the values come back unchanged, and the window is placed again.
void TestFrmOpcije::okAfterAnEarlierChangeApplies()
{
    m_board->SettingsChanged = true;
    m_board->settings.AktivniPlaneri = QStringLiteral("5,3");
    m_board->settings.Msgs = QStringLiteral("Prvi\r\nDrugi\r\n");
    BoardSettings before = m_board->settings;
    runOpcije1Click([](TfrmOpcije &dialog) { click(&dialog, QStringLiteral("btnOk")); });

    QCOMPARE(
        m_board->calls,
        QStringList({ QStringLiteral("applyTimerIntervals"), QStringLiteral("showMessages"),
                      QStringLiteral("ApplyLook"), QStringLiteral("saveChangedSettings"),
                      QStringLiteral("PlaceOnMonitor(false)"), QStringLiteral("focusHeading") }));
    QVERIFY(m_board->SettingsChanged);
    // The check list gives the ids in the reverse of its order (5 is listed before 3).
    QCOMPARE(m_board->settings.AktivniPlaneri, QStringLiteral("3,5"));
    before.AktivniPlaneri = QStringLiteral("3,5");
    QVERIFY(m_board->settings == before);
    QVERIFY(m_board->timersEnabled());
}

void TestFrmOpcije::okAppliesEveryValue_data()
{
    filledFromTheSettings_data();
}

// Each control reaches its setting and no other; the fonts keep their style and character set.
// The board gets the new timer intervals, messages and look in that order, each with every
// value in place, and the window is placed again.
void TestFrmOpcije::okAppliesEveryValue()
{
    QFETCH(SettingControl, row);

    // Whether an edit marks is editsMark's question: here every value must arrive.
    m_board->SettingsChanged = true;
    BoardSettings &settings = m_board->settings;
    settings.DefFont.setBold(true);
    settings.HeaderFont.setItalic(true);
    settings.HeaderFont.setCharset(0);
    BoardSettings expected = settings;
    row.access.write(expected, row.edited);
    QVERIFY2(expected != settings, "the edited value is the default");
    runOpcije1Click([&](TfrmOpcije &dialog) {
        setControlValue(namedChild<QWidget>(namedChild<QWidget>(&dialog, row.page), row.control),
                        row.edited);
        click(&dialog, QStringLiteral("btnOk"));
    });

    QCOMPARE(row.access.read(settings), row.edited);
    QVERIFY(settings == expected);
    QCOMPARE(m_board->shownMessages, expected.Msgs);
    QCOMPARE(m_board->periodAtLook, expected.MsgsShowPeriod);
    const QStringList placement = expected.SecondMonitor
        ? QStringList { QStringLiteral("PlaceOnMonitor(true)") }
        : QStringList { QStringLiteral("PlaceOnMonitor(false)") };
    QCOMPARE(m_board->calls,
             QStringList({ QStringLiteral("applyTimerIntervals"), QStringLiteral("showMessages"),
                           QStringLiteral("ApplyLook"), QStringLiteral("saveChangedSettings") })
                 + placement + QStringList { QStringLiteral("focusHeading") });
    // Written once every value is in place.
    QVERIFY(m_board->savedSettings == expected);
}

// After "U redu" the three timers run again, with the new intervals.
void TestFrmOpcije::newIntervalsFromTheirFullLength()
{
    runOpcije1Click([](TfrmOpcije &dialog) {
        namedChild<QSpinBox>(&dialog, QStringLiteral("seRefreshInterval"))->setValue(240);
        namedChild<QSpinBox>(&dialog, QStringLiteral("sePageRefreshInterval"))->setValue(45);
        namedChild<QSpinBox>(&dialog, QStringLiteral("seHideMouseSecs"))->setValue(9);
        click(&dialog, QStringLiteral("btnOk"));
    });

    const std::pair<BoardTimer *, qint64> expected[] { { &m_board->tmrRefreshData, 240000 },
                                                       { &m_board->tmrPage, 45000 },
                                                       { &m_board->tmrHideMouse, 9000 } };
    for (const auto &[timer, intervalMs] : expected) {
        QVERIFY(timer->isEnabled());
        QCOMPARE(timer->intervalMs(), intervalMs);
        const auto *running = timer->findChild<QTimer *>();
        QVERIFY(running && running->isActive());
        QCOMPARE(running->interval(), int(intervalMs));
    }
}

// "Primeni" applies at once, has the board write it, and keeps the timers stopped; "Odustajem"
// afterwards keeps what was applied, marked for saving, and does not place the window.
void TestFrmOpcije::applyThenCancel()
{
    QStringList callsAfterApply;
    bool timersStoppedAfterApply = false;
    bool openAfterApply = false;
    qint32 appliedInterval = 0;
    runOpcije1Click([&](TfrmOpcije &dialog) {
        namedChild<QSpinBox>(&dialog, QStringLiteral("sePageRefreshInterval"))->setValue(33);
        click(&dialog, QStringLiteral("btnApply"));
        callsAfterApply = m_board->calls;
        timersStoppedAfterApply = m_board->timersDisabled();
        openAfterApply = dialog.isVisible();
        appliedInterval = m_board->settings.PageRefInterval;
        namedChild<QSpinBox>(&dialog, QStringLiteral("sePageRefreshInterval"))->setValue(44);
        click(&dialog, QStringLiteral("btnCancel"));
    });

    // What is applied is written at once, marked as changed as the edit left it.
    QCOMPARE(callsAfterApply,
             QStringList({ QStringLiteral("applyTimerIntervals"), QStringLiteral("showMessages"),
                           QStringLiteral("ApplyLook"), QStringLiteral("saveChangedSettings") }));
    QVERIFY(m_board->changedAtSave);
    QVERIFY(m_board->savedSettings);
    QCOMPARE(m_board->savedSettings->PageRefInterval, 33);
    QVERIFY(timersStoppedAfterApply);
    QVERIFY(openAfterApply);
    QCOMPARE(appliedInterval, 33);
    QCOMPARE(m_board->settings.PageRefInterval, 33);
    QCOMPARE(m_board->tmrPage.intervalMs(), 33000);
    QCOMPARE(m_board->calls, callsAfterApply);
    QVERIFY(m_board->SettingsChanged);
    QVERIFY(m_board->timersEnabled());
}

void TestFrmOpcije::closeButtonCancels()
{
    const BoardSettings before = m_board->settings;
    runOpcije1Click([](TfrmOpcije &dialog) {
        namedChild<QSpinBox>(&dialog, QStringLiteral("seMsgsTimer"))->setValue(100);
        click(&dialog, QStringLiteral("btnClose"));
    });
    QVERIFY(m_board->settings == before);
    QVERIFY(m_board->calls.isEmpty());
    QVERIFY(m_board->SettingsChanged);
    QVERIFY(m_board->timersEnabled());
    QVERIFY(m_opened.isNull());
}

// An error while applying after "U redu" passes on to the caller, after the dialog has been
// freed and the timers started again.
void TestFrmOpcije::errorInApplyStillRestores()
{
    m_board->SettingsChanged = true;
    m_board->throwInApplyLook = true;
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, runOpcije1Click([](TfrmOpcije &dialog) {
                                 click(&dialog, QStringLiteral("btnOk"));
                             }));
    QVERIFY(m_timersStoppedWhileOpen);
    QVERIFY(m_opened.isNull());
    QVERIFY(m_board->timersEnabled());
    QCOMPARE(m_board->calls,
             QStringList({ QStringLiteral("applyTimerIntervals"), QStringLiteral("showMessages"),
                           QStringLiteral("ApplyLook") }));
}

void TestFrmOpcije::planners_data()
{
    QTest::addColumn<QString>("AktivniPlaneri");
    QTest::addColumn<QStringList>("checked");

    QTest::newRow("none") << QString() << QStringList();
    QTest::newRow("11, not 1") << QStringLiteral("11")
                               << QStringList { QStringLiteral("Mehanika") };
    QTest::newRow("blanks and junk")
        << QStringLiteral(" 7 , x,, 12 ")
        << QStringList { QStringLiteral("Vulkanizer"), QStringLiteral("Šlep služba") };
    QTest::newRow("a planner that is gone")
        << QStringLiteral("99,3") << QStringList { QStringLiteral("Limarija") };
}

// The list holds the planners by name with their ids, the active ones checked.
void TestFrmOpcije::planners()
{
    QFETCH(QString, AktivniPlaneri);
    QFETCH(QStringList, checked);

    m_board->settings.AktivniPlaneri = AktivniPlaneri;
    showDialog();
    const QListWidget *list = plannerList(m_dialog.get());
    QCOMPARE(itemTexts(list), plannerNames);
    for (int row = 0; row < list->count(); ++row) {
        QCOMPARE(list->item(row)->data(Qt::UserRole).toInt(), plannerIds.at(row));
        QVERIFY(list->item(row)->flags() & Qt::ItemIsUserCheckable);
    }
    QCOMPARE(checkedTexts(list), checked);
    QCOMPARE(hintInList(list), QString());
    QVERIFY(!m_board->SettingsChanged);
}

void TestFrmOpcije::plannersInTwoColumns()
{
    showDialog();
    const QListWidget *list = plannerList(m_dialog.get());
    const QRect first = list->visualItemRect(list->item(0));
    const QRect second = list->visualItemRect(list->item(1));
    const QRect third = list->visualItemRect(list->item(2));
    QCOMPARE(second.top(), first.top());
    QVERIFY(second.left() >= list->viewport()->width() / 2 - 10);
    QVERIFY(list->viewport()->rect().contains(second));
    QCOMPARE(third.left(), first.left());
    QVERIFY(third.top() > first.top());
    QCOMPARE(cutNames(list), QStringList());
}

void TestFrmOpcije::appliedPlannerIds_data()
{
    QTest::addColumn<QString>("AktivniPlaneri");
    QTest::addColumn<QStringList>("toggled");
    QTest::addColumn<QString>("stored");

    QTest::newRow("5 then 3 listed")
        << QStringLiteral("5,3") << QStringList() << QStringLiteral("3,5");
    QTest::newRow("last listed first")
        << QString() << QStringList { QStringLiteral("Vulkanizer"), QStringLiteral("Šlep služba") }
        << QStringLiteral("12,7");
    QTest::newRow("a gone planner is dropped")
        << QStringLiteral("99,5") << QStringList() << QStringLiteral("5");
    QTest::newRow("all unchecked")
        << QStringLiteral("11") << QStringList { QStringLiteral("Mehanika") } << QString();
}

void TestFrmOpcije::appliedPlannerIds()
{
    QFETCH(QString, AktivniPlaneri);
    QFETCH(QStringList, toggled);
    QFETCH(QString, stored);

    m_board->settings.AktivniPlaneri = AktivniPlaneri;
    m_board->SettingsChanged = true;
    runOpcije1Click([&](TfrmOpcije &dialog) {
        for (const QString &name : toggled) {
            QListWidgetItem *item = plannerItem(plannerList(&dialog), name);
            item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        }
        click(&dialog, QStringLiteral("btnOk"));
    });
    QCOMPARE(m_board->settings.AktivniPlaneri, stored);
}

void TestFrmOpcije::plannerListNotRead_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QStringList>("listed");

    QTest::newRow("business database unreachable")
        << QStringLiteral("unreachable") << QStringList();
    // The connection answers, but its transaction is not running.
    QTest::newRow("planner query fails") << QStringLiteral("query") << QStringList();
    QTest::newRow("a row that does not convert")
        << QStringLiteral("row")
        << QStringList { QStringLiteral("Elektrika"), QStringLiteral("Limarija") };
}

// The planners could not all be read: the list says so, shows what was read without letting it
// be changed, and the planner filter stays as it was through "Primeni" and "U redu", the ids of
// planners the list did not reach included. No message box.
void TestFrmOpcije::plannerListNotRead()
{
    QFETCH(QString, fault);
    QFETCH(QStringList, listed);

    if (fault == QStringLiteral("row")) {
        connectBoard(m_badPlannersPath);
    } else {
        const bool unreachable = fault == QStringLiteral("unreachable");
        QVERIFY(answerOf(m_board->database, [unreachable](BoardDatabase &database) {
            BoardConnections &connections = database.connections();
            if (unreachable)
                connections.DBFirma.close();
            else
                connections.TRFirma.commit();
            return true;
        }));
    }
    const QString filter = QStringLiteral("5,3,1");
    m_board->settings.AktivniPlaneri = filter;
    m_board->SettingsChanged = true;

    QStringList shown;
    QStringList checked;
    bool changeable = false;
    QString hint;
    QStringList cut;
    QString afterApply;
    runOpcije1Click([&](TfrmOpcije &dialog) {
        const QListWidget *list = plannerList(&dialog);
        shown = itemTexts(list);
        checked = checkedTexts(list);
        for (int row = 0; row < list->count(); ++row)
            changeable = changeable || (list->item(row)->flags() & Qt::ItemIsUserCheckable);
        hint = hintInList(list);
        cut = cutNames(list);
        click(&dialog, QStringLiteral("btnApply"));
        afterApply = m_board->settings.AktivniPlaneri;
        click(&dialog, QStringLiteral("btnOk"));
    });
    QCOMPARE(afterApply, filter);
    QCOMPARE(m_board->settings.AktivniPlaneri, filter);
    QCOMPARE(shown, listed);
    QCOMPARE(checked, listed);
    QCOMPARE(cut, QStringList());
    QVERIFY(!changeable);
    QCOMPARE(hint, QStringLiteral("Lista planera nije dostupna"));
    QVERIFY(boxesSeen().isEmpty());
    if (fault == QStringLiteral("query")) {
        const std::optional<bool> live = answerOf(m_board->database, [](BoardDatabase &database) {
            return database.connections().DBFirma.liveCheck();
        });
        QCOMPARE(live, std::optional<bool>(true));
    }
}

void TestFrmOpcije::dialogAnswersWhileThePlannersWait_data()
{
    QTest::addColumn<QStringList>("pressed");
    QTest::addColumn<bool>("applied");

    QTest::newRow("Odustajem") << QStringList { QStringLiteral("btnCancel") } << false;
    QTest::newRow("U redu") << QStringList { QStringLiteral("btnOk") } << true;
    QTest::newRow("Primeni, then Odustajem")
        << QStringList { QStringLiteral("btnApply"), QStringLiteral("btnCancel") } << true;
}

// The business database holds back the planner list (its server has gone silent): the dialog is
// on screen meanwhile, the GUI thread's event loop turns, and the buttons act at once, the
// dialog closing before the list has even been answered. What is applied takes every value of
// the dialog but the planner filter, which stays as it was: an empty list says nothing of the
// planners.
void TestFrmOpcije::dialogAnswersWhileThePlannersWait()
{
    QFETCH(QStringList, pressed);
    QFETCH(bool, applied);

    connectBoard(relayedPath(QStringLiteral("opts_business")));
    m_relay->setForwarding(false);
    m_board->settings.AktivniPlaneri = QStringLiteral("5,3");
    m_board->settings.RefreshInterval = 60;
    m_board->SettingsChanged = true;

    int ticks = 0;
    QTimer ticker;
    ticker.setInterval(100);
    connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
    ticker.start();
    std::shared_ptr<std::atomic<bool>> answered;
    bool tickedWhileWaiting = false;
    int listedWhileWaiting = -1;
    bool hintWhileWaiting = true;
    QString lineWhileWaiting;
    QString filterAfterApply;
    runOpcije1Click(
        [&](TfrmOpcije &dialog) {
            // Sent behind the dialog's request for the planners.
            answered = answeredSoFar(m_board->database);
            ticks = 0;
            tickedWhileWaiting = QTest::qWaitFor([&] { return ticks >= 5; }) && !*answered;
            listedWhileWaiting = plannerList(&dialog)->count();
            hintWhileWaiting
                = !namedChild<QLabel>(&dialog, QStringLiteral("lblPlannersUnavailable"))
                       ->isHidden();
            lineWhileWaiting = hintInList(plannerList(&dialog));
            namedChild<QSpinBox>(&dialog, QStringLiteral("seRefreshInterval"))->setValue(77);
            for (const QString &button : pressed) {
                click(&dialog, button);
                if (button == QStringLiteral("btnApply"))
                    filterAfterApply = m_board->settings.AktivniPlaneri;
            }
        },
        Planners::Pending);

    QVERIFY(answered);
    QVERIFY2(!*answered, "the dialog closed only once its planners had been answered");
    QVERIFY(tickedWhileWaiting);
    QCOMPARE(listedWhileWaiting, 0);
    QVERIFY(!hintWhileWaiting);
    // Not an empty list: one that is on its way.
    QCOMPARE(lineWhileWaiting, QStringLiteral("Lista planera se učitava…"));
    QVERIFY(m_opened.isNull());
    QVERIFY(m_board->timersEnabled());
    QCOMPARE(m_board->calls.contains(QStringLiteral("ApplyLook")), applied);
    QCOMPARE(m_board->settings.RefreshInterval, applied ? 77 : 60);
    QCOMPARE(m_board->settings.AktivniPlaneri, QStringLiteral("5,3"));
    if (pressed.contains(QStringLiteral("btnApply")))
        QCOMPARE(filterAfterApply, QStringLiteral("5,3"));
}

void TestFrmOpcije::answerForAGoneDialog_data()
{
    QTest::addColumn<bool>("sentBeforeTheDialogWent");

    QTest::newRow("answered after the dialog went") << false;
    QTest::newRow("answered, not yet delivered, when the dialog went") << true;
}

// The planner list is answered for a dialog that has been closed and destroyed meanwhile: the
// answer is dropped, and nothing of the dialog is touched (the sanitizer build would see it).
void TestFrmOpcije::answerForAGoneDialog()
{
    QFETCH(bool, sentBeforeTheDialogWent);

    connectBoard(relayedPath(QStringLiteral("opts_business")));
    m_relay->setForwarding(false);
    showDialog(Planners::Pending);
    QVERIFY(!plannersShown(*m_dialog));
    const std::shared_ptr<std::atomic<bool>> answered = answeredSoFar(m_board->database);
    if (sentBeforeTheDialogWent) {
        m_relay->setForwarding(true);
        // This thread's event loop does not turn here: the answer waits in its queue.
        const QDeadlineTimer deadline(30000);
        while (!*answered && !deadline.hasExpired())
            QThread::msleep(10);
        QVERIFY(*answered);
    }
    click(m_dialog.get(), QStringLiteral("btnCancel"));
    QVERIFY(!m_dialog->isVisible());
    m_dialog.reset();
    if (!sentBeforeTheDialogWent)
        m_relay->setForwarding(true);

    // Answered after the planners, so their answer has come and gone by then.
    const std::optional<DatabaseState> state = connectionsOf(m_board->database);
    QVERIFY(state);
    QVERIFY(*answered);
    // The server answered the planner request; no watchdog cut it short.
    QVERIFY(state->firmaOpen);
}

void TestFrmOpcije::plannersArrivingLateMarkNothing_data()
{
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("hint");

    QTest::newRow("read whole") << QStringLiteral("opts_business") << plannerNames << QString();
    QTest::newRow("read in part") << QStringLiteral("opts_badplanners")
                                  << QStringList { QStringLiteral("Elektrika"),
                                                   QStringLiteral("Limarija") }
                                  << QStringLiteral("Lista planera nije dostupna");
}

// The planner list comes after the dialog has been activated, when every edit marks the
// settings as changed: filling it is no edit and marks nothing.
void TestFrmOpcije::plannersArrivingLateMarkNothing()
{
    QFETCH(QString, alias);
    QFETCH(QStringList, listed);
    QFETCH(QString, hint);

    connectBoard(relayedPath(alias));
    m_relay->setForwarding(false);
    m_board->settings.AktivniPlaneri = QStringLiteral("3");
    showDialog(Planners::Pending);
    QVERIFY(!plannersShown(*m_dialog));
    const QListWidget *list = plannerList(m_dialog.get());
    QCOMPARE(hintInList(list), QStringLiteral("Lista planera se učitava…"));
    m_relay->setForwarding(true);

    QTRY_VERIFY(plannersShown(*m_dialog));
    QCOMPARE(itemTexts(list), listed);
    QCOMPARE(checkedTexts(list), QStringList { QStringLiteral("Limarija") });
    QCOMPARE(hintInList(list), hint);
    QCOMPARE(cutNames(list), QStringList());
    QVERIFY(!m_board->SettingsChanged);
    // The dialog is past its initialisation: an edit marks.
    QTest::keyClick(namedChild<QSpinBox>(m_dialog.get(), QStringLiteral("seRefreshInterval")),
                    Qt::Key_Up);
    QVERIFY(m_board->SettingsChanged);
}

void TestFrmOpcije::messagesRoundTrip_data()
{
    QTest::addColumn<QString>("Msgs");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("stored");

    const QString lineAB = QStringLiteral("A\r\nB\r\n");
    QTest::newRow("two lines") << lineAB << QStringList { QStringLiteral("A"), QStringLiteral("B") }
                               << lineAB;
    QTest::newRow("without the last break")
        << QStringLiteral("A\r\nB") << QStringList { QStringLiteral("A"), QStringLiteral("B") }
        << lineAB;
    QTest::newRow("an empty line inside")
        << QStringLiteral("A\r\n\r\nB\r\n")
        << QStringList { QStringLiteral("A"), QString(), QStringLiteral("B") }
        << QStringLiteral("A\r\n\r\nB\r\n");
    QTest::newRow("empty") << QString() << QStringList() << QString();
}

// The editor shows the lines of the messages text, and "U redu" after another edit stores the
// same text again, without an added empty line.
void TestFrmOpcije::messagesRoundTrip()
{
    QFETCH(QString, Msgs);
    QFETCH(QStringList, lines);
    QFETCH(QString, stored);

    m_board->settings.Msgs = Msgs;
    QStringList shown;
    runOpcije1Click([&](TfrmOpcije &dialog) {
        shown = messageEditor(&dialog)->lines();
        namedChild<QSpinBox>(&dialog, QStringLiteral("seMsgsTimer"))->setValue(50);
        click(&dialog, QStringLiteral("btnOk"));
    });
    QCOMPARE(shown, lines);
    QCOMPARE(m_board->settings.Msgs, stored);
    QCOMPARE(m_board->shownMessages, stored);
}

void TestFrmOpcije::editorShowsItsTextFromTheStart()
{
    QStringList lines;
    for (int i = 0; i < 60; ++i)
        lines.append(QStringLiteral("%1 %2").arg(i).arg(QString(200, QLatin1Char('x'))));
    m_board->settings.Msgs = lines.join(QStringLiteral("\r\n"));
    m_board->settings.ShowMessages = true;
    showDialog();
    pageControl(m_dialog.get())->setCurrentIndex(2);
    const MessageEditor *editor = messageEditor(m_dialog.get());
    QCOMPARE(editor->textCursor().position(), 0);
    QCOMPARE(editor->verticalScrollBar()->value(), 0);
    QCOMPARE(editor->horizontalScrollBar()->value(), 0);
    QVERIFY(editor->verticalScrollBar()->maximum() > 0);
    QVERIFY(editor->horizontalScrollBar()->maximum() > 0);
}

void TestFrmOpcije::tagButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    QTest::newRow("bold at the caret") << QStringLiteral("btnBold") << QStringLiteral("abc|def")
                                       << QStringLiteral("abc<b>|</b>def");
    QTest::newRow("italic around a selection")
        << QStringLiteral("btnItalic") << QStringLiteral("abc[def]")
        << QStringLiteral("abc<i>def</i>|");
    QTest::newRow("centred across lines")
        << QStringLiteral("btnAlignCenter") << QStringLiteral("ab[c\nd]ef")
        << QStringLiteral("ab<P align=\"center\">c\nd</P>|ef");
    QTest::newRow("bullets") << QStringLiteral("btnBullets") << QStringLiteral("|")
                             << QStringLiteral("<UL><LI>List item|</UL>");
}

// The tool bar's tag buttons write their tags into the editor, and that marks the settings.
void TestFrmOpcije::tagButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, before);
    QFETCH(QString, after);

    m_board->settings.ShowMessages = true;
    showDialog();
    pageControl(m_dialog.get())->setCurrentIndex(2);
    MessageEditor *editor = messageEditor(m_dialog.get());
    const MarkedText marked = unmark(before);
    editor->setPlainText(marked.text);
    QTextCursor cursor = editor->textCursor();
    placeMarks(cursor, marked);
    editor->setTextCursor(cursor);
    m_board->SettingsChanged = false;

    QTest::mouseClick(toolButton(m_dialog.get(), button), Qt::LeftButton);
    QCOMPARE(markCursor(editor->textCursor()), after);
    QVERIFY(m_board->SettingsChanged);
}

void TestFrmOpcije::colourButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<std::optional<QColor>>("choice");
    QTest::addColumn<QString>("after");

    QTest::newRow("font colour") << QStringLiteral("btnFontColor")
                                 << std::optional<QColor>(QColor(255, 128, 0))
                                 << QStringLiteral("ab<FONT color=\"#FF8000\">|</FONT>cd");
    QTest::newRow("background") << QStringLiteral("btnFontBackgnd")
                                << std::optional<QColor>(QColor(0, 0x10, 0xAB))
                                << QStringLiteral("ab<FONT bgcolor=\"#0010AB\">|</FONT>cd");
    QTest::newRow("cancelled") << QStringLiteral("btnFontColor") << std::optional<QColor>()
                               << QStringLiteral("ab|cd");
}

void TestFrmOpcije::colourButtons()
{
    QFETCH(QString, button);
    QFETCH(std::optional<QColor>, choice);
    QFETCH(QString, after);

    m_board->settings.ShowMessages = true;
    m_board->settings.Msgs = QStringLiteral("abcd");
    showDialog();
    pageControl(m_dialog.get())->setCurrentIndex(2);
    MessageEditor *editor = messageEditor(m_dialog.get());
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(2);
    editor->setTextCursor(cursor);

    m_colourChoice = choice;
    QTest::mouseClick(toolButton(m_dialog.get(), button), Qt::LeftButton);
    QCOMPARE(m_colourAtOpening, QList<QColor> { QColor(Qt::black) });
    QCOMPARE(markCursor(editor->textCursor()), after);
    QCOMPARE(m_board->SettingsChanged, choice.has_value());
}

// One colour dialog for both buttons: black at first, then the colour last chosen in it during
// this opening, also after it was cancelled; a new opening starts with black again.
void TestFrmOpcije::colourDialogRemembersItsColour()
{
    m_board->settings.ShowMessages = true;
    showDialog();
    QToolButton *fontColour = toolButton(m_dialog.get(), QStringLiteral("btnFontColor"));
    QToolButton *background = toolButton(m_dialog.get(), QStringLiteral("btnFontBackgnd"));

    m_colourChoice = QColor(255, 128, 0);
    fontColour->click();
    m_colourChoice.reset();
    background->click();
    fontColour->click();
    QCOMPARE(m_colourAtOpening,
             QList<QColor>({ QColor(Qt::black), QColor(255, 128, 0), QColor(255, 128, 0) }));

    showDialog();
    toolButton(m_dialog.get(), QStringLiteral("btnFontBackgnd"))->click();
    QCOMPARE(m_colourAtOpening.last(), QColor(Qt::black));
}

void TestFrmOpcije::fileDialogs_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QFileDialog::AcceptMode>("mode");

    QTest::newRow("load") << QStringLiteral("btnLoad") << QFileDialog::AcceptOpen;
    QTest::newRow("save") << QStringLiteral("btnSave") << QFileDialog::AcceptSave;
}

// The platform's file dialogs list the text files and never ask before overwriting; cancelled,
// they change nothing.
void TestFrmOpcije::fileDialogs()
{
    QFETCH(QString, button);
    QFETCH(QFileDialog::AcceptMode, mode);

    m_board->settings.ShowMessages = true;
    m_board->settings.Msgs = QStringLiteral("staro  \r\n");
    showDialog(Planners::Shown, true);
    toolButton(m_dialog.get(), button)->click();
    QCOMPARE(m_fileDialogs.size(), 1);
    QCOMPARE(m_fileDialogs.at(0).mode, mode);
    QCOMPARE(m_fileDialogs.at(0).nameFilters, QStringList { QStringLiteral("TXT fajl (*.txt)") });
    if (mode == QFileDialog::AcceptSave)
        QVERIFY(!m_fileDialogs.at(0).confirmsOverwrite);
    QVERIFY(boxesSeen().isEmpty());
    QCOMPARE(messageEditor(m_dialog.get())->lines(), QStringList { QStringLiteral("staro  ") });
    QVERIFY(!m_board->SettingsChanged);
}

void TestFrmOpcije::loadAnsweredNo()
{
    m_board->settings.ShowMessages = true;
    m_board->settings.Msgs = QStringLiteral("staro\r\n");
    const QString path = m_files->filePath(QStringLiteral("nova.txt"));
    writeFile(path, "novo\r\n");
    showDialog();

    m_fileChoice = path;
    m_boxAnswer = QStringLiteral("No");
    toolButton(m_dialog.get(), QStringLiteral("btnLoad"))->click();
    QCOMPARE(m_fileRequests, QStringList { QStringLiteral("open") });
    const QList<ModalWatcher::Seen> boxes = boxesSeen();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.at(0).text, loadQuestion);
    QCOMPARE(boxes.at(0).buttons, QStringList({ QStringLiteral("Yes"), QStringLiteral("No") }));
    QCOMPARE(messageEditor(m_dialog.get())->lines(), QStringList { QStringLiteral("staro") });
    QVERIFY(!m_board->SettingsChanged);
}

// The file's Windows-1250 text replaces the editor's, split at every kind of line break, tabs
// as four blanks, the caret at the start; that marks the settings.
void TestFrmOpcije::loadReplacesTheText()
{
    m_board->settings.ShowMessages = true;
    m_board->settings.Msgs = QStringLiteral("staro\r\n");
    const QString path = m_files->filePath(QStringLiteral("poruka.txt"));
    writeFile(path,
              "Prvi red\r\nDrugi\tred\rTre\xe6i \x9A"
              "est\n");
    showDialog();

    m_fileChoice = path;
    m_boxAnswer = QStringLiteral("Yes");
    toolButton(m_dialog.get(), QStringLiteral("btnLoad"))->click();
    QCOMPARE(boxesSeen().size(), 1);
    QCOMPARE(messageEditor(m_dialog.get())->lines(),
             QStringList({ QStringLiteral("Prvi red"), QStringLiteral("Drugi    red"),
                           QStringLiteral("Treći šest") }));
    QCOMPARE(messageEditor(m_dialog.get())->textCursor().position(), 0);
    QVERIFY(m_board->SettingsChanged);
}

// A file that cannot be loaded is reported, and the operator's text stays.
void TestFrmOpcije::loadOfAnUnreadableFile()
{
    m_board->settings.ShowMessages = true;
    m_board->settings.Msgs = QStringLiteral("staro\r\n");
    const QString path = m_files->filePath(QStringLiteral("slika.txt"));
    writeFile(path, QByteArray("PNG\0\0\x01\x02", 7));
    showDialog();

    m_fileChoice = path;
    m_boxAnswer = QStringLiteral("Yes");
    toolButton(m_dialog.get(), QStringLiteral("btnLoad"))->click();
    const QList<ModalWatcher::Seen> boxes = boxesSeen();
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes.at(0).text, loadQuestion);
    QCOMPARE(boxes.at(1).title, QStringLiteral("Error"));
    QCOMPARE(boxes.at(1).icon, int(QMessageBox::Critical));
    QVERIFY2(boxes.at(1).text.contains(QStringLiteral("slika.txt")), qPrintable(boxes.at(1).text));
    QCOMPARE(messageEditor(m_dialog.get())->lines(), QStringList { QStringLiteral("staro") });
    QVERIFY(!m_board->SettingsChanged);
}

void TestFrmOpcije::save_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");

    QTest::newRow("no extension") << QStringLiteral("poruke") << QStringLiteral("poruke.txt");
    QTest::newRow("an extension of its own")
        << QStringLiteral("poruke.htm") << QStringLiteral("poruke.htm");
}

// The editor's lines, without their trailing blanks, as Windows-1250 text with CR LF, over an
// existing file.
void TestFrmOpcije::save()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);

    m_board->settings.ShowMessages = true;
    m_board->settings.Msgs = QStringLiteral("Čaša  \r\n\r\n<b>Ž</b>\r\n");
    const QString target = m_files->filePath(written);
    writeFile(target, "old content that is longer than the new one");
    showDialog();

    m_fileChoice = m_files->filePath(chosen);
    toolButton(m_dialog.get(), QStringLiteral("btnSave"))->click();
    QCOMPARE(m_fileRequests, QStringList { QStringLiteral("save") });
    QVERIFY(boxesSeen().isEmpty());
    QCOMPARE(readFile(target), QByteArray("\xC8\x61\x9A\x61\r\n\r\n<b>\x8E</b>\r\n"));
    QCOMPARE(messageEditor(m_dialog.get())->lines(),
             QStringList({ QStringLiteral("Čaša"), QString(), QStringLiteral("<b>Ž</b>") }));
}

void TestFrmOpcije::saveAsksBeforeLosingCharacters_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("written");

    QTest::newRow("saved anyway") << QStringLiteral("Yes") << true;
    QTest::newRow("cancelled") << QStringLiteral("No") << false;
}

// Characters that Windows-1250 lacks would turn into "?": the save names them first, and only
// a Yes writes the file. No leaves the file and the editor's text as they were.
void TestFrmOpcije::saveAsksBeforeLosingCharacters()
{
    QFETCH(QString, answer);
    QFETCH(bool, written);

    m_board->settings.ShowMessages = true;
    m_board->settings.Msgs = QStringLiteral("Čačak → Жабљак  \r\n\U0001F697 →\r\n");
    const QString target = m_files->filePath(QStringLiteral("poruke.txt"));
    writeFile(target, "old");
    showDialog();

    m_fileChoice = target;
    m_boxAnswer = answer;
    toolButton(m_dialog.get(), QStringLiteral("btnSave"))->click();
    const QList<ModalWatcher::Seen> boxes = boxesSeen();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.at(0).buttons, QStringList({ QStringLiteral("Yes"), QStringLiteral("No") }));
    QCOMPARE(boxes.at(0).text,
             QStringLiteral("Sledeći znakovi ne postoje u kodnoj strani Windows-1250 i u fajlu će "
                            "biti zamenjeni znakom \"?\":\r\n\r\n"
                            "→ (U+2192), Ж (U+0416), а (U+0430), б (U+0431), љ (U+0459), "
                            "к (U+043A), \U0001F697 (U+1F697)"
                            "\r\n\r\nDa li ipak želite da snimite fajl?"));
    if (written) {
        QCOMPARE(readFile(target), QByteArray("\xC8\x61\xE8\x61k ? ??????\r\n? ?\r\n"));
        QCOMPARE(messageEditor(m_dialog.get())->lines(),
                 QStringList({ QStringLiteral("Čačak → Жабљак"), QStringLiteral("\U0001F697 →") }));
    } else {
        QCOMPARE(readFile(target), QByteArray("old"));
        QCOMPARE(
            messageEditor(m_dialog.get())->lines(),
            QStringList({ QStringLiteral("Čačak → Жабљак  "), QStringLiteral("\U0001F697 →") }));
    }
}

QTEST_MAIN(TestFrmOpcije)
#include "tst_frmopcije.moc"
