#pragma once

#include "db/boarddatabase.h"

#include <QDialog>
#include <memory>

class DatabaseThread;
class QLabel;

// The database selection dialog: a small borderless window in which the staff type the name of
// the database server, test it, pick one of the business databases that the server's
// configuration database lists, and test that database. It works on the board's connections
// through the database thread: after a successful test both are open on the chosen paths, and
// they stay open when the dialog goes, whether it was confirmed or cancelled. While a test waits
// for the server the dialog goes on (it repaints, and it can be cancelled); the button that
// started the test stays disabled until the answer.
//
// "U redu" accepts the dialog; "Odustajem", the close button on the caption bar and a close
// request from the system reject it. Enter and Escape mean nothing to the window itself.
//
// Its controls are its own; each carries its name as its object name ("ebServerName",
// "cbBaza", "btnOk", ...), by which tests find them.
class TfrmNoDB : public QDialog
{
    Q_OBJECT

public:
    // The database thread must outlive the dialog.
    explicit TfrmNoDB(DatabaseThread &database, QWidget *parent = nullptr);
    ~TfrmNoDB() override;

    // Puts name into the server box, as the staff would type it.
    void setServerName(const QString &name);

    // Tests the server typed in the server box through its configuration database and, when it
    // answers, loads the database list. Nothing happens while a test is under way.
    void btnCheckServerClick();
    // Tests the business database of the list query's current row; an empty list fails the test
    // like a database that cannot be reached. Reading the path (and the server's site name) is
    // not guarded otherwise: an error there, such as a list that could not be read, goes to the
    // general handler. Nothing happens while a test is under way.
    void btnCheckDBClick();

    // The business database path of the latest database test that passed: what "U redu"
    // confirms.
    QString testedPath() const { return m_testedPath; }
    // A test is waiting for the server.
    bool isTesting() const { return m_testing; }

    // Puts the built-in status picture of that name ("IC_OK", "IC_ERROR") into image. An empty
    // name, a name without a picture, or no image changes nothing.
    void ShowCheckIcon(QLabel *image, const QString &name);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Controls;

    void createControls();
    void installMovers();
    // Makes the row chosen in cbBaza the list query's current row.
    void cbBazaPropertiesEditValueChanged();
    // Confirms the dialog; a password the staff typed for the tests that passed is first stored
    // in the password file, and when it cannot be, the dialog says so and stays.
    void btnOkClick();
    void btnCancelClick();
    void serverTested(const ServerTest &test);
    // name: the database cbBaza showed when the test started.
    void databaseTested(const DatabaseTest &test, bool okWasEnabled, const QString &name);
    // Fills cbBaza with the list's names, showing no value.
    void showDatabaseList(const QList<DatabaseAlias> &aliases);
    // The two test buttons wait while a test is under way, with the hourglass.
    void setTesting(bool testing);
    // The error box of a failed database test, naming the database as cbBaza showed it, and
    // the red icon beside it.
    void reportDatabaseFailure(const QString &name);
    // Makes room under the server name for the password and its reason, once.
    void showPasswordField(const QString &reason);

    DatabaseThread &m_database;
    // The widgets, owned by the dialog as their parent; this holds only the pointers to them.
    const std::unique_ptr<Controls> m_controls;
    QString m_testedPath;
    // Whether the database test may be used once no test is under way.
    bool m_databaseTestEnabled = false;
    bool m_testing = false;
    // The password the staff typed for the latest server test, and whether that test passed:
    // then the connections log in with it, and "U redu" stores it.
    QString m_typedPassword;
    bool m_typedPasswordPassed = false;
};
