// Mouse input goes through the window system, as from a real mouse: a press reaches the widget
// under the pointer, so a covered surface does not get it.
#define QTEST_QPA_MOUSE_HANDLING

#include "app/tavixapplication.h"
#include "controls/glassbutton.h"
#include "controls/shader.h"
#include "databaseanswer.h"
#include "db/boardconnections.h"
#include "db/databasethread.h"
#include "db/fberror.h"
#include "db/password.h"
#include "dbselect/askfordatabase.h"
#include "dbselect/frmnodb.h"
#include "dragging.h"
#include "fbtestserver.h"
#include "modalwatcher.h"
#include "namedchild.h"
#include "platform/colour.h"
#include "platform/cp1250.h"
#include "platform/fontsubstitutes.h"
#include "tools/tcprelay/tcprelay.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace {

// The names of the configuration database's list, in the order the list query gives them
// (by their Windows-1250 bytes), and the paths they stand for.
const QStringList listedNames { QStringLiteral("Arhiva"), QStringLiteral("Bez servera"),
                                QStringLiteral("Disk C"), QStringLiteral("Glavna"),
                                QStringLiteral("O'Neil"), QStringLiteral("Čačak") };

const QString aliasRows
    = QStringLiteral("insert into ALIAS (IME, STAZA) values ('Glavna', 'localhost:tvx_firma');\n"
                     "insert into ALIAS (IME, STAZA) values ('Čačak', 'localhost:tvx_firma');\n"
                     "insert into ALIAS (IME, STAZA) values ('Bez servera', 'tvx_firma');\n"
                     "insert into ALIAS (IME, STAZA) values ('Disk C', 'C:\\Tavix\\firma.fdb');\n"
                     "insert into ALIAS (IME, STAZA) values ('O''Neil', 'localhost:tvx_oneil');\n"
                     "insert into ALIAS (IME, STAZA) values ('Arhiva', 'localhost:tvx_arhiva');\n");

const QString serverFailure = QStringLiteral("Greška u pristupu serveru!\r\n\r\n");
const QString listFailure = QStringLiteral("Lista baza nije dostupna!\r\n\r\n");

QString iconOf(const QLabel *image)
{
    const QImage shown = image->pixmap().toImage();
    if (shown.isNull())
        return QStringLiteral("none");
    if (shown == QImage(QStringLiteral(":/ic_ok.png")).convertToFormat(shown.format()))
        return QStringLiteral("IC_OK");
    if (shown == QImage(QStringLiteral(":/ic_error.png")).convertToFormat(shown.format()))
        return QStringLiteral("IC_ERROR");
    return QStringLiteral("other");
}

QStringList itemsOf(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items.append(box->itemText(i));
    return items;
}

// The controls of a dialog, each found by the name the dialog gives it.
struct DialogControls
{
    explicit DialogControls(const TfrmNoDB &dialog)
        : AdvPanel1(namedChild<QFrame>(&dialog, QStringLiteral("AdvPanel1")))
        , Shader1(namedChild<TShader>(&dialog, QStringLiteral("Shader1")))
        , Label6(namedChild<QLabel>(&dialog, QStringLiteral("Label6")))
        , Label7(namedChild<QLabel>(&dialog, QStringLiteral("Label7")))
        , btnClose(namedChild<QToolButton>(&dialog, QStringLiteral("btnClose")))
        , Shape1(namedChild<QFrame>(&dialog, QStringLiteral("Shape1")))
        , Image1(namedChild<QLabel>(&dialog, QStringLiteral("Image1")))
        , Label1(namedChild<QLabel>(&dialog, QStringLiteral("Label1")))
        , Label2(namedChild<QLabel>(&dialog, QStringLiteral("Label2")))
        , ebServerName(namedChild<QLineEdit>(&dialog, QStringLiteral("ebServerName")))
        , btnCheckServer(namedChild<QToolButton>(&dialog, QStringLiteral("btnCheckServer")))
        , imgServerOK(namedChild<QLabel>(&dialog, QStringLiteral("imgServerOK")))
        , lblPassword(namedChild<QLabel>(&dialog, QStringLiteral("lblPassword")))
        , ebPassword(namedChild<QLineEdit>(&dialog, QStringLiteral("ebPassword")))
        , lblPasswordReason(namedChild<QLabel>(&dialog, QStringLiteral("lblPasswordReason")))
        , Label3(namedChild<QLabel>(&dialog, QStringLiteral("Label3")))
        , cbBaza(namedChild<QComboBox>(&dialog, QStringLiteral("cbBaza")))
        , btnCheckDB(namedChild<QToolButton>(&dialog, QStringLiteral("btnCheckDB")))
        , imgBazaOK(namedChild<QLabel>(&dialog, QStringLiteral("imgBazaOK")))
        , Bevel1(namedChild<QFrame>(&dialog, QStringLiteral("Bevel1")))
        , btnOk(namedChild<GlassButton>(&dialog, QStringLiteral("btnOk")))
        , btnCancel(namedChild<GlassButton>(&dialog, QStringLiteral("btnCancel")))
        , Shader2(namedChild<TShader>(&dialog, QStringLiteral("Shader2")))
        , Label8(namedChild<QLabel>(&dialog, QStringLiteral("Label8")))
    { }

    QFrame *AdvPanel1;
    TShader *Shader1;
    QLabel *Label6;
    QLabel *Label7;
    QToolButton *btnClose;
    QFrame *Shape1;
    QLabel *Image1;
    QLabel *Label1;
    QLabel *Label2;
    QLineEdit *ebServerName;
    QToolButton *btnCheckServer;
    QLabel *imgServerOK;
    QLabel *lblPassword;
    QLineEdit *ebPassword;
    QLabel *lblPasswordReason;
    QLabel *Label3;
    QComboBox *cbBaza;
    QToolButton *btnCheckDB;
    QLabel *imgBazaOK;
    QFrame *Bevel1;
    GlassButton *btnOk;
    GlassButton *btnCancel;
    TShader *Shader2;
    QLabel *Label8;
};

// The controls of a dialog that a watcher brought up, to drive it from within its loop. None
// when one is missing, which has failed the case: the caller then closes the dialog, so that
// the case ends instead of waiting for it.
std::optional<DialogControls> controlsOfModal(const TfrmNoDB &dialog)
{
    try {
        return DialogControls(dialog);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

// Long enough for any answer of the database thread.
constexpr int answerWaitMs = databaseAnswerLimitMs;

// Waits until the dialog's test has had its answer: false when none came.
bool answered(const TfrmNoDB &dialog)
{
    return QTest::qWaitFor([&dialog] { return !dialog.isTesting(); }, answerWaitMs);
}

// The helpers below make client calls: they run on the database thread, inside a request.

// What the client answers when it opens path itself: empty when it opens.
QString openFailure(const QString &path, int dialect)
{
    FbConnection connection(dialect);
    connection.setPath(path);
    try {
        connection.open();
        return QString();
    } catch (const FbError &error) {
        return error.message();
    }
}

// The server's number for the attachment; for a closed connection, why there is none.
QString attachmentId(FbConnection &connection)
{
    try {
        return connection.singleValue(
            QStringLiteral("select current_connection from rdb$database"));
    } catch (const FbError &error) {
        return QStringLiteral("no attachment: ") + error.message();
    }
}

// A column of the list query's current row; when it cannot be read, why.
QString listField(BoardDatabase &db, const QString &column)
{
    try {
        return db.connections().qryConfigData.fieldAsText(column);
    } catch (const FbError &error) {
        return QStringLiteral("no row: ") + error.message();
    }
}

// A board connection by its name: "DBConfig" or "DBFirma".
FbConnection &connectionNamed(BoardDatabase &db, const QString &name)
{
    BoardConnections &connections = db.connections();
    return name == QStringLiteral("DBConfig") ? connections.DBConfig : connections.DBFirma;
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}

// Keeps the database thread busy, as a slow server would, until opened (or gone): the requests
// sent meanwhile wait their turn behind it, and their answers come only then.
class ThreadGate
{
public:
    explicit ThreadGate(DatabaseThread &database)
    {
        database.run([gate = m_gate](BoardDatabase &) { gate->acquire(); });
    }
    ~ThreadGate() { open(); }
    ThreadGate(const ThreadGate &) = delete;
    ThreadGate &operator=(const ThreadGate &) = delete;

    void open()
    {
        if (!m_opened)
            m_gate->release();
        m_opened = true;
    }

private:
    std::shared_ptr<QSemaphore> m_gate = std::make_shared<QSemaphore>();
    bool m_opened = false;
};

// Counts the paint events a widget gets.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_count;
        return false;
    }

private:
    int m_count = 0;
};

} // namespace

// The dialog on a private server of the suite's own, whose configuration database CONFIGTLN
// lists the names above: "local" and "localhost" must reach it, so the client's default port
// (FIREBIRD) is this server's, and no other suite recreates its CONFIGTLN meanwhile. A relay
// stands in front of the same server, for tests that must wait on a server that does not
// answer. Each case gets a new database thread with new board connections and a new dialog,
// shown but not modal; the cases of AskForDatabase run it modally. The test's own thread makes
// no client call: what it wants to know of the connections it asks the database thread.
// Message boxes are answered with "OK" and recorded.
class TestFrmNoDB : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void controls_data();
    void controls();
    void fonts_data();
    void fonts();
    void colours();
    void startState();
    void databaseListCaption();
    void tabOrder();
    void enterAndEscapeDoNothing_data();
    void enterAndEscapeDoNothing();
    void dragging_data();
    void dragging();
    void showCheckIcon_data();
    void showCheckIcon();

    void serverTest_data();
    void serverTest();
    void blankServerNameDoesNothing_data();
    void blankServerNameDoesNothing();
    void failedServerTestKeepsControlsEnabled();
    void refusedLoginKeepsThePasswordOffScreen();
    void passwordFieldOnlyWithoutAUsablePassword_data();
    void passwordFieldOnlyWithoutAUsablePassword();
    void typedPassword_data();
    void typedPassword();
    void unstorablePasswordKeepsTheDialogOpen();
    void listFollowsTheQuery();
    void listOfAnEarlierDialog();
    void earlierListGivesWayToAServerTest();
    void databaseTest_data();
    void databaseTest();
    void databaseTestWithoutChoiceUsesTheFirstRow();
    void databaseFailureNamesTheDatabaseTested();
    void choiceAfterSuccessKeepsTheTestedPath();
    void serverTestEndsDatabaseFound();
    void unreadableList();
    void emptyList();
    void closing_data();
    void closing();
    void askForDatabase_data();
    void askForDatabase();

    void cancelWhileATestWaits_data();
    void cancelWhileATestWaits();
    void secondClickWhileATestWaits_data();
    void secondClickWhileATestWaits();

