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
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTreeView>

namespace {

// The two prompts ("Unesite ime servera:", "Izaberite bazu podataka:").
constexpr Colour promptColour = 0x00595959;

// The flat look of the two entry boxes: a one-pixel border around the light violet. Only the
// box itself, not the drop-down's list.
QString entryStyle(const QString &className)
{
    return QStringLiteral("%1 { border: 1px solid %2; background-color: %3; padding: 0px 1px; }")
        .arg(className, toQColor(clBtnShadow).name(), toQColor(editorBackground).name());
}

// The answer of a server test that never came: the server counts as one that cannot be reached.
ServerTest unansweredServerTest()
{
    ServerTest test;
    test.error = QStringLiteral("The database server did not answer in time.");
    return test;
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

struct TfrmNoDB::Controls
{
    QFrame *AdvPanel1 = nullptr; // raised panel above the bottom bar, holding the rest
    TShader *Shader1 = nullptr; // caption bar
    QLabel *Label6 = nullptr; // "Upozorenje"
    QLabel *Label7 = nullptr; // "Tavix™"
    QToolButton *btnClose = nullptr;
    QFrame *Shape1 = nullptr; // the white body
    QLabel *Image1 = nullptr; // warning triangle
    QLabel *Label1 = nullptr; // the explanation
    QLabel *Label2 = nullptr;
    QLineEdit *ebServerName = nullptr;
    QToolButton *btnCheckServer = nullptr;
    QLabel *imgServerOK = nullptr;
    // Shown under the server name when no usable password can be had, or the server refused
    // it: the staff type it here, and "U redu" stores it in the password file.
    QLabel *lblPassword = nullptr; // "Lozinka:"
    QLineEdit *ebPassword = nullptr; // masked
    QLabel *lblPasswordReason = nullptr; // why the password is asked for
    QLabel *Label3 = nullptr;
    QComboBox *cbBaza = nullptr; // the names (IME) of the list query's rows, in its order
    QToolButton *btnCheckDB = nullptr;
    QLabel *imgBazaOK = nullptr;
    QFrame *Bevel1 = nullptr;
    GlassButton *btnOk = nullptr;
    GlassButton *btnCancel = nullptr;
    TShader *Shader2 = nullptr; // bottom bar
};

TfrmNoDB::TfrmNoDB(DatabaseThread &database, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_database(database)
    , m_controls(std::make_unique<Controls>())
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

    connect(m_controls->btnCheckServer, &QToolButton::clicked, this,
            &TfrmNoDB::btnCheckServerClick);
    connect(m_controls->btnCheckDB, &QToolButton::clicked, this, &TfrmNoDB::btnCheckDBClick);
    connect(m_controls->cbBaza, &QComboBox::currentIndexChanged, this,
            &TfrmNoDB::cbBazaPropertiesEditValueChanged);
    connect(m_controls->btnOk, &GlassButton::clicked, this, &TfrmNoDB::btnOkClick);
    connect(m_controls->btnCancel, &GlassButton::clicked, this, &TfrmNoDB::btnCancelClick);
    connect(m_controls->btnClose, &QToolButton::clicked, this, &TfrmNoDB::btnCancelClick);

    // Without a password the server tests cannot pass: the staff are asked for it at once.
    if (const PasswordAvailability password = passwordAvailability(); !password.usable)
        showPasswordField(password.reason);

    centreOnPrimaryScreen(this);
}

TfrmNoDB::~TfrmNoDB()
{
    setTesting(false);
}

void TfrmNoDB::createControls()
{
    Controls &c = *m_controls;
    setFixedSize(424, 248);
    QFont windowFont(QStringLiteral("MS Sans Serif"));
    windowFont.setPixelSize(11);
    setFont(windowFont);
    setAutoFillBackground(true);
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, toQColor(clBtnFace));
    setPalette(windowPalette);

    c.AdvPanel1 = new QFrame(this);
    c.AdvPanel1->setObjectName(QStringLiteral("AdvPanel1"));
    c.AdvPanel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    c.AdvPanel1->setLineWidth(1);
    c.AdvPanel1->setGeometry(0, 0, 424, 233);

    const DialogCaption caption
        = createDialogCaption(c.AdvPanel1, QRect(1, 1, 422, 21), QStringLiteral("Upozorenje"), 401);
    c.Shader1 = caption.Shader1;
    c.Label6 = caption.Label6;
    c.Label7 = caption.Label7;
    c.btnClose = caption.btnClose;

    // The body lies under the controls below: presses reach it only where none of them is.
    c.Shape1 = new QFrame(c.AdvPanel1);
    c.Shape1->setObjectName(QStringLiteral("Shape1"));
    c.Shape1->setFrameStyle(QFrame::Box | QFrame::Plain);
    c.Shape1->setLineWidth(1);
    c.Shape1->setGeometry(1, 22, 422, 210);
    c.Shape1->setAutoFillBackground(true);
    QPalette shapePalette = c.Shape1->palette();
    shapePalette.setColor(QPalette::Window, Qt::white);
    shapePalette.setColor(QPalette::WindowText, Qt::black);
    c.Shape1->setPalette(shapePalette);

    c.Image1 = createPicture(c.AdvPanel1, QStringLiteral("Image1"), QRect(25, 50, 32, 32));
    c.Image1->setPixmap(QPixmap(QStringLiteral(":/warning.png")));

    c.Label1
        = createLabel(c.AdvPanel1, QStringLiteral("Label1"),
                      QStringLiteral("Putanja do aktivne baze nije postavljena ili je netačna! "
                                     "Potrebno je da unesete ime servera i izaberete "
                                     "odgovarajuću bazu podataka."),
                      QPoint(62, 50), trebuchet(11), clWindowText);
    c.Label1->setWordWrap(true);
    c.Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    c.Label1->setFixedSize(339, 36);

    c.Label2
        = createLabel(c.AdvPanel1, QStringLiteral("Label2"), QStringLiteral("Unesite ime servera:"),
                      QPoint(51, 106), trebuchet(11, false, true), promptColour);

    c.ebServerName = new QLineEdit(c.AdvPanel1);
    c.ebServerName->setObjectName(QStringLiteral("ebServerName"));
    c.ebServerName->setFont(trebuchet(12));
    c.ebServerName->setStyleSheet(entryStyle(QStringLiteral("QLineEdit")));
    c.ebServerName->setGeometry(158, 101, 121, 21);

    c.btnCheckServer = createTestButton(c.AdvPanel1, QStringLiteral("btnCheckServer"),
                                        QRect(282, 102, 23, 22), QStringLiteral("Test servera"));
    c.imgServerOK
        = createPicture(c.AdvPanel1, QStringLiteral("imgServerOK"), QRect(315, 106, 16, 16));

    c.lblPassword
        = createLabel(c.AdvPanel1, QStringLiteral("lblPassword"), QStringLiteral("Lozinka:"),
                      QPoint(107, 139), trebuchet(11, false, true), promptColour);
    c.lblPassword->hide();
    c.ebPassword = new QLineEdit(c.AdvPanel1);
    c.ebPassword->setObjectName(QStringLiteral("ebPassword"));
    c.ebPassword->setFont(trebuchet(12));
    c.ebPassword->setStyleSheet(entryStyle(QStringLiteral("QLineEdit")));
    c.ebPassword->setEchoMode(QLineEdit::Password);
    c.ebPassword->setGeometry(158, 134, 121, 21);
    c.ebPassword->hide();
    c.lblPasswordReason = createLabel(c.AdvPanel1, QStringLiteral("lblPasswordReason"), QString(),
                                      QPoint(62, 160), trebuchet(11, false, true), promptColour);
    c.lblPasswordReason->setWordWrap(true);
    c.lblPasswordReason->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    c.lblPasswordReason->setGeometry(62, 158, 339, 28);
    c.lblPasswordReason->hide();

    c.Label3 = createLabel(c.AdvPanel1, QStringLiteral("Label3"),
                           QStringLiteral("Izaberite bazu podataka:"), QPoint(29, 139),
                           trebuchet(11, false, true), promptColour);
    c.Label3->setEnabled(false);

    // A drop-down of the list query's names under the one column "Baza"; not editable, so only
    // an entry of the list can be chosen.
    c.cbBaza = new QComboBox(c.AdvPanel1);
    c.cbBaza->setObjectName(QStringLiteral("cbBaza"));
    c.cbBaza->setFont(trebuchet(12));
    auto *names = new QStandardItemModel(0, 1, c.cbBaza);
    names->setHorizontalHeaderLabels({ QStringLiteral("Baza") });
    c.cbBaza->setModel(names);
    auto *list = new QTreeView(c.cbBaza);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setHeaderHidden(false);
    list->header()->setDefaultAlignment(Qt::AlignCenter);
    list->header()->setStretchLastSection(true);
    c.cbBaza->setView(list);
    c.cbBaza->setStyleSheet(entryStyle(QStringLiteral("QComboBox")));
    c.cbBaza->setGeometry(158, 134, 191, 21);

    c.btnCheckDB = createTestButton(c.AdvPanel1, QStringLiteral("btnCheckDB"),
                                    QRect(352, 136, 23, 22), QStringLiteral("Test baze podataka"));
    c.btnCheckDB->setEnabled(false);
    c.imgBazaOK = createPicture(c.AdvPanel1, QStringLiteral("imgBazaOK"), QRect(385, 139, 16, 16));

    // A sunken line along the bottom edge of its 3 pixels.
    c.Bevel1 = new QFrame(c.AdvPanel1);
    c.Bevel1->setObjectName(QStringLiteral("Bevel1"));
    c.Bevel1->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    c.Bevel1->setLineWidth(1);
    c.Bevel1->setGeometry(12, 182, 400, 3);
    c.Bevel1->setFrameRect(QRect(0, 1, 400, 2));

    c.btnOk = createGlassButton(c.AdvPanel1, QStringLiteral("btnOk"), QStringLiteral("U redu"),
                                QRect(127, 192, 74, 29));
    c.btnOk->setEnabled(false);
    c.btnCancel = createGlassButton(c.AdvPanel1, QStringLiteral("btnCancel"),
                                    QStringLiteral("Odustajem"), QRect(223, 192, 74, 29));

    c.Shader2 = createDialogFooter(this, QRect(0, 233, 424, 15)).Shader2;

    setTabOrder(c.ebServerName, c.ebPassword);
    setTabOrder(c.ebPassword, c.cbBaza);
    setTabOrder(c.cbBaza, c.btnOk);
    setTabOrder(c.btnOk, c.btnCancel);
    c.ebServerName->setFocus();
}

// The caption bar and its two labels, the body with its picture, text and prompts, and the
// bottom bar drag the window; the bottom bar's label does not.
void TfrmNoDB::installMovers()
{
    Controls &c = *m_controls;
    for (QWidget *surface : { static_cast<QWidget *>(c.Shader1), static_cast<QWidget *>(c.Label6),
                              static_cast<QWidget *>(c.Label7), static_cast<QWidget *>(c.Shape1),
                              static_cast<QWidget *>(c.Image1), static_cast<QWidget *>(c.Label1),
                              static_cast<QWidget *>(c.Label2), static_cast<QWidget *>(c.Label3),
                              static_cast<QWidget *>(c.Shader2) })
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
    const QSignalBlocker noChoice(m_controls->cbBaza);
    m_controls->cbBaza->clear();
    for (const DatabaseAlias &alias : aliases)
        m_controls->cbBaza->addItem(alias.IME);
    m_controls->cbBaza->setCurrentIndex(-1);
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
    m_controls->btnCheckServer->setEnabled(!testing);
    m_controls->btnCheckDB->setEnabled(!testing && m_databaseTestEnabled);
}

void TfrmNoDB::setServerName(const QString &name)
{
    m_controls->ebServerName->setText(name);
}

void TfrmNoDB::btnCheckServerClick()
{
    if (m_testing || trimBlanksAndControls(m_controls->ebServerName->text()).isEmpty())
        return;
    // Closing the configuration connection closes the list with it.
    showDatabaseList({});
    m_controls->imgBazaOK->clear();
    m_controls->btnOk->setEnabled(false);
    setTesting(true);
    // A password typed in the field goes with the test; the installation's otherwise.
    std::optional<QString> password;
    if (!m_controls->ebPassword->isHidden() && !m_controls->ebPassword->text().isEmpty())
        password = m_controls->ebPassword->text();
    m_typedPassword = password.value_or(QString());
    m_typedPasswordPassed = false;
    m_database.runThenCallback(
        this,
        [configPath = configPathOfServer(m_controls->ebServerName->text()),
         password](BoardDatabase &db) { return db.testServer(configPath, password); },
        [this](const ServerTest &test) { serverTested(test); }, unansweredServerTest());
}

void TfrmNoDB::serverTested(const ServerTest &test)
{
    setTesting(false);
    if (test.error) {
        // Where the password is at fault, the staff read why in their words and can type it.
        showErrorBox(this,
                     QStringLiteral("Greška u pristupu serveru!\r\n\r\n")
                         + test.passwordFault.value_or(*test.error));
        ShowCheckIcon(m_controls->imgServerOK, QStringLiteral("IC_ERROR"));
        if (test.passwordFault) {
            showPasswordField(*test.passwordFault);
            m_controls->ebPassword->setFocus();
            m_controls->ebPassword->selectAll();
        }
        return;
    }
    m_typedPasswordPassed = !m_typedPassword.isEmpty();
    // Opened, but it did not answer: nothing changes and nothing is said.
    if (!test.live)
        return;
    ShowCheckIcon(m_controls->imgServerOK, QStringLiteral("IC_OK"));
    if (test.listError)
        showErrorBox(this, QStringLiteral("Lista baza nije dostupna!\r\n\r\n") + *test.listError);
    showDatabaseList(test.aliases.value_or(QList<DatabaseAlias>()));
    m_controls->Label3->setEnabled(true);
    m_controls->cbBaza->setEnabled(true);
    m_databaseTestEnabled = true;
    m_controls->btnCheckDB->setEnabled(true);
}

void TfrmNoDB::cbBazaPropertiesEditValueChanged()
{
    m_database.run(
        [IME = m_controls->cbBaza->currentText()](BoardDatabase &db) { db.locateAlias(IME); });
}

void TfrmNoDB::btnCheckDBClick()
{
    if (m_testing)
        return;
    // Whatever the test finds, "U redu" waits for it.
    const bool okWasEnabled = m_controls->btnOk->isEnabled();
    m_controls->btnOk->setEnabled(false);
    setTesting(true);
    // The database as the box names it now: another one may be chosen before the answer.
    m_database.runThenCallback(
        this, [](BoardDatabase &db) { return db.testDatabase(); },
        [this, okWasEnabled, name = m_controls->cbBaza->currentText()](const DatabaseTest &test) {
            databaseTested(test, okWasEnabled, name);
        },
        // Without an answer nothing is said, as for a database that did not answer.
        DatabaseTest { DatabaseTest::Outcome::NotLive, {}, {} });
}

void TfrmNoDB::databaseTested(const DatabaseTest &test, bool okWasEnabled, const QString &name)
{
    setTesting(false);
    if (test.outcome == DatabaseTest::Outcome::ConfigurationNotLive) {
        // The configuration connection is gone, and the list with it; nothing was tested.
        showDatabaseList({});
        m_controls->btnOk->setEnabled(okWasEnabled);
        return;
    }
    m_controls->imgBazaOK->clear();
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
        ShowCheckIcon(m_controls->imgBazaOK, QStringLiteral("IC_OK"));
        m_controls->btnOk->setEnabled(true);
        return;
    }
}

