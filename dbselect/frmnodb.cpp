#include "frmnodb.h"

#include "controls/dialogparts.h"
#include "controls/glassbutton.h"
#include "controls/messageboxes.h"
#include "controls/shader.h"
#include "controls/windowmover.h"
#include "db/databasethread.h"
#include "db/fberror.h"
#include "db/password.h"
#include "db/serverofpath.h"
#include "platform/colour.h"
#include "platform/texttrim.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTreeView>

namespace {

const QString ime = QStringLiteral("IME");
const QString staza = QStringLiteral("STAZA");

// The light violet of the two entry boxes.
constexpr Colour entryColour = 0x00FFE6E7;
// The two prompts ("Unesite ime servera:", "Izaberite bazu podataka:").
constexpr Colour promptColour = 0x00595959;

// The flat look of the two entry boxes: a one-pixel border around the light violet. Only the
// box itself, not the drop-down's list.
QString entryStyle(const QString &className)
{
    return QStringLiteral("%1 { border: 1px solid %2; background-color: %3; padding: 0px 1px; }")
        .arg(className, toQColor(clBtnShadow).name(), toQColor(entryColour).name());
}

QLabel *createPicture(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *picture = new QLabel(parent);
    picture->setObjectName(name);
    picture->setGeometry(geometry);
    return picture;
}

// A flat button with the green test arrow, drawn grey while disabled. Like the caption's close
// button it takes no keyboard focus: the tab order holds only the boxes and the two buttons.
QToolButton *createTestButton(QWidget *parent, const QString &name, const QRect &geometry,
                              const QString &toolTip)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(QIcon(QStringLiteral(":/arrow_green.png")));
    button->setIconSize(QSize(16, 16));
    button->setToolTip(toolTip);
    return button;
}

// A name in single quotes, a quote inside it doubled: O'Neil gives 'O''Neil'.
QString quoted(QString text)
{
    const QChar quote = QLatin1Char('\'');
    return quote + text.replace(quote, QStringLiteral("''")) + quote;
}

} // namespace