private:
    void showDialog();
    bool testServer(const QString &typed);
    bool testDatabase();
    void choose(const QString &name);
    QString localServer() const;
    QString relayServer() const;
    void waitingTests_data();
    void prepareWaitingTest(TfrmNoDB &dialog);
    void goesOnWhileWaiting(TfrmNoDB &dialog, QToolButton *started);

    template<typename Work> auto ask(Work work) { return answerOf(*m_database, std::move(work)); }
    QString attachmentOf(const QString &connection);
    QString listRow();

    QTemporaryDir m_folder;
    std::optional<FbTestServer> m_server;
    std::optional<TestPasswordInstall> m_password;
    std::unique_ptr<TcpRelay> m_relay;
    std::unique_ptr<DatabaseThread> m_database;
    std::unique_ptr<TfrmNoDB> m_dialog;
    std::unique_ptr<ModalWatcher> m_boxes;
    // For each box: whether the hourglass was still up while it showed.
    QList<bool> m_waitCursorAtBox;
};

void TestFrmNoDB::initTestCase()
{
    installFontSubstitutes();
    m_server.emplace(FbTestServer::create(m_folder.path() + QStringLiteral("/server")));
    // Before the first attach: the client reads its folder once.
    qputenv("FIREBIRD", QFile::encodeName(m_server->folder() + QStringLiteral("/client")));

    const QString aliases = m_folder.path() + QStringLiteral("/aliases.sql");
    writeFile(aliases, toCp1250(aliasRows));
    m_server->createDatabase(QStringLiteral("CONFIGTLN"), 3,
                             { schemaFile(QStringLiteral("config.sql")), aliases });
    m_server->createDatabase(QStringLiteral("tvx_firma"), 1,
                             { schemaFile(QStringLiteral("business.sql")) });
    m_password.emplace();
    m_relay = std::make_unique<TcpRelay>(m_server->port());
}

void TestFrmNoDB::cleanupTestCase()
{
    m_relay.reset();
}

void TestFrmNoDB::init()
{
    m_password->use(*m_server);
    m_database = std::make_unique<DatabaseThread>();
    m_dialog = std::make_unique<TfrmNoDB>(*m_database);
    m_waitCursorAtBox.clear();
    m_boxes = std::make_unique<ModalWatcher>();
    m_boxes->setAnswer([this](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return;
        m_waitCursorAtBox.append(QApplication::overrideCursor() != nullptr);
        box->buttons().value(0)->click();
    });
}

void TestFrmNoDB::cleanup()
{
    m_boxes.reset();
    m_dialog.reset();
    // A case that ended while the relay held its server: the thread's calls end before it stops.
    m_relay->setForwarding(true);
    m_database.reset();
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void TestFrmNoDB::showDialog()
{
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
}

// Types the server, tests it and waits for the answer: false when none came.
bool TestFrmNoDB::testServer(const QString &typed)
{
    const DialogControls form(*m_dialog);
    form.ebServerName->setText(typed);
    form.btnCheckServer->click();
    return answered(*m_dialog);
}

bool TestFrmNoDB::testDatabase()
{
    const DialogControls form(*m_dialog);
    form.btnCheckDB->click();
    return answered(*m_dialog);
}

void TestFrmNoDB::choose(const QString &name)
{
    const DialogControls form(*m_dialog);
    const int index = form.cbBaza->findText(name);
    QVERIFY2(index >= 0, qPrintable(name));
    form.cbBaza->setCurrentIndex(index);
}

// The suite's server named with its port, as a workshop would name a server of its own.
QString TestFrmNoDB::localServer() const
{
    return QStringLiteral("localhost/%1").arg(m_server->port());
}

// The same server behind the relay.
QString TestFrmNoDB::relayServer() const
{
    return QStringLiteral("localhost/%1").arg(m_relay->port());
}

QString TestFrmNoDB::attachmentOf(const QString &connection)
{
    return ask(
        [connection](BoardDatabase &db) { return attachmentId(connectionNamed(db, connection)); });
}

// The IME of the list query's current row.
QString TestFrmNoDB::listRow()
{
    return ask([](BoardDatabase &db) { return listField(db, QStringLiteral("IME")); });
}

void TestFrmNoDB::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    // Relative to the parent; an empty size for labels that take the size of their text.
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");

    QTest::newRow("AdvPanel1") << QStringLiteral("AdvPanel1") << QString() << QRect(0, 0, 424, 233)
                               << QString();
    QTest::newRow("Shader1") << QStringLiteral("Shader1") << QStringLiteral("AdvPanel1")
                             << QRect(1, 1, 422, 21) << QString();
    QTest::newRow("Label6") << QStringLiteral("Label6") << QStringLiteral("Shader1")
                            << QRect(9, 4, 0, 0) << QStringLiteral("Upozorenje");
    QTest::newRow("Label7") << QStringLiteral("Label7") << QStringLiteral("Shader1")
                            << QRect(176, 3, 0, 0) << QStringLiteral("Tavix™");
    QTest::newRow("btnClose") << QStringLiteral("btnClose") << QStringLiteral("Shader1")
                              << QRect(401, 5, 14, 13) << QStringLiteral("x");
    QTest::newRow("Shape1") << QStringLiteral("Shape1") << QStringLiteral("AdvPanel1")
                            << QRect(1, 22, 422, 210) << QString();
    QTest::newRow("Image1") << QStringLiteral("Image1") << QStringLiteral("AdvPanel1")
                            << QRect(25, 50, 32, 32) << QString();
    QTest::newRow("Label1") << QStringLiteral("Label1") << QStringLiteral("AdvPanel1")
                            << QRect(62, 50, 339, 36)
                            << QStringLiteral(
                                   "Putanja do aktivne baze nije postavljena ili je netačna! "
                                   "Potrebno je da unesete ime servera i izaberete odgovarajuću "
                                   "bazu podataka.");
    QTest::newRow("Label2") << QStringLiteral("Label2") << QStringLiteral("AdvPanel1")
                            << QRect(51, 106, 0, 0) << QStringLiteral("Unesite ime servera:");
    QTest::newRow("ebServerName") << QStringLiteral("ebServerName") << QStringLiteral("AdvPanel1")
                                  << QRect(158, 101, 121, 21) << QString();
    QTest::newRow("btnCheckServer")
        << QStringLiteral("btnCheckServer") << QStringLiteral("AdvPanel1")
        << QRect(282, 102, 23, 22) << QString();
    QTest::newRow("imgServerOK") << QStringLiteral("imgServerOK") << QStringLiteral("AdvPanel1")
                                 << QRect(315, 106, 16, 16) << QString();
    QTest::newRow("Label3") << QStringLiteral("Label3") << QStringLiteral("AdvPanel1")
                            << QRect(29, 139, 0, 0) << QStringLiteral("Izaberite bazu podataka:");
    QTest::newRow("cbBaza") << QStringLiteral("cbBaza") << QStringLiteral("AdvPanel1")
                            << QRect(158, 134, 191, 21) << QString();
    QTest::newRow("btnCheckDB") << QStringLiteral("btnCheckDB") << QStringLiteral("AdvPanel1")
                                << QRect(352, 136, 23, 22) << QString();
    QTest::newRow("imgBazaOK") << QStringLiteral("imgBazaOK") << QStringLiteral("AdvPanel1")
                               << QRect(385, 139, 16, 16) << QString();
    QTest::newRow("Bevel1") << QStringLiteral("Bevel1") << QStringLiteral("AdvPanel1")
                            << QRect(12, 182, 400, 3) << QString();
    QTest::newRow("btnOk") << QStringLiteral("btnOk") << QStringLiteral("AdvPanel1")
                           << QRect(127, 192, 74, 29) << QStringLiteral("U redu");
    QTest::newRow("btnCancel") << QStringLiteral("btnCancel") << QStringLiteral("AdvPanel1")
                               << QRect(223, 192, 74, 29) << QStringLiteral("Odustajem");
    QTest::newRow("Shader2") << QStringLiteral("Shader2") << QString() << QRect(0, 233, 424, 15)
                             << QString();
    QTest::newRow("Label8") << QStringLiteral("Label8") << QStringLiteral("Shader2")
                            << QRect(11, -2, 0, 0) << QStringLiteral("Quben Computers");
}

void TestFrmNoDB::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);

    auto *control = namedChild<QWidget>(m_dialog.get(), name);
    // The name reaches this control alone: the tests find each control by its name.
    QCOMPARE(m_dialog->findChildren<QWidget *>(name).size(), 1);
    QCOMPARE(control->parentWidget()->objectName(), parent);
    if (parent.isEmpty())
        QCOMPARE(control->parentWidget(), m_dialog.get());
    if (geometry.size().isEmpty()) {
        QCOMPARE(control->pos(), geometry.topLeft());
        QCOMPARE(control->size(), control->sizeHint());
    } else {
        QCOMPARE(control->geometry(), geometry);
    }
    if (!text.isEmpty())
        QCOMPARE(control->property("text").toString(), text);
}