void TfrmNoDB::reportDatabaseFailure(const QString &name)
{
    showErrorBox(this,
                 QStringLiteral("Greška u pristupu bazi ") + quoted(name)
                     + QStringLiteral("\r\nPutanja do baze nije ispravna."));
    ShowCheckIcon(m_controls->imgBazaOK, QStringLiteral("IC_ERROR"));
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
    Controls &c = *m_controls;
    c.lblPasswordReason->setText(reason);
    if (!c.ebPassword->isHidden())
        return;
    // The field and its reason take a band under the server name: what lies below moves down.
    constexpr int band = 56;
    for (QWidget *below : { static_cast<QWidget *>(c.Label3), static_cast<QWidget *>(c.cbBaza),
                            static_cast<QWidget *>(c.btnCheckDB),
                            static_cast<QWidget *>(c.imgBazaOK), static_cast<QWidget *>(c.Bevel1),
                            static_cast<QWidget *>(c.btnOk), static_cast<QWidget *>(c.btnCancel) })
        below->move(below->x(), below->y() + band);
    setFixedSize(width(), height() + band);
    c.AdvPanel1->resize(c.AdvPanel1->width(), c.AdvPanel1->height() + band);
    c.Shape1->resize(c.Shape1->width(), c.Shape1->height() + band);
    c.Shader2->move(c.Shader2->x(), c.Shader2->y() + band);
    for (QWidget *shown :
         { static_cast<QWidget *>(c.lblPassword), static_cast<QWidget *>(c.ebPassword),
           static_cast<QWidget *>(c.lblPasswordReason) })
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