TfrmNoDB::TfrmNoDB(DatabaseThread &database, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_database(database)
{
    createControls();
    installMovers();
    // The list an earlier run of the dialog left open. On a busy database thread it may come
    // after the staff have started a server test, which closes that list: the test's own answer
    // comes next and shows what is there then.
    m_database.runThenCallback(
        this, [](BoardDatabase &db) { return db.aliasList(); },
        [this](const std::optional<QList<DatabaseAlias>> &aliases) {
            if (aliases && !m_testing)
                showDatabaseList(*aliases);
        });

    connect(btnCheckServer, &QToolButton::clicked, this, &TfrmNoDB::btnCheckServerClick);
    connect(btnCheckDB, &QToolButton::clicked, this, &TfrmNoDB::btnCheckDBClick);
    connect(cbBaza, &QComboBox::currentIndexChanged, this,
            &TfrmNoDB::cbBazaPropertiesEditValueChanged);
    connect(btnOk, &GlassButton::clicked, this, &TfrmNoDB::btnOkClick);
    connect(btnCancel, &GlassButton::clicked, this, &TfrmNoDB::btnCancelClick);
    connect(btnClose, &QToolButton::clicked, this, &TfrmNoDB::btnCancelClick);

    // Without a password the server tests cannot pass: the staff are asked for it at once.
    if (const PasswordAvailability password = passwordAvailability(); !password.usable)
        showPasswordField(password.reason);

    // Centred on the (primary) screen, not over the board.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

TfrmNoDB::~TfrmNoDB()
{
    setTesting(false);
}

void TfrmNoDB::createControls()
{
    setFixedSize(424, 248);
    QFont windowFont(QStringLiteral("MS Sans Serif"));
    windowFont.setPixelSize(11);
    setFont(windowFont);
    setAutoFillBackground(true);
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, toQColor(clBtnFace));
    setPalette(windowPalette);

    AdvPanel1 = new QFrame(this);
    AdvPanel1->setObjectName(QStringLiteral("AdvPanel1"));
    AdvPanel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    AdvPanel1->setLineWidth(1);
    AdvPanel1->setGeometry(0, 0, 424, 233);

    const DialogCaption caption
        = createDialogCaption(AdvPanel1, QRect(1, 1, 422, 21), QStringLiteral("Upozorenje"), 401);
    Shader1 = caption.Shader1;
    Label6 = caption.Label6;
    Label7 = caption.Label7;
    btnClose = caption.btnClose;

    // The body lies under the controls below: presses reach it only where none of them is.
    Shape1 = new QFrame(AdvPanel1);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Shape1->setLineWidth(1);
    Shape1->setGeometry(1, 22, 422, 210);
    Shape1->setAutoFillBackground(true);
    QPalette shapePalette = Shape1->palette();
    shapePalette.setColor(QPalette::Window, Qt::white);
    shapePalette.setColor(QPalette::WindowText, Qt::black);
    Shape1->setPalette(shapePalette);

    Image1 = createPicture(AdvPanel1, QStringLiteral("Image1"), QRect(25, 50, 32, 32));
    Image1->setPixmap(QPixmap(QStringLiteral(":/warning.png")));

    Label1 = createLabel(AdvPanel1, QStringLiteral("Label1"),
                         QStringLiteral("Putanja do aktivne baze nije postavljena ili je netačna! "
                                        "Potrebno je da unesete ime servera i izaberete "
                                        "odgovarajuću bazu podataka."),
                         QPoint(62, 50), trebuchet(11), clWindowText);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setFixedSize(339, 36);

    Label2
        = createLabel(AdvPanel1, QStringLiteral("Label2"), QStringLiteral("Unesite ime servera:"),
                      QPoint(51, 106), trebuchet(11, false, true), promptColour);

    ebServerName = new QLineEdit(AdvPanel1);
    ebServerName->setObjectName(QStringLiteral("ebServerName"));
    ebServerName->setFont(trebuchet(12));
    ebServerName->setStyleSheet(entryStyle(QStringLiteral("QLineEdit")));
    ebServerName->setGeometry(158, 101, 121, 21);

    btnCheckServer = createTestButton(AdvPanel1, QStringLiteral("btnCheckServer"),
                                      QRect(282, 102, 23, 22), QStringLiteral("Test servera"));
    imgServerOK = createPicture(AdvPanel1, QStringLiteral("imgServerOK"), QRect(315, 106, 16, 16));

    lblPassword = createLabel(AdvPanel1, QStringLiteral("lblPassword"), QStringLiteral("Lozinka:"),
                              QPoint(107, 139), trebuchet(11, false, true), promptColour);
    lblPassword->hide();
    ebPassword = new QLineEdit(AdvPanel1);
    ebPassword->setObjectName(QStringLiteral("ebPassword"));
    ebPassword->setFont(trebuchet(12));
    ebPassword->setStyleSheet(entryStyle(QStringLiteral("QLineEdit")));
    ebPassword->setEchoMode(QLineEdit::Password);
    ebPassword->setGeometry(158, 134, 121, 21);
    ebPassword->hide();
    lblPasswordReason = createLabel(AdvPanel1, QStringLiteral("lblPasswordReason"), QString(),
                                    QPoint(62, 160), trebuchet(11, false, true), promptColour);
    lblPasswordReason->setWordWrap(true);
    lblPasswordReason->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblPasswordReason->setGeometry(62, 158, 339, 28);
    lblPasswordReason->hide();

    Label3 = createLabel(AdvPanel1, QStringLiteral("Label3"),
                         QStringLiteral("Izaberite bazu podataka:"), QPoint(29, 139),
                         trebuchet(11, false, true), promptColour);
    Label3->setEnabled(false);

    // A drop-down of the list query's names under the one column "Baza"; not editable, so only
    // an entry of the list can be chosen.
    cbBaza = new QComboBox(AdvPanel1);
    cbBaza->setObjectName(QStringLiteral("cbBaza"));
    cbBaza->setFont(trebuchet(12));
    auto *names = new QStandardItemModel(0, 1, cbBaza);
    names->setHorizontalHeaderLabels({ QStringLiteral("Baza") });
    cbBaza->setModel(names);
    auto *list = new QTreeView(cbBaza);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setHeaderHidden(false);
    list->header()->setDefaultAlignment(Qt::AlignCenter);
    list->header()->setStretchLastSection(true);
    cbBaza->setView(list);
    cbBaza->setStyleSheet(entryStyle(QStringLiteral("QComboBox")));
    cbBaza->setGeometry(158, 134, 191, 21);

    btnCheckDB = createTestButton(AdvPanel1, QStringLiteral("btnCheckDB"), QRect(352, 136, 23, 22),
                                  QStringLiteral("Test baze podataka"));
    btnCheckDB->setEnabled(false);
    imgBazaOK = createPicture(AdvPanel1, QStringLiteral("imgBazaOK"), QRect(385, 139, 16, 16));

    // A sunken line along the bottom edge of its 3 pixels.
    Bevel1 = new QFrame(AdvPanel1);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    Bevel1->setLineWidth(1);
    Bevel1->setGeometry(12, 182, 400, 3);
    Bevel1->setFrameRect(QRect(0, 1, 400, 2));

    btnOk = createGlassButton(AdvPanel1, QStringLiteral("btnOk"), QStringLiteral("U redu"),
                              QRect(127, 192, 74, 29));
    btnOk->setEnabled(false);
    btnCancel = createGlassButton(AdvPanel1, QStringLiteral("btnCancel"),
                                  QStringLiteral("Odustajem"), QRect(223, 192, 74, 29));

    const DialogFooter footer = createDialogFooter(this, QRect(0, 233, 424, 15));
    Shader2 = footer.Shader2;
    Label8 = footer.Label8;

    setTabOrder(ebServerName, ebPassword);
    setTabOrder(ebPassword, cbBaza);
    setTabOrder(cbBaza, btnOk);
    setTabOrder(btnOk, btnCancel);
    ebServerName->setFocus();
}

// The caption bar and its two labels, the body with its picture, text and prompts, and the
// bottom bar drag the window; the bottom bar's label does not.
void TfrmNoDB::installMovers()
{
    for (QWidget *surface : { static_cast<QWidget *>(Shader1), static_cast<QWidget *>(Label6),
                              static_cast<QWidget *>(Label7), static_cast<QWidget *>(Shape1),
                              static_cast<QWidget *>(Image1), static_cast<QWidget *>(Label1),
                              static_cast<QWidget *>(Label2), static_cast<QWidget *>(Label3),
                              static_cast<QWidget *>(Shader2) })
        WindowMover::install(surface);
}

void TfrmNoDB::keyPressEvent(QKeyEvent *event)
{
    // No default and no cancel button: unlike a plain dialog, Escape does not reject and Enter
    // presses nothing.
    QWidget::keyPressEvent(event);
}

void TfrmNoDB::showDatabaseList(const QList<DatabaseAlias> &aliases)
{
    const QSignalBlocker noChoice(cbBaza);
    cbBaza->clear();
    for (const DatabaseAlias &alias : aliases)
        cbBaza->addItem(alias.IME);
    cbBaza->setCurrentIndex(-1);
}

void TfrmNoDB::setTesting(bool testing)
{
    if (testing == m_testing)
        return;
    m_testing = testing;
    if (testing)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
    btnCheckServer->setEnabled(!testing);
    btnCheckDB->setEnabled(!testing && m_databaseTestEnabled);
}

void TfrmNoDB::btnCheckServerClick()
{
    if (m_testing || trimBlanksAndControls(ebServerName->text()).isEmpty())
        return;
    // Closing the configuration connection closes the list with it.
    showDatabaseList({});
    imgBazaOK->clear();
    btnOk->setEnabled(false);
    setTesting(true);
    // A password typed in the field goes with the test; the installation's otherwise.
    std::optional<QString> password;
    if (!ebPassword->isHidden() && !ebPassword->text().isEmpty())
        password = ebPassword->text();
    m_typedPassword = password.value_or(QString());
    m_typedPasswordPassed = false;
    m_database.runThenCallback(
        this,
        [configPath = configPathOfServer(ebServerName->text()), password](BoardDatabase &db) {
            return db.testServer(configPath, password);
        },
        [this](const ServerTest &test) { serverTested(test); });
}

void TfrmNoDB::serverTested(const ServerTest &test)
{
    setTesting(false);
    if (test.error) {
        // Where the password is at fault, the staff read why in their words and can type it.
        showErrorBox(this, QStringLiteral("Greška u pristupu serveru!\r\n\r\n")
                         + test.passwordFault.value_or(*test.error));
        ShowCheckIcon(imgServerOK, QStringLiteral("IC_ERROR"));
        if (test.passwordFault) {
            showPasswordField(*test.passwordFault);
            ebPassword->setFocus();
            ebPassword->selectAll();
        }
        return;
    }
    m_typedPasswordPassed = !m_typedPassword.isEmpty();
    // Opened, but it did not answer: nothing changes and nothing is said.
    if (!test.live)
        return;
    ShowCheckIcon(imgServerOK, QStringLiteral("IC_OK"));
    if (test.listError)
        showErrorBox(this, QStringLiteral("Lista baza nije dostupna!\r\n\r\n") + *test.listError);
    showDatabaseList(test.aliases.value_or(QList<DatabaseAlias>()));
    Label3->setEnabled(true);
    cbBaza->setEnabled(true);
    m_databaseTestEnabled = true;
    btnCheckDB->setEnabled(true);
}

void TfrmNoDB::cbBazaPropertiesEditValueChanged()
{
    m_database.run([IME = cbBaza->currentText()](BoardDatabase &db) { db.locateAlias(IME); });
}

void TfrmNoDB::btnCheckDBClick()
{
    if (m_testing)
        return;
    // Whatever the test finds, "U redu" waits for it.
    const bool okWasEnabled = btnOk->isEnabled();
    btnOk->setEnabled(false);
    setTesting(true);
    // The database as the box names it now: another one may be chosen before the answer.
    m_database.runThenCallback(
        this, [](BoardDatabase &db) { return db.testDatabase(); },
        [this, okWasEnabled, name = cbBaza->currentText()](const DatabaseTest &test) {
            databaseTested(test, okWasEnabled, name);
        });
}

void TfrmNoDB::databaseTested(const DatabaseTest &test, bool okWasEnabled, const QString &name)
{
    setTesting(false);
    if (test.outcome == DatabaseTest::Outcome::ConfigurationNotLive) {
        // The configuration connection is gone, and the list with it; nothing was tested.
        showDatabaseList({});
        btnOk->setEnabled(okWasEnabled);
        return;
    }
    imgBazaOK->clear();
    switch (test.outcome) {
    case DatabaseTest::Outcome::ConfigurationNotLive:
    case DatabaseTest::Outcome::NotLive:
        return;
    case DatabaseTest::Outcome::PathUnknown:
        throw FbError(test.pathError);
    case DatabaseTest::Outcome::NothingToTest:
    case DatabaseTest::Outcome::Failed:
        // A server that lists no database has none to test: as for a database that cannot be
        // reached, the staff are told so beside the database box.
        reportDatabaseFailure(name);
        return;
    case DatabaseTest::Outcome::Passed:
        m_testedPath = test.path;
        ShowCheckIcon(imgBazaOK, QStringLiteral("IC_OK"));
        btnOk->setEnabled(true);
        return;
    }
}

void TfrmNoDB::reportDatabaseFailure(const QString &name)
{
    showErrorBox(this,
                 QStringLiteral("Greška u pristupu bazi ") + quoted(name)
                     + QStringLiteral("\r\nPutanja do baze nije ispravna."));
    ShowCheckIcon(imgBazaOK, QStringLiteral("IC_ERROR"));
}

void TfrmNoDB::btnOkClick()
{
    if (m_typedPasswordPassed) {
        try {
            writePasswordFile(passwordFilePath(), m_typedPassword);
        } catch (const FbError &error) {
            showErrorBox(this, QStringLiteral("Lozinka nije sačuvana.\r\n\r\n") + error.message());
            return;
        }
    }
    accept();
}

void TfrmNoDB::showPasswordField(const QString &reason)
{
    lblPasswordReason->setText(reason);
    if (!ebPassword->isHidden())
        return;
    // The field and its reason take a band under the server name: what lies below moves down.
    constexpr int band = 56;
    for (QWidget *below : { static_cast<QWidget *>(Label3), static_cast<QWidget *>(cbBaza),
                            static_cast<QWidget *>(btnCheckDB), static_cast<QWidget *>(imgBazaOK),
                            static_cast<QWidget *>(Bevel1), static_cast<QWidget *>(btnOk),
                            static_cast<QWidget *>(btnCancel) })
        below->move(below->x(), below->y() + band);
    setFixedSize(width(), height() + band);
    AdvPanel1->resize(AdvPanel1->width(), AdvPanel1->height() + band);
    Shape1->resize(Shape1->width(), Shape1->height() + band);
    Shader2->move(Shader2->x(), Shader2->y() + band);
    for (QWidget *shown : { static_cast<QWidget *>(lblPassword), static_cast<QWidget *>(ebPassword),
                            static_cast<QWidget *>(lblPasswordReason) })
        shown->show();
}

void TfrmNoDB::btnCancelClick()
{
    reject();
}

void TfrmNoDB::ShowCheckIcon(QLabel *image, const QString &name)
{
    const QString trimmed = trimBlanksAndControls(name);
    if (!image || trimmed.isEmpty())
        return;
    // The built-in pictures are named like their resources: "IC_OK" is :/ic_ok.png.
    const QPixmap picture(QStringLiteral(":/") + trimmed.toLower() + QStringLiteral(".png"));
    if (!picture.isNull())
        image->setPixmap(picture);
}