void TestFrmNoDB::fonts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");

    const QString trebuchet = QStringLiteral("Trebuchet MS");
    QTest::newRow("Label6") << QStringLiteral("Label6") << trebuchet << 11 << true << true;
    QTest::newRow("Label7") << QStringLiteral("Label7") << trebuchet << 12 << true << false;
    QTest::newRow("btnClose") << QStringLiteral("btnClose") << trebuchet << 11 << true << false;
    QTest::newRow("Label1") << QStringLiteral("Label1") << trebuchet << 11 << false << false;
    QTest::newRow("Label2") << QStringLiteral("Label2") << trebuchet << 11 << false << true;
    QTest::newRow("ebServerName") << QStringLiteral("ebServerName") << trebuchet << 12 << false
                                  << false;
    QTest::newRow("Label3") << QStringLiteral("Label3") << trebuchet << 11 << false << true;
    QTest::newRow("cbBaza") << QStringLiteral("cbBaza") << trebuchet << 12 << false << false;
    QTest::newRow("Label8") << QStringLiteral("Label8") << trebuchet << 11 << false << true;
    QTest::newRow("btnOk") << QStringLiteral("btnOk") << QStringLiteral("Tahoma") << 11 << false
                           << false;
    QTest::newRow("btnCancel") << QStringLiteral("btnCancel") << QStringLiteral("Tahoma") << 11
                               << false << false;
}

void TestFrmNoDB::fonts()
{
    QFETCH(QString, name);
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    QFETCH(bool, italic);

    auto *control = namedChild<QWidget>(m_dialog.get(), name);
    QCOMPARE(control->font().family(), family);
    QCOMPARE(control->font().pixelSize(), pixelSize);
    QCOMPARE(control->font().bold(), bold);
    QCOMPARE(control->font().italic(), italic);
    // The face drawn (the font itself or its substitute) is drawn at that size.
    QCOMPARE(QFontInfo(control->font()).pixelSize(), pixelSize);
}

void TestFrmNoDB::colours()
{
    const DialogControls form(*m_dialog);
    QCOMPARE(m_dialog->font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(m_dialog->font().pixelSize(), 11);
    QCOMPARE(m_dialog->palette().color(QPalette::Window), toQColor(clBtnFace));

    QCOMPARE(form.Shader1->FromColor(), Colour(0x00FFFFFF));
    QCOMPARE(form.Shader1->ToColor(), Colour(0x00A27862));
    QCOMPARE(form.Shader1->FromColorMirror(), Colour(0x00A27862));
    QCOMPARE(form.Shader1->ToColorMirror(), Colour(0x00C2A89A));
    QVERIFY(!form.Shader1->Direction());
    QCOMPARE(form.Shader2->FromColor(), Colour(0x00A27862));
    QCOMPARE(form.Shader2->ToColor(), Colour(0x00A27862));
    QCOMPARE(form.Shader2->FromColorMirror(), Colour(0x00A27862));
    QCOMPARE(form.Shader2->ToColorMirror(), Colour(0x00FFFFFF));
    QVERIFY(!form.Shader2->Direction());

    const auto textColour = [](const QWidget *widget) {
        return widget->palette().color(QPalette::Active, QPalette::WindowText);
    };
    QCOMPARE(textColour(form.Label6), QColor(Qt::white));
    QCOMPARE(textColour(form.Label7), QColor(Qt::white));
    QCOMPARE(textColour(form.Label1), toQColor(clWindowText));
    QCOMPARE(textColour(form.Label2), QColor(0x59, 0x59, 0x59));
    QCOMPARE(textColour(form.Label3), QColor(0x59, 0x59, 0x59));
    QCOMPARE(textColour(form.Label8), QColor(0xF7, 0xF7, 0xF7));
    // Transparent labels: the bars show through.
    for (const QLabel *label :
         { form.Label6, form.Label7, form.Label1, form.Label2, form.Label3, form.Label8 })
        QVERIFY(!label->autoFillBackground());

    showDialog();
    // The two boxes (empty): light violet inside a flat one-pixel border.
    const QRgb violet = qRgb(0xE7, 0xE6, 0xFF);
    for (QWidget *box :
         { static_cast<QWidget *>(form.ebServerName), static_cast<QWidget *>(form.cbBaza) }) {
        const QImage entry = box->grab().toImage();
        const int middle = entry.height() / 2;
        QCOMPARE(entry.pixel(0, middle), toQColor(clBtnShadow).rgb());
        QCOMPARE(entry.pixel(1, middle), violet);
        QCOMPARE(entry.pixel(entry.width() / 2, middle), violet);
    }

    // The body: white with a black outline one pixel wide.
    const QImage body = form.Shape1->grab().toImage();
    QCOMPARE(QColor(body.pixel(0, 100)), QColor(Qt::black));
    QCOMPARE(QColor(body.pixel(421, 100)), QColor(Qt::black));
    QCOMPARE(QColor(body.pixel(200, 0)), QColor(Qt::black));
    QCOMPARE(QColor(body.pixel(200, 209)), QColor(Qt::black));
    QCOMPARE(QColor(body.pixel(1, 100)), QColor(Qt::white));
    QCOMPARE(QColor(body.pixel(200, 1)), QColor(Qt::white));

    // The separator: a dark line over a light one at the bottom of its three rows.
    const QImage bevel = form.Bevel1->grab().toImage();
    const QColor upper(bevel.pixel(200, 1));
    const QColor lower(bevel.pixel(200, 2));
    QVERIFY2(upper.lightness() < lower.lightness(),
             qPrintable(upper.name() + QLatin1Char(' ') + lower.name()));
    QCOMPARE(form.AdvPanel1->frameShape(), QFrame::Panel);
    QCOMPARE(form.AdvPanel1->frameShadow(), QFrame::Raised);
    QCOMPARE(form.AdvPanel1->lineWidth(), 1);
}

void TestFrmNoDB::startState()
{
    const DialogControls form(*m_dialog);
    QVERIFY(m_dialog->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(m_dialog->minimumSize(), QSize(424, 248));
    QCOMPARE(m_dialog->maximumSize(), QSize(424, 248));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(m_dialog->geometry().center(), screen.center());

    QVERIFY(form.ebServerName->text().isEmpty());
    QVERIFY(form.ebServerName->isEnabled());
    QVERIFY(!form.Label3->isEnabled());
    QVERIFY(form.cbBaza->isEnabled());
    QVERIFY(!form.btnCheckDB->isEnabled());
    QVERIFY(!form.btnOk->isEnabled());
    QVERIFY(form.btnCancel->isEnabled());
    QCOMPARE(iconOf(form.imgServerOK), QStringLiteral("none"));
    QCOMPARE(iconOf(form.imgBazaOK), QStringLiteral("none"));
    QCOMPARE(form.cbBaza->count(), 0);
    QCOMPARE(form.cbBaza->currentIndex(), -1);
    QVERIFY(!form.cbBaza->isEditable());

    QCOMPARE(form.Image1->pixmap().toImage(),
             QImage(QStringLiteral(":/warning.png"))
                 .convertToFormat(form.Image1->pixmap().toImage().format()));
    QVERIFY(form.Label1->wordWrap());
    QCOMPARE(form.btnCheckServer->toolTip(), QStringLiteral("Test servera"));
    QCOMPARE(form.btnCheckDB->toolTip(), QStringLiteral("Test baze podataka"));
    for (const QToolButton *button : { form.btnCheckServer, form.btnCheckDB }) {
        QVERIFY(!button->icon().isNull());
        QCOMPARE(button->iconSize(), QSize(16, 16));
        QVERIFY(button->autoRaise());
    }
    QVERIFY(form.btnClose->autoRaise());

    showDialog();
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
    QCOMPARE(QApplication::focusWidget(), form.ebServerName);
    // Nothing happens until the staff test a server.
    const DatabaseState state = connectionsOf(*m_database);
    QVERIFY(!state.configOpen);
    QVERIFY(state.configPath.isEmpty());
}

void TestFrmNoDB::databaseListCaption()
{
    const DialogControls form(*m_dialog);
    showDialog();
    QVERIFY(testServer(QStringLiteral("local")));
    auto *list = qobject_cast<QTreeView *>(form.cbBaza->view());
    QVERIFY(list);
    QCOMPARE(list->model()->columnCount(), 1);
    QCOMPARE(list->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Baza"));
    QCOMPARE(list->header()->defaultAlignment(), Qt::AlignCenter);

    form.cbBaza->showPopup();
    QTRY_VERIFY(list->isVisible());
    QVERIFY(list->header()->isVisible());
    QCOMPARE(list->model()->rowCount(), listedNames.size());
    form.cbBaza->hidePopup();
}

void TestFrmNoDB::tabOrder()
{
    const DialogControls form(*m_dialog);
    showDialog();
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
    // "U redu" takes its place in the order once it is enabled.
    form.btnOk->setEnabled(true);
    const QList<QWidget *> order { form.ebServerName, form.cbBaza, form.btnOk, form.btnCancel,
                                   form.ebServerName };
    QCOMPARE(QApplication::focusWidget(), order.first());
    for (qsizetype i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), order.at(i));
    }
    // The flat buttons are reached by the mouse only.
    for (const QToolButton *button : { form.btnClose, form.btnCheckServer, form.btnCheckDB })
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
}

void TestFrmNoDB::enterAndEscapeDoNothing_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<Qt::Key>("key");

    QTest::newRow("Escape in the server box") << QStringLiteral("ebServerName") << Qt::Key_Escape;
    QTest::newRow("Escape in the list") << QStringLiteral("cbBaza") << Qt::Key_Escape;
    QTest::newRow("Return in the server box") << QStringLiteral("ebServerName") << Qt::Key_Return;
    QTest::newRow("Enter in the server box") << QStringLiteral("ebServerName") << Qt::Key_Enter;
    QTest::newRow("Return in the list") << QStringLiteral("cbBaza") << Qt::Key_Return;
}

