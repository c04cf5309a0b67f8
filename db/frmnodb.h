#pragma once

#include <QDialog>

struct BoardConnections;
class GlassButton;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;
class TShader;

// The database selection dialog: a small borderless window in which the staff type the name of
// the database server, test it, pick one of the business databases that the server's
// configuration database lists, and test that database. It works directly on the board's
// connections: after a successful test both are open on the chosen paths, and they stay open
// when the dialog goes, whether it was confirmed or cancelled.
//
// "U redu" accepts the dialog; "Odustajem", the close button on the caption bar and a close
// request from the system reject it. Enter and Escape mean nothing to the window itself.
class TfrmNoDB : public QDialog
{
    Q_OBJECT

public:
    // The connections must outlive the dialog.
    explicit TfrmNoDB(BoardConnections &connections, QWidget *parent = nullptr);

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
    QLabel *Label3 = nullptr;
    QComboBox *cbBaza = nullptr; // the names (IME) of the list query's rows, in its order
    QToolButton *btnCheckDB = nullptr;
    QLabel *imgBazaOK = nullptr;
    QFrame *Bevel1 = nullptr;
    GlassButton *btnOk = nullptr;
    GlassButton *btnCancel = nullptr;
    TShader *Shader2 = nullptr; // bottom bar
    QLabel *Label8 = nullptr; // "Quben Computers"

    // Tests the server typed in ebServerName through its configuration database and, when it
    // answers, loads the database list.
    void btnCheckServerClick();
    // Tests the business database of the list query's current row; an empty list fails the test
    // like a database that cannot be reached. Reading the path (and the server's site name) is
    // not guarded otherwise: an error there, such as a list that could not be read, leaves this
    // handler.
    void btnCheckDBClick();
    // Makes the row chosen in cbBaza the list query's current row.
    void cbBazaPropertiesEditValueChanged();
    void btnOkClick();
    void btnCancelClick();

    // Loads the database list into the list query (qryConfigData) and cbBaza.
    void UcitajAliase();
    // Puts the built-in status picture of that name ("IC_OK", "IC_ERROR") into image. An empty
    // name, a name without a picture, or no image changes nothing.
    void ShowCheckIcon(QLabel *image, const QString &name);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createControls();
    void installMovers();
    // Fills cbBaza from the list query, showing no value; empty while the query is closed.
    void showDatabaseList();
    // The live check of the configuration connection. A failing check closes the connection
    // and the list query with it, so the drop-down loses its entries too.
    bool configIsLive();
    // The error box of a failed database test, naming the database shown in cbBaza, and the
    // red icon beside it.
    void reportDatabaseFailure();

    BoardConnections &m_connections;
};
