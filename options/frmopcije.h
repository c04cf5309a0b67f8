#pragma once

#include <QDialog>
#include <memory>

struct BoardAccess;
struct PlannerList;
enum class MessageTag;
class ColourPicker;
class EditorToolBar;
class GlassButton;
class MessageEditor;
class QCheckBox;
class QColorDialog;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QTabWidget;
class QToolButton;
class TShader;

// The options dialog: every setting of the board on three pages (basic options, look, messages
// with the message editor). It keeps no copy of the settings: the values live in its controls
// from fillControls() until ApplyOptions() copies them into the board. Any edit after the dialog
// has been activated marks the board's settings as changed.
//
// "U redu" accepts the dialog, "Odustajem" and the close button reject it, "Primeni" applies the
// values at once and leaves the dialog open. Enter and Escape mean nothing to the window itself.
class TfrmOpcije : public QDialog
{
    Q_OBJECT

public:
    // The board behind board must outlive the dialog. Creating the dialog asks the board's
    // database for the planner list, which fills the list when it comes.
    explicit TfrmOpcije(BoardAccess &board, QWidget *parent = nullptr);
    ~TfrmOpcije() override;

    TShader *Shader1 = nullptr; // caption bar
    QLabel *Label6 = nullptr; // "Opcije"
    QLabel *Label7 = nullptr; // "Tavix™"
    QToolButton *btnClose = nullptr;
    QFrame *Shape1 = nullptr; // the frame between the bars
    QTabWidget *cxPageControl1 = nullptr;
    GlassButton *btnOk = nullptr;
    GlassButton *btnCancel = nullptr;
    GlassButton *btnApply = nullptr;
    TShader *Shader2 = nullptr; // bottom bar
    QLabel *Label8 = nullptr; // "Quben Computers"

    // "Osnovne opcije"
    QWidget *cxTabSheet1 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *ebBaza = nullptr;
    QLabel *Label2 = nullptr;
    // Items: text the planner's name, Qt::UserRole its id; checkable once the whole list was
    // read.
    QListWidget *chkLBAktivniPlaner = nullptr;
    // Within the list, at its foot: "Lista planera nije dostupna", shown when the planners could
    // not all be read.
    QLabel *lblPlannersUnavailable = nullptr;
    QLabel *Label11 = nullptr;
    QLabel *Label12 = nullptr;
    QSpinBox *seRefreshInterval = nullptr;
    QLabel *Label23 = nullptr;
    QSpinBox *sePageRefreshInterval = nullptr;
    QCheckBox *chkHideMouse = nullptr;
    QLabel *Label4 = nullptr;
    QSpinBox *seHideMouseSecs = nullptr;
    QCheckBox *chkShowOnSecondMonitor = nullptr;

    // "Izgled"
    QWidget *cxTabSheet2 = nullptr;
    QLabel *Label3 = nullptr;
    ColourPicker *cbBackColor = nullptr;
    ColourPicker *cbAltBackColor = nullptr;
    ColourPicker *cbHeaderBackColor = nullptr;
    QLabel *Label16 = nullptr;
    QComboBox *cbFontName = nullptr;
    QSpinBox *seFontSize = nullptr;
    ColourPicker *cbFontColor = nullptr;
    QLabel *Label18 = nullptr;
    QComboBox *cbHeaderFontName = nullptr;
    QSpinBox *seHeaderFontSize = nullptr;
    ColourPicker *cbHeaderFontColor = nullptr;

    // "Poruke"
    QWidget *cxTabSheet3 = nullptr;
    QCheckBox *chkShowMessage = nullptr;
    QLabel *Label22 = nullptr;
    QSpinBox *seMsgsTimer = nullptr;
    EditorToolBar *AdvPanel1 = nullptr; // the editor's tool bar
    MessageEditor *Poruke = nullptr;

    // The colour dialog of the two colour tool buttons: black at its first opening, afterwards
    // the colour last chosen in it while this dialog lives.
    QColorDialog *ColorDialog1 = nullptr;

    // Fills the controls from the board's settings. Run before the dialog is shown, so the
    // changes it makes mark nothing.
    void fillControls();
    // Copies every control's value into the board's settings and applies them: timer intervals,
    // the messages label, colours and fonts. The planner filter is taken from the list only when
    // the list was read completely; otherwise it stays as it was. The changed mark stays as it
    // is.
    void ApplyOptions();

    void btnOkClick();
    void btnCancelClick();
    void btnApplyClick();

    // Change handlers: each marks the settings as changed once the dialog is initialised. These
    // two also enable the controls that depend on their check box, while initialising too.
    void cbHideMousePropertiesChange();
    void chkShowMessagePropertiesChange();
    // The start of an edit in ebBaza marks, even when the text ends as it was.
    void ebBazaEditing();

    // Message editor handlers.
    void btnLoadClick();
    void btnSaveClick();

protected:
    // The platform's file dialogs of the load and save buttons: the chosen file, or an empty
    // text when cancelled.
    virtual QString chooseOpenFile();
    virtual QString chooseSaveFile();

    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createControls();
    void createBasicPage();
    void createLookPage();
    void createMessagesPage();
    void installMovers();
    void connectHandlers();

    void FormCreate();
    void FormActivate();
    void FormShow();
    void markSettingsChanged();
    // Asks the business database for the planners; showPlanners fills the list with them.
    void LoadPlanners();
    // When the planners could not all be read (no connection, a failing query or row), the
    // planners read so far stay listed but cannot be changed, and the list says that it could
    // not be read.
    void showPlanners(const PlannerList &list);
    QString CheckedPlannerIds() const;
    void EnableEditorButtons(bool enabled);
    void insertTag(MessageTag tag);
    void insertColourTag(MessageTag tag);

    BoardAccess &m_board;
    bool Initializing = true;
    // Every planner was read: only then does the list stand for the planner filter.
    bool m_plannerListComplete = false;
};