void TestFrmNoDB::enterAndEscapeDoNothing()
{
    QFETCH(QString, focus);
    QFETCH(Qt::Key, key);

    const DialogControls form(*m_dialog);

    showDialog();
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
    form.ebServerName->setText(QStringLiteral("local"));
    form.btnOk->setEnabled(true);
    auto *target = namedChild<QWidget>(m_dialog.get(), focus);
    target->setFocus();
    QCOMPARE(QApplication::focusWidget(), target);

    QTest::keyClick(target, key);
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(m_dialog->result(), 0);
    // Nor does Enter test the server typed in the box.
    QVERIFY(!m_dialog->isTesting());
    QVERIFY(!connectionsOf(*m_database).configOpen);
    QCOMPARE(iconOf(form.imgServerOK), QStringLiteral("none"));
    QVERIFY(m_boxes->seen().isEmpty());
}

void TestFrmNoDB::dragging_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("grab"); // in the control
    QTest::addColumn<bool>("moves");

    QTest::newRow("Shader1") << QStringLiteral("Shader1") << QPoint(300, 10) << true;
    QTest::newRow("Label6") << QStringLiteral("Label6") << QPoint(5, 5) << true;
    QTest::newRow("Label7") << QStringLiteral("Label7") << QPoint(5, 5) << true;
    QTest::newRow("Shape1 below the prompts")
        << QStringLiteral("Shape1") << QPoint(10, 150) << true;
    QTest::newRow("Image1") << QStringLiteral("Image1") << QPoint(16, 16) << true;
    QTest::newRow("Label1") << QStringLiteral("Label1") << QPoint(100, 10) << true;
    QTest::newRow("Label2") << QStringLiteral("Label2") << QPoint(10, 5) << true;
    QTest::newRow("Label3") << QStringLiteral("Label3") << QPoint(10, 5) << true;
    QTest::newRow("Shader2") << QStringLiteral("Shader2") << QPoint(300, 7) << true;
    QTest::newRow("Label8") << QStringLiteral("Label8") << QPoint(10, 8) << false;
    QTest::newRow("ebServerName") << QStringLiteral("ebServerName") << QPoint(10, 10) << false;
    QTest::newRow("imgServerOK") << QStringLiteral("imgServerOK") << QPoint(8, 8) << false;
    QTest::newRow("AdvPanel1 edge") << QStringLiteral("AdvPanel1") << QPoint(0, 100) << false;
}

// Without a window manager (the offscreen platform has none) the window follows the mouse.
void TestFrmNoDB::dragging()
{
    QFETCH(QString, name);
    QFETCH(QPoint, grab);
    QFETCH(bool, moves);

    showDialog();
    auto *control = namedChild<QWidget>(m_dialog.get(), name);
    // The press lands on the control named, not on one that lies over it.
    QCOMPARE(m_dialog->childAt(control->mapTo(m_dialog.get(), grab)), control);
    const DragResult drag = dragOn(m_dialog.get(), control, grab);
    QCOMPARE(drag.moved, moves ? drag.dragged : QPoint());
}

void TestFrmNoDB::showCheckIcon_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("after");

    QTest::newRow("tick") << QStringLiteral("IC_ERROR") << QStringLiteral("IC_OK")
                          << QStringLiteral("IC_OK");
    QTest::newRow("cross") << QStringLiteral("IC_OK") << QStringLiteral("IC_ERROR")
                           << QStringLiteral("IC_ERROR");
    QTest::newRow("empty name") << QStringLiteral("IC_OK") << QString() << QStringLiteral("IC_OK");
    QTest::newRow("blank name") << QStringLiteral("IC_ERROR") << QStringLiteral(" \t ")
                                << QStringLiteral("IC_ERROR");
    QTest::newRow("no such picture")
        << QStringLiteral("IC_OK") << QStringLiteral("IC_NOTHING") << QStringLiteral("IC_OK");
}

void TestFrmNoDB::showCheckIcon()
{
    QFETCH(QString, before);
    QFETCH(QString, name);
    QFETCH(QString, after);

    const DialogControls form(*m_dialog);

    m_dialog->ShowCheckIcon(form.imgServerOK, before);
    QCOMPARE(iconOf(form.imgServerOK), before);
    m_dialog->ShowCheckIcon(form.imgServerOK, name);
    QCOMPARE(iconOf(form.imgServerOK), after);
    QCOMPARE(iconOf(form.imgBazaOK), QStringLiteral("none"));
    m_dialog->ShowCheckIcon(nullptr, QStringLiteral("IC_OK")); // no image: nothing
}

void TestFrmNoDB::serverTest_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("found");

    QTest::newRow("local") << QStringLiteral("local") << QStringLiteral("localhost:CONFIGTLN")
                           << true;
    QTest::newRow("local among blanks")
        << QStringLiteral("  local\t") << QStringLiteral("localhost:CONFIGTLN") << true;
    QTest::newRow("localhost") << QStringLiteral("localhost")
                               << QStringLiteral("localhost:CONFIGTLN") << true;
    QTest::newRow("server with its port")
        << localServer() << localServer() + QStringLiteral(":CONFIGTLN") << true;
    QTest::newRow("URL with the server's port")
        << QStringLiteral("inet://localhost:%1").arg(m_server->port())
        << QStringLiteral("inet://localhost:%1/CONFIGTLN").arg(m_server->port()) << true;
    QTest::newRow("Local is no special word")
        << QStringLiteral("Local") << QStringLiteral("Local:CONFIGTLN") << false;
    QTest::newRow("blanks stay in the path")
        << QStringLiteral(" localhost") << QStringLiteral(" localhost:CONFIGTLN") << false;
    QTest::newRow("closed port") << QStringLiteral("localhost/1")
                                 << QStringLiteral("localhost/1:CONFIGTLN") << false;
    QTest::newRow("name that does not resolve")
        << QStringLiteral("nosuchhost.invalid") << QStringLiteral("nosuchhost.invalid:CONFIGTLN")
        << false;
}

void TestFrmNoDB::serverTest()
{
    QFETCH(QString, typed);
    QFETCH(QString, path);
    QFETCH(bool, found);

    const DialogControls form(*m_dialog);

    showDialog();
    QVERIFY(testServer(typed));
    const DatabaseState state = connectionsOf(*m_database);
    QCOMPARE(state.configPath, path);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QCOMPARE(form.Label3->isEnabled(), found);
    QCOMPARE(form.cbBaza->isEnabled(), true);
    QCOMPARE(form.btnCheckDB->isEnabled(), found);
    QVERIFY(!form.btnOk->isEnabled());
    QCOMPARE(iconOf(form.imgBazaOK), QStringLiteral("none"));
    QCOMPARE(form.cbBaza->currentIndex(), -1);

    if (found) {
        QVERIFY(m_boxes->seen().isEmpty());
        QCOMPARE(iconOf(form.imgServerOK), QStringLiteral("IC_OK"));
        QVERIFY(state.configOpen);
        QVERIFY(ask([](BoardDatabase &db) { return db.connections().TRConfig.isActive(); }));
        QCOMPARE(itemsOf(form.cbBaza), listedNames);
        return;
    }
    QCOMPARE(m_boxes->seen().size(), 1);
    const ModalWatcher::Seen box = m_boxes->seen().first();
    QCOMPARE(box.title, QStringLiteral("Error"));
    QCOMPARE(box.icon, int(QMessageBox::Critical));
    QCOMPARE(box.buttons, QStringList { QStringLiteral("OK") });
    QVERIFY(box.text.startsWith(serverFailure));
    // The client's own message follows, as the client gives it for the same path.
    const QString message = ask([path](BoardDatabase &) { return openFailure(path, 3); });
    QVERIFY(!message.isEmpty());
    QCOMPARE(box.text, serverFailure + message);
    QCOMPARE(m_waitCursorAtBox, QList<bool> { false });
    QCOMPARE(iconOf(form.imgServerOK), QStringLiteral("IC_ERROR"));
    QVERIFY(!state.configOpen);
    QCOMPARE(form.cbBaza->count(), 0);
}

void TestFrmNoDB::blankServerNameDoesNothing_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks") << QStringLiteral("    ");
    QTest::newRow("blanks and a tab") << QStringLiteral(" \t ");
}

void TestFrmNoDB::blankServerNameDoesNothing()
{
    QFETCH(QString, typed);

    const DialogControls form(*m_dialog);

    showDialog();
    QVERIFY(testServer(QStringLiteral("local")));
    choose(QStringLiteral("Glavna"));
    QVERIFY(testDatabase());
    QVERIFY(form.btnOk->isEnabled());
    const QString attachment = attachmentOf(QStringLiteral("DBConfig"));

    QVERIFY(testServer(typed));
    const DatabaseState state = connectionsOf(*m_database);
    QVERIFY(state.configOpen);
    QCOMPARE(attachmentOf(QStringLiteral("DBConfig")), attachment);
    QCOMPARE(state.configPath, QStringLiteral("localhost:CONFIGTLN"));
    QVERIFY(ask([](BoardDatabase &db) { return db.connections().qryConfigData.isOpen(); }));
    QCOMPARE(listRow(), QStringLiteral("Glavna"));
    QCOMPARE(form.cbBaza->currentText(), QStringLiteral("Glavna"));
    QCOMPARE(iconOf(form.imgServerOK), QStringLiteral("IC_OK"));
    QCOMPARE(iconOf(form.imgBazaOK), QStringLiteral("IC_OK"));
    QVERIFY(form.btnOk->isEnabled());
    QVERIFY(m_boxes->seen().isEmpty());
}

void TestFrmNoDB::failedServerTestKeepsControlsEnabled()
{
    const DialogControls form(*m_dialog);
    showDialog();
    QVERIFY(testServer(QStringLiteral("local")));
    choose(QStringLiteral("Glavna"));
    QVERIFY(testDatabase());
    QVERIFY(form.btnOk->isEnabled());

    QVERIFY(testServer(QStringLiteral("localhost/1")));
    QCOMPARE(m_boxes->seen().size(), 1);
    QVERIFY(m_boxes->seen().first().text.startsWith(serverFailure));
    QCOMPARE(iconOf(form.imgServerOK), QStringLiteral("IC_ERROR"));
    QVERIFY(form.Label3->isEnabled());
    QVERIFY(form.cbBaza->isEnabled());
    QVERIFY(form.btnCheckDB->isEnabled());
    QVERIFY(!form.btnOk->isEnabled());
    QCOMPARE(iconOf(form.imgBazaOK), QStringLiteral("none"));
    QCOMPARE(form.cbBaza->count(), 0);

    // The database test does nothing while the configuration connection is closed: the
    // business connection of the earlier test stays as it was.
    const QString attachment = attachmentOf(QStringLiteral("DBFirma"));
    QVERIFY(testDatabase());
    QCOMPARE(m_boxes->seen().size(), 1);
    QVERIFY(connectionsOf(*m_database).firmaOpen);
    QCOMPARE(attachmentOf(QStringLiteral("DBFirma")), attachment);
    QCOMPARE(iconOf(form.imgBazaOK), QStringLiteral("none"));
    QVERIFY(!form.btnOk->isEnabled());
}

void TestFrmNoDB::refusedLoginKeepsThePasswordOffScreen()
{
    const DialogControls form(*m_dialog);
    QFile passwordFile(m_server->passwordFile());
    QVERIFY(passwordFile.open(QIODevice::ReadOnly));
    const QString rightPassword = QString::fromLatin1(passwordFile.readLine().trimmed());
    QVERIFY(!rightPassword.isEmpty());
    const QString wrongPassword = QStringLiteral("Wr0ngButSecret77");
    m_password->write(wrongPassword.toLatin1() + '\n');

    showDialog();
    QVERIFY(testServer(QStringLiteral("local")));
    QCOMPARE(m_boxes->seen().size(), 1);
    const QString text = m_boxes->seen().first().text;
    // The password is at fault: the box says so in the staff's words, and the field to type it
    // comes.
    QCOMPARE(text, serverFailure + QStringLiteral("Lozinka nije ispravna."));
    QVERIFY(!text.contains(wrongPassword));
    QVERIFY(!text.contains(rightPassword));
    QVERIFY(form.ebServerName->text() == QStringLiteral("local"));
    QCOMPARE(iconOf(form.imgServerOK), QStringLiteral("IC_ERROR"));
    QVERIFY(form.ebPassword->isVisible());
    QCOMPARE(form.lblPasswordReason->text(), QStringLiteral("Lozinka nije ispravna."));
}

void TestFrmNoDB::passwordFieldOnlyWithoutAUsablePassword_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("mode"); // -1: no file
    QTest::addColumn<QString>("reason"); // "": no field
    const QString unavailable = QStringLiteral("Fajl sa lozinkom nije dostupan.");
    QTest::newRow("usable") << QByteArray() << 0600 << QString();
    QTest::newRow("no file") << QByteArray() << -1 << unavailable;
    QTest::newRow("empty file") << QByteArray("\n") << 0600 << unavailable;
    QTest::newRow("readable by the group")
        << QByteArray() << 0640
        << QStringLiteral("Fajl sa lozinkom dostupan je i drugim korisnicima, pa se ne koristi. "
                          "Lozinka se može uneti ponovo i biće upisana u novi fajl, dostupan "
                          "samo vama.");
}

// The field comes only where no usable password can be had, saying why; with a usable one the
// dialog is as it always was, and the staff are never asked.
void TestFrmNoDB::passwordFieldOnlyWithoutAUsablePassword()
{
    QFETCH(QByteArray, content);
    QFETCH(int, mode);
    QFETCH(QString, reason);
    const QString path = passwordFilePath();
    if (mode < 0) {
        QVERIFY(QFile::remove(path));
    } else {
        if (!content.isEmpty())
            m_password->write(content);
        QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0);
    }
    TfrmNoDB dialog(*m_database);
    const DialogControls form(dialog);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(form.ebPassword->isVisible(), !reason.isEmpty());
    QCOMPARE(form.lblPassword->isVisible(), !reason.isEmpty());
    QCOMPARE(dialog.height(), reason.isEmpty() ? 248 : 248 + 56);
    if (reason.isEmpty())
        return;
    QCOMPARE(form.lblPassword->text(), QStringLiteral("Lozinka:"));
    QCOMPARE(form.lblPasswordReason->text(), reason);
    QCOMPARE(form.ebPassword->echoMode(), QLineEdit::Password);
    // Below the server name, above the database; the buttons and the bottom bar move down.
    QVERIFY(form.ebPassword->y() > form.ebServerName->geometry().bottom());
    QVERIFY(form.cbBaza->y() > form.lblPasswordReason->geometry().bottom());
    QCOMPARE(form.Shader2->geometry().bottom(), dialog.height() - 1);
    QVERIFY(form.btnOk->geometry().bottom() < form.AdvPanel1->height());
}

void TestFrmNoDB::typedPassword_data()
{
    // What the staff do, in order: type the server's own password ("type right") or another
    // ("type wrong") into the field, empty it, test the server ("local"), or, as an
    // administrator would meanwhile, install the password file with the right password.
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<bool>("lastTestPasses");
    // The password file holds the right password in the end; otherwise there is none.
    QTest::addColumn<bool>("stored");

    QTest::newRow("wrong then corrected")
        << QStringList { "type wrong", "test", "type right", "test" } << true << true;
    // Nothing typed earlier lingers: an empty field means the installation's password, which
    // there is none of.
    QTest::newRow("typed then emptied")
        << QStringList { "type right", "test", "empty", "test" } << false << false;
    QTest::newRow("wrong, then emptied with the file installed meanwhile")
        << QStringList { "type wrong", "test", "install file", "empty", "test" } << true << true;
    // "U redu" stores the password of the last test that passed, not what the field holds.
    QTest::newRow("another typed after the test")
        << QStringList { "type right", "test", "type wrong" } << true << true;
    QTest::newRow("right, wrong, then right again")
        << QStringList { "type right", "test", "type wrong", "test", "type right", "test" } << true
        << true;
}

// Set up with the mouse and keyboard alone, without a password file: the field means what it
// shows. The tests use what it holds, or the installation's password when it is empty; "U redu"
// stores the password the last passing test used, whole and for its owner only, so that the
// board runs on it, and nothing before the staff confirm. The password shows nowhere.
void TestFrmNoDB::typedPassword()
{
    QFETCH(QStringList, actions);
    QFETCH(bool, lastTestPasses);
    QFETCH(bool, stored);

    QFile serverPassword(m_server->passwordFile());
    QVERIFY(serverPassword.open(QIODevice::ReadOnly));
    const QString rightPassword = QString::fromLatin1(serverPassword.readLine().trimmed());
    const QString wrongPassword = QStringLiteral("Wr0ngButSecret77");
    const QString path = passwordFilePath();
    QVERIFY(QFile::remove(path));
    m_dialog = std::make_unique<TfrmNoDB>(*m_database);
    const DialogControls form(*m_dialog);
    showDialog();
    QVERIFY(form.ebPassword->isVisible());

    bool passed = false;
    for (const QString &action : actions) {
        if (action == QLatin1String("type right")) {
            form.ebPassword->setText(rightPassword);
        } else if (action == QLatin1String("type wrong")) {
            form.ebPassword->setText(wrongPassword);
        } else if (action == QLatin1String("empty")) {
            form.ebPassword->clear();
        } else if (action == QLatin1String("install file")) {
            m_password->use(*m_server);
        } else {
            QVERIFY(testServer(QStringLiteral("local")));
            passed = iconOf(form.imgServerOK) == QStringLiteral("IC_OK");
        }
    }
    QCOMPARE(passed, lastTestPasses);
    if (passed) {
        choose(QStringLiteral("Glavna"));
        QVERIFY(testDatabase());
        QCOMPARE(iconOf(form.imgBazaOK), QStringLiteral("IC_OK"));
        if (!actions.contains(QStringLiteral("install file")))
            QVERIFY(!QFile::exists(path)); // nothing is stored before the staff confirm
        form.btnOk->click();
        QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    } else {
        QCOMPARE(m_boxes->seen().last().text,
                 serverFailure + QStringLiteral("Fajl sa lozinkom nije dostupan."));
        QVERIFY(!form.btnOk->isEnabled());
    }

    if (!stored) {
        QVERIFY(!QFile::exists(path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()).trimmed(), rightPassword);
        QCOMPARE(file.permissions() & ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(installationPassword(), rightPassword);
    }
    for (const ModalWatcher::Seen &box : m_boxes->seen())
        QVERIFY(!box.text.contains(rightPassword) && !box.text.contains(wrongPassword));
}

// A password the file cannot take is not confirmed: the dialog says so and stays, and the old
// file stays as it was.
void TestFrmNoDB::unstorablePasswordKeepsTheDialogOpen()
{
    QFile serverPassword(m_server->passwordFile());
    QVERIFY(serverPassword.open(QIODevice::ReadOnly));
    const QString rightPassword = QString::fromLatin1(serverPassword.readLine().trimmed());
    const QString path = passwordFilePath();
    m_password->write("stale\n");
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
    m_dialog = std::make_unique<TfrmNoDB>(*m_database);
    const DialogControls form(*m_dialog);
    showDialog();
    form.ebPassword->setText(rightPassword);
    QVERIFY(testServer(QStringLiteral("local")));
    choose(QStringLiteral("Glavna"));
    QVERIFY(testDatabase());
    QVERIFY(form.btnOk->isEnabled());
    // Where the file should go there is a folder now: the new file cannot be put in its place.
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir().mkpath(path));
    m_boxes->clear();

    form.btnOk->click();
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(m_dialog->result(), int(QDialog::Rejected)); // not accepted
    QCOMPARE(m_boxes->seen().size(), 1);
    QVERIFY2(m_boxes->seen().first().text.startsWith(QStringLiteral("Lozinka nije sačuvana.")),
             qPrintable(m_boxes->seen().first().text));
    QVERIFY(!m_boxes->seen().first().text.contains(rightPassword));
    QVERIFY(QFileInfo(path).isDir());
    QVERIFY(QDir(path).removeRecursively());
}

void TestFrmNoDB::listFollowsTheQuery()
{
    const DialogControls form(*m_dialog);
    showDialog();
    QVERIFY(testServer(QStringLiteral("local")));
    QCOMPARE(ask([](BoardDatabase &db) { return db.connections().qryConfigData.statement(); }),
             QStringList { QStringLiteral("SELECT IME, STAZA FROM ALIAS ORDER BY IME") });
    // Loaded: the first database is the current row, while the box shows no value.
    QCOMPARE(itemsOf(form.cbBaza), listedNames);
    QCOMPARE(form.cbBaza->currentText(), QString());
    QCOMPARE(listRow(), listedNames.first());

    for (const QString &name :
         { QStringLiteral("O'Neil"), QStringLiteral("Čačak"), QStringLiteral("Bez servera") }) {
        choose(name);
        QCOMPARE(listRow(), name);
        QVERIFY(!form.btnOk->isEnabled());
    }
    QVERIFY(m_boxes->seen().isEmpty());
}

// A dialog opened on connections that an earlier one left open lists what the query holds and
// leaves its current row alone.
void TestFrmNoDB::listOfAnEarlierDialog()
{
    QVERIFY(testServer(QStringLiteral("local")));
    choose(QStringLiteral("Glavna"));
    m_dialog.reset();

    TfrmNoDB next(*m_database);
    const DialogControls nextForm(next);
    QVERIFY(QTest::qWaitFor([&nextForm] { return nextForm.cbBaza->count() > 0; }, answerWaitMs));
    QCOMPARE(itemsOf(nextForm.cbBaza), listedNames);
    QCOMPARE(nextForm.cbBaza->currentIndex(), -1);
    QCOMPARE(listRow(), QStringLiteral("Glavna"));
    QVERIFY(nextForm.ebServerName->text().isEmpty());
    QCOMPARE(iconOf(nextForm.imgServerOK), QStringLiteral("none"));
}

// The list an earlier dialog left comes while the database thread is busy, after the staff have
// already started a server test. That test closes the list: the earlier one must not show up
// again, also when the test fails and brings no list of its own.
void TestFrmNoDB::earlierListGivesWayToAServerTest()
{
    const DialogControls form(*m_dialog);
    QVERIFY(testServer(QStringLiteral("local")));
    QCOMPARE(itemsOf(form.cbBaza), listedNames);
    m_dialog.reset();

    ThreadGate busy(*m_database);
    TfrmNoDB next(*m_database);
    const DialogControls nextForm(next);
    nextForm.ebServerName->setText(QStringLiteral("localhost/1"));
    nextForm.btnCheckServer->click();
    busy.open();
    QVERIFY(answered(next));
    QCOMPARE(m_boxes->seen().size(), 1);
    QVERIFY(m_boxes->seen().first().text.startsWith(serverFailure));
    QCOMPARE(iconOf(nextForm.imgServerOK), QStringLiteral("IC_ERROR"));
    QVERIFY(!ask([](BoardDatabase &db) { return db.connections().qryConfigData.isOpen(); }));
    QCOMPARE(nextForm.cbBaza->count(), 0);
}

void TestFrmNoDB::databaseTest_data()
{
    QTest::addColumn<QString>("server"); // as typed
    QTest::addColumn<QString>("name");
    // %1 stands for the site name of the configuration server.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("inMessage");
    // "found", "failed", or "either" when it depends on where the site name leads.
    QTest::addColumn<QString>("outcome");

    QTest::newRow("path with a server")
        << QStringLiteral("local") << QStringLiteral("Glavna")
        << QStringLiteral("localhost:tvx_firma") << QString() << QStringLiteral("found");
    QTest::newRow("Windows-1250 name")
        << QStringLiteral("local") << QStringLiteral("Čačak")
        << QStringLiteral("localhost:tvx_firma") << QString() << QStringLiteral("found");
    QTest::newRow("drive letter, no server")
        << QStringLiteral("local") << QStringLiteral("Disk C")
        << QStringLiteral("C:\\Tavix\\firma.fdb") << QStringLiteral("'Disk C'")
        << QStringLiteral("failed");
    QTest::newRow("no such database") << QStringLiteral("local") << QStringLiteral("Arhiva")
                                      << QStringLiteral("localhost:tvx_arhiva")
                                      << QStringLiteral("'Arhiva'") << QStringLiteral("failed");
    QTest::newRow("quote in the name") << QStringLiteral("local") << QStringLiteral("O'Neil")
                                       << QStringLiteral("localhost:tvx_oneil")
                                       << QStringLiteral("'O''Neil'") << QStringLiteral("failed");
    QTest::newRow("path without a server")
        << QStringLiteral("local") << QStringLiteral("Bez servera")
        << QStringLiteral("%1:tvx_firma") << QStringLiteral("'Bez servera'")
        << QStringLiteral("either");
    // The port typed with the server is the way to the listed database too. The client's own
    // port leads to this server as well, so only the path tells whether the port was kept.
    QTest::newRow("path without a server, the server typed with its port")
        << localServer() << QStringLiteral("Bez servera")
        << QStringLiteral("%1/") + QString::number(m_server->port()) + QStringLiteral(":tvx_firma")
        << QStringLiteral("'Bez servera'") << QStringLiteral("either");
}

void TestFrmNoDB::databaseTest()
{
    QFETCH(QString, server);
    QFETCH(QString, name);
    QFETCH(QString, path);
    QFETCH(QString, inMessage);
    QFETCH(QString, outcome);

    const DialogControls form(*m_dialog);

    showDialog();
    QVERIFY(testServer(server));
    choose(name);
    if (path.contains(QStringLiteral("%1"))) {
        path = path.arg(ask([](BoardDatabase &db) {
            try {
                return db.connections().DBConfig.siteName();
            } catch (const FbError &error) {
                return QStringLiteral("no site name: ") + error.message();
            }
        }));
    }
    QVERIFY(testDatabase());
    const DatabaseState state = connectionsOf(*m_database);
    QCOMPARE(state.firmaPath, path);
    QCOMPARE(QApplication::overrideCursor(), nullptr);

    const bool found = outcome == QStringLiteral("either")
        ? ask([path](BoardDatabase &) { return openFailure(path, 1); }).isEmpty()
        : outcome == QStringLiteral("found");
    if (found) {
        QVERIFY(m_boxes->seen().isEmpty());
        QCOMPARE(iconOf(form.imgBazaOK), QStringLiteral("IC_OK"));
        QVERIFY(form.btnOk->isEnabled());
        QCOMPARE(m_dialog->testedPath(), path);
        QVERIFY(state.firmaOpen);
        QVERIFY(ask([](BoardDatabase &db) { return db.connections().TRFirma.isActive(); }));
        return;
    }
    QCOMPARE(m_boxes->seen().size(), 1);
    const ModalWatcher::Seen box = m_boxes->seen().first();
    QCOMPARE(box.title, QStringLiteral("Error"));
    QCOMPARE(box.icon, int(QMessageBox::Critical));
    QCOMPARE(box.buttons, QStringList { QStringLiteral("OK") });
    QCOMPARE(box.text,
             QStringLiteral("Greška u pristupu bazi ") + inMessage
                 + QStringLiteral("\r\nPutanja do baze nije ispravna."));
    QCOMPARE(m_waitCursorAtBox, QList<bool> { false });
    QCOMPARE(iconOf(form.imgBazaOK), QStringLiteral("IC_ERROR"));
    QVERIFY(!form.btnOk->isEnabled());
    QVERIFY(!state.firmaOpen);
    // The server side is untouched.
    QCOMPARE(iconOf(form.imgServerOK), QStringLiteral("IC_OK"));
    QVERIFY(state.configOpen);
}

// Nothing chosen since the list was loaded: the first database is tested, and the message names
// the empty box.
void TestFrmNoDB::databaseTestWithoutChoiceUsesTheFirstRow()
{
    showDialog();
    QVERIFY(testServer(QStringLiteral("local")));
    QVERIFY(testDatabase());
    QCOMPARE(connectionsOf(*m_database).firmaPath, QStringLiteral("localhost:tvx_arhiva"));
    QCOMPARE(m_boxes->seen().size(), 1);
    QCOMPARE(m_boxes->seen().first().text,
             QStringLiteral("Greška u pristupu bazi ''\r\nPutanja do baze nije ispravna."));
}

// Another database chosen while a test waits for the server takes effect after the test; the
// error box of the test names the database that was tested, not the one chosen meanwhile.
void TestFrmNoDB::databaseFailureNamesTheDatabaseTested()
{
    const DialogControls form(*m_dialog);
    showDialog();
    QVERIFY(testServer(QStringLiteral("local")));
    choose(QStringLiteral("Arhiva"));
    ThreadGate busy(*m_database);
    form.btnCheckDB->click();
    choose(QStringLiteral("O'Neil"));
    busy.open();
    QVERIFY(answered(*m_dialog));

    QCOMPARE(m_boxes->seen().size(), 1);
    QCOMPARE(m_boxes->seen().first().text,
             QStringLiteral("Greška u pristupu bazi 'Arhiva'\r\nPutanja do baze nije ispravna."));
    QCOMPARE(connectionsOf(*m_database).firmaPath, QStringLiteral("localhost:tvx_arhiva"));
    QCOMPARE(iconOf(form.imgBazaOK), QStringLiteral("IC_ERROR"));
    QCOMPARE(listRow(), QStringLiteral("O'Neil"));
}

void TestFrmNoDB::choiceAfterSuccessKeepsTheTestedPath()
{
    const DialogControls form(*m_dialog);
    showDialog();
    QVERIFY(testServer(QStringLiteral("local")));
    choose(QStringLiteral("Glavna"));
    QVERIFY(testDatabase());
    QVERIFY(form.btnOk->isEnabled());

    choose(QStringLiteral("O'Neil"));
    QVERIFY(form.btnOk->isEnabled());
    QCOMPARE(iconOf(form.imgBazaOK), QStringLiteral("IC_OK"));
    const DatabaseState state = connectionsOf(*m_database);
    QCOMPARE(state.firmaPath, QStringLiteral("localhost:tvx_firma"));
    QVERIFY(state.firmaOpen);
    QCOMPARE(m_dialog->testedPath(), QStringLiteral("localhost:tvx_firma"));
}

void TestFrmNoDB::serverTestEndsDatabaseFound()
{
    const DialogControls form(*m_dialog);
    showDialog();
    QVERIFY(testServer(QStringLiteral("local")));
    choose(QStringLiteral("Čačak"));
    QVERIFY(testDatabase());
    QVERIFY(form.btnOk->isEnabled());
    const QString attachment = attachmentOf(QStringLiteral("DBConfig"));

    QVERIFY(testServer(QStringLiteral("local")));
    QVERIFY(!form.btnOk->isEnabled());
    QCOMPARE(iconOf(form.imgBazaOK), QStringLiteral("none"));
    QCOMPARE(form.cbBaza->currentIndex(), -1);
    QCOMPARE(form.cbBaza->currentText(), QString());
    QCOMPARE(iconOf(form.imgServerOK), QStringLiteral("IC_OK"));
    // The configuration connection was closed and opened again; the list is loaded anew.
    QVERIFY(attachmentOf(QStringLiteral("DBConfig")) != attachment);
    QCOMPARE(itemsOf(form.cbBaza), listedNames);
    QCOMPARE(listRow(), listedNames.first());
    // The business connection stays open on the tested path.
    QVERIFY(connectionsOf(*m_database).firmaOpen);
    QVERIFY(m_boxes->seen().isEmpty());
}

// A server whose configuration database has no list: the server counts as found, the list stays
// empty, and the database test then fails outside its guarded block: the error reaches the
// general handler of the event loop, which shows its text.
void TestFrmNoDB::unreadableList()
{
    const DialogControls form(*m_dialog);
    QTemporaryDir folder;
    FbTestServer other = FbTestServer::create(folder.path() + QStringLiteral("/server"));
    const QString schema = folder.path() + QStringLiteral("/nolist.sql");
    writeFile(schema,
              "create table ZAPOSLENI (ZAPID integer not null primary key, NAZIV "
              "varchar(80));\n");
    other.createDatabase(QStringLiteral("CONFIGTLN"), 3, { schema });
    const QString otherServer = QStringLiteral("localhost/%1").arg(other.port());

    showDialog();
    QVERIFY(testServer(QStringLiteral("local")));
    choose(QStringLiteral("Glavna"));
    QVERIFY(testDatabase());
    QVERIFY(form.btnOk->isEnabled());

    m_password->use(other);
    QVERIFY(testServer(otherServer));
    QCOMPARE(m_boxes->seen().size(), 1);
    const QString text = m_boxes->seen().first().text;
    QVERIFY2(text.startsWith(listFailure), qPrintable(text));
    // The client's own message for the list statement on that server.
    const QString message = ask([otherServer](BoardDatabase &) {
        try {
            FbConnection connection(3);
            connection.setPath(otherServer + QStringLiteral(":CONFIGTLN"));
            connection.open();
            FbTransaction transaction(connection);
            transaction.start();
            FbQuery query(connection, transaction);
            query.setStatement({ QStringLiteral("SELECT IME, STAZA FROM ALIAS ORDER BY IME") });
            query.open();
            return QString();
        } catch (const FbError &error) {
            return error.message();
        }
    });
    QVERIFY(message.contains(QStringLiteral("ALIAS")));
    QCOMPARE(text, listFailure + message);

    QCOMPARE(iconOf(form.imgServerOK), QStringLiteral("IC_OK"));
    QVERIFY(form.Label3->isEnabled());
    QVERIFY(form.cbBaza->isEnabled());
    QVERIFY(form.btnCheckDB->isEnabled());
    QCOMPARE(form.cbBaza->count(), 0);
    QVERIFY(!ask([](BoardDatabase &db) { return db.connections().qryConfigData.isOpen(); }));

    // The business connection of the earlier test is still open until the database test runs.
    QVERIFY(connectionsOf(*m_database).firmaOpen);
    // What reading the listed path gives while the list query is closed.
    const QString readError = ask([](BoardDatabase &db) {
        try {
            db.connections().qryConfigData.fieldAsText(QStringLiteral("STAZA"));
            return QString();
        } catch (const FbError &error) {
            return error.message();
        }
    });
    QVERIFY(!readError.isEmpty());
    QVERIFY(testDatabase());
    QCOMPARE(m_boxes->seen().size(), 2);
    const ModalWatcher::Seen handled = m_boxes->seen().at(1);
    QCOMPARE(handled.title, QStringLiteral("Error"));
    QCOMPARE(handled.icon, int(QMessageBox::Critical));
    QCOMPARE(handled.text, readError);
    QVERIFY(!connectionsOf(*m_database).firmaOpen);
    QVERIFY(!form.btnOk->isEnabled());
    QCOMPARE(iconOf(form.imgBazaOK), QStringLiteral("none"));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

// A server whose list of databases is empty: the server counts as found, and the database test
// has nothing to open, which it reports as a database it cannot reach.
void TestFrmNoDB::emptyList()
{
    const DialogControls form(*m_dialog);
    QTemporaryDir folder;
    FbTestServer other = FbTestServer::create(folder.path() + QStringLiteral("/server"));
    other.createDatabase(QStringLiteral("CONFIGTLN"), 3,
                         { schemaFile(QStringLiteral("config.sql")) });

    showDialog();
    QVERIFY(testServer(QStringLiteral("local")));
    choose(QStringLiteral("Glavna"));
    QVERIFY(testDatabase());
    QVERIFY(form.btnOk->isEnabled());

    m_password->use(other);
    QVERIFY(testServer(QStringLiteral("localhost/%1").arg(other.port())));
    QVERIFY(m_boxes->seen().isEmpty());
    QCOMPARE(iconOf(form.imgServerOK), QStringLiteral("IC_OK"));
    QCOMPARE(form.cbBaza->count(), 0);
    QVERIFY(form.btnCheckDB->isEnabled());
    QVERIFY(ask([](BoardDatabase &db) { return db.connections().qryConfigData.isOpen(); }));

    QVERIFY(testDatabase());
    QCOMPARE(m_boxes->seen().size(), 1);
    const ModalWatcher::Seen box = m_boxes->seen().first();
    QCOMPARE(box.title, QStringLiteral("Error"));
    QCOMPARE(box.icon, int(QMessageBox::Critical));
    QCOMPARE(box.buttons, QStringList { QStringLiteral("OK") });
    QCOMPARE(box.text,
             QStringLiteral("Greška u pristupu bazi ''\r\nPutanja do baze nije ispravna."));
    QCOMPARE(iconOf(form.imgBazaOK), QStringLiteral("IC_ERROR"));
    QVERIFY(!form.btnOk->isEnabled());
    QVERIFY(!connectionsOf(*m_database).firmaOpen);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void TestFrmNoDB::closing_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");

    QTest::newRow("U redu") << QStringLiteral("btnOk") << int(QDialog::Accepted);
    QTest::newRow("Odustajem") << QStringLiteral("btnCancel") << int(QDialog::Rejected);
    QTest::newRow("close button") << QStringLiteral("btnClose") << int(QDialog::Rejected);
    QTest::newRow("close request") << QString() << int(QDialog::Rejected);
}

void TestFrmNoDB::closing()
{
    QFETCH(QString, how);
    QFETCH(int, result);

    const DialogControls form(*m_dialog);

    showDialog();
    QVERIFY(testServer(QStringLiteral("local")));
    choose(QStringLiteral("Glavna"));
    QVERIFY(testDatabase());
    QVERIFY(form.btnOk->isEnabled());

    if (how.isEmpty()) {
        QVERIFY(m_dialog->close());
    } else {
        auto *button = namedChild<QAbstractButton>(m_dialog.get(), how);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    QVERIFY(!m_dialog->isVisible());
    QCOMPARE(m_dialog->result(), result);
    // The connections stay open on the tested paths, whichever way the dialog went.
    const DatabaseState state = connectionsOf(*m_database);
    QVERIFY(state.configOpen);
    QVERIFY(state.firmaOpen);
    QCOMPARE(state.firmaPath, QStringLiteral("localhost:tvx_firma"));
}

void TestFrmNoDB::askForDatabase_data()
{
    QTest::addColumn<QString>("dbPath");
    QTest::addColumn<QString>("prefilled");
    QTest::addColumn<bool>("confirm");

    QTest::newRow("no path") << QString() << QString() << false;
    QTest::newRow("blank path") << QStringLiteral(" \t ") << QString() << false;
    QTest::newRow("server and drive")
        << QStringLiteral("radionica:C:\\data\\firma.fdb") << QStringLiteral("radionica") << false;
    QTest::newRow("server and alias")
        << QStringLiteral("radionica:firma") << QStringLiteral("radionica") << false;
    QTest::newRow("local drive") << QStringLiteral("C:\\data\\firma.fdb")
                                 << QStringLiteral("localhost") << false;
    QTest::newRow("confirmed") << QStringLiteral("radionica:firma") << QStringLiteral("radionica")
                               << true;
}

// Runs the dialog modally: a second watcher drives it from within its loop, waiting there for
// the answers of its tests.
void TestFrmNoDB::askForDatabase()
{
    QFETCH(QString, dbPath);
    QFETCH(QString, prefilled);
    QFETCH(bool, confirm);

    m_dialog.reset();
    QWidget board;
    QString shownServer;
    bool confirmedTests = false;
    ModalWatcher driver;
    driver.setAnswer([&](QWidget *modal) {
        auto *dialog = qobject_cast<TfrmNoDB *>(modal);
        if (!dialog)
            return;
        const std::optional<DialogControls> form = controlsOfModal(*dialog);
        if (!form) {
            dialog->reject();
            return;
        }
        shownServer = form->ebServerName->text();
        if (confirm) {
            form->ebServerName->setText(QStringLiteral("local"));
            form->btnCheckServer->click();
            if (answered(*dialog)) {
                form->cbBaza->setCurrentIndex(form->cbBaza->findText(QStringLiteral("Glavna")));
                form->btnCheckDB->click();
                confirmedTests = answered(*dialog) && form->btnOk->isEnabled();
            }
        }
        // A dialog whose tests did not pass is cancelled, so that the case ends either way.
        (confirmedTests ? form->btnOk : form->btnCancel)->click();
    });

    QString path = dbPath;
    const bool answer = AskForDatabase(&board, *m_database, path);
    QCOMPARE(confirmedTests, confirm);
    QCOMPARE(shownServer, prefilled);
    QCOMPARE(answer, confirm);
    QCOMPARE(path, confirm ? QStringLiteral("localhost:tvx_firma") : dbPath);
    QVERIFY(board.findChildren<TfrmNoDB *>().isEmpty());
    const DatabaseState state = connectionsOf(*m_database);
    QCOMPARE(state.firmaOpen, confirm);
    QCOMPARE(state.configOpen, confirm);
    // No message box came up on the way.
    for (const ModalWatcher::Seen &seen : m_boxes->seen())
        QCOMPARE(seen.className, QStringLiteral("TfrmNoDB"));
}

// A test that waits for the server: the server was tested through the relay (so the
// configuration connection goes through it) and "Glavna" chosen; then the relay holds
// everything, and the server test waits in its attach, the database test in the configuration
// connection's live check, until the relay forwards again. The business database itself is
// reached directly, so it opens once the live check has passed.
void TestFrmNoDB::waitingTests_data()
{
    QTest::addColumn<QString>("button");
    // The connection the test opens, and its path then.
    QTest::addColumn<QString>("connection");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("image");

    QTest::newRow("server test") << QStringLiteral("btnCheckServer") << QStringLiteral("DBConfig")
                                 << relayServer() + QStringLiteral(":CONFIGTLN")
                                 << QStringLiteral("imgServerOK");
    QTest::newRow("database test")
        << QStringLiteral("btnCheckDB") << QStringLiteral("DBFirma")
        << QStringLiteral("localhost:tvx_firma") << QStringLiteral("imgBazaOK");
}

// Tests the server through the relay and chooses "Glavna".
void TestFrmNoDB::prepareWaitingTest(TfrmNoDB &dialog)
{
    const DialogControls form(dialog);
    form.ebServerName->setText(relayServer());
    form.btnCheckServer->click();
    QVERIFY(answered(dialog));
    QCOMPARE(iconOf(form.imgServerOK), QStringLiteral("IC_OK"));
    const int glavna = form.cbBaza->findText(QStringLiteral("Glavna"));
    QVERIFY(glavna >= 0);
    form.cbBaza->setCurrentIndex(glavna);
}

// While the test started by the button waits for the server, the dialog goes on: the event loop
// turns (a timer keeps firing), the dialog repaints, and the button stays disabled under the
// hourglass.
void TestFrmNoDB::goesOnWhileWaiting(TfrmNoDB &dialog, QToolButton *started)
{
    QVERIFY(dialog.isTesting());
    QVERIFY(!started->isEnabled());
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

    int ticks = 0;
    QTimer timer;
    timer.setInterval(100);
    connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start();
    PaintCounter paints(&dialog);
    dialog.update();
    // Well inside the time the held server keeps the test waiting (the call limits, 5 s).
    QVERIFY(QTest::qWaitFor([&] { return ticks >= 3 && paints.count() > 0; }, 3000));
    QVERIFY(dialog.isTesting());
    QVERIFY(!started->isEnabled());
}

void TestFrmNoDB::cancelWhileATestWaits_data()
{
    waitingTests_data();
}

// "Odustajem" while a test waits for the server closes the dialog at once. The answer comes
// later, for a dialog that is gone: it is dropped without touching it (the sanitizer pass would
// see a use after free), while the test itself ran to its end on the database thread.
void TestFrmNoDB::cancelWhileATestWaits()
{
    QFETCH(QString, button);
    QFETCH(QString, connection);
    QFETCH(QString, path);

    m_dialog.reset();
    QWidget board;
    QString before;
    bool cancelledWhileWaiting = false;
    QElapsedTimer sinceCancel;
    ModalWatcher driver;
    driver.setAnswer([&](QWidget *modal) {
        auto *dialog = qobject_cast<TfrmNoDB *>(modal);
        if (!dialog)
            return;
        const std::optional<DialogControls> form = controlsOfModal(*dialog);
        if (!form) {
            dialog->reject();
            return;
        }
        prepareWaitingTest(*dialog);
        if (!QTest::currentTestFailed()) {
            auto *started = namedChild<QToolButton>(dialog, button);
            before = attachmentOf(connection);
            m_relay->setForwarding(false);
            started->click();
            goesOnWhileWaiting(*dialog, started);
            cancelledWhileWaiting = dialog->isTesting();
        }
        sinceCancel.start();
        form->btnCancel->click();
    });

    QString DBPath = QStringLiteral("radionica:firma");
    const bool confirmed = AskForDatabase(&board, *m_database, DBPath);
    const qint64 closing = sinceCancel.elapsed();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(cancelledWhileWaiting);
    QVERIFY(!confirmed);
    // At once: the test would have kept it open for seconds more.
    QVERIFY2(closing < 2000, qPrintable(QString::number(closing)));
    QCOMPARE(DBPath, QStringLiteral("radionica:firma"));
    QVERIFY(board.findChildren<TfrmNoDB *>().isEmpty());
    QCOMPARE(QApplication::overrideCursor(), nullptr);

    m_relay->setForwarding(true);
    // Answered after the late answer, which the event loop has met on the way.
    const DatabaseState state = connectionsOf(*m_database);
    const bool open = connection == QStringLiteral("DBConfig") ? state.configOpen : state.firmaOpen;
    QVERIFY(open);
    QCOMPARE(connection == QStringLiteral("DBConfig") ? state.configPath : state.firmaPath, path);
    const QString after = attachmentOf(connection);
    QVERIFY2(!after.startsWith(QStringLiteral("no attachment")), qPrintable(after));
    QVERIFY(after != before);
    // No message box came up on the way.
    for (const ModalWatcher::Seen &seen : m_boxes->seen())
        QCOMPARE(seen.className, QStringLiteral("TfrmNoDB"));
}

void TestFrmNoDB::secondClickWhileATestWaits_data()
{
    waitingTests_data();
}

// Neither a click on the disabled button nor its handler sends a second test while one waits.
void TestFrmNoDB::secondClickWhileATestWaits()
{
    QFETCH(QString, button);
    QFETCH(QString, connection);
    QFETCH(QString, image);

    showDialog();
    prepareWaitingTest(*m_dialog);
    if (QTest::currentTestFailed())
        return;
    auto *started = namedChild<QToolButton>(m_dialog.get(), button);
    m_relay->setForwarding(false);
    started->click();
    QVERIFY(m_dialog->isTesting());
    // The connection as the test leaves it, asked for in turn right after the test: a second
    // test would come after this.
    QString afterTest;
    QObject asking;
    m_database->runThenCallback(
        &asking,
        [connection](BoardDatabase &db) { return attachmentId(connectionNamed(db, connection)); },
        [&afterTest](const QString &id) { afterTest = id; });

    QVERIFY(!started->isEnabled());
    QTest::mouseClick(started, Qt::LeftButton, {}, started->rect().center());
    if (button == QStringLiteral("btnCheckServer"))
        m_dialog->btnCheckServerClick();
    else
        m_dialog->btnCheckDBClick();
    QVERIFY(m_dialog->isTesting());

    m_relay->setForwarding(true);
    QVERIFY(answered(*m_dialog));
    QCOMPARE(iconOf(namedChild<QLabel>(m_dialog.get(), image)), QStringLiteral("IC_OK"));
    QVERIFY(started->isEnabled());
    // Asked after anything the clicks could have sent.
    const QString atTheEnd = attachmentOf(connection);
    QVERIFY2(!afterTest.startsWith(QStringLiteral("no attachment")), qPrintable(afterTest));
    QCOMPARE(atTheEnd, afterTest);
    QVERIFY(m_boxes->seen().isEmpty());
}

int main(int argc, char *argv[])
{
    // The program's own application object: its general handler takes the errors that escape an
    // event handler, such as a database test whose listed path cannot be read.
    TavixApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestFrmNoDB test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_frmnodb.moc"
