#pragma once

#include <QDialog>
#include <memory>

struct BoardAccess;

// The options dialog: every setting of the board on four pages (basic options, look, messages
// with the message editor, opening hours) in a frame of its own, the caption bar, the three buttons
// and the bottom bar. It keeps no copy of the settings: the values live in the pages' controls from
// fillControls() until ApplyOptions() copies them into the board. Any edit after the dialog has
// been activated marks the board's settings as changed.
//
// "U redu" accepts the dialog, "Odustajem" and the close button reject it, "Primeni" applies the
// values at once, writes the settings when they are marked as changed, and leaves the dialog
// open. Enter and Escape mean nothing to the window itself.
class TfrmOpcije : public QDialog
{
    Q_OBJECT

public:
    // The board behind board must outlive the dialog. Creating the dialog asks the board's
    // database for the planner list, which fills the list when it comes.
    explicit TfrmOpcije(BoardAccess &board, QWidget *parent = nullptr);
    ~TfrmOpcije() override;

    // Fills the controls from the board's settings. Run before the dialog is shown, so the
    // changes it makes mark nothing.
    void fillControls();
    // Copies every control's value into the board's settings and applies them: timer intervals,
    // the messages label, colours and fonts. The planner filter is taken from the list only when
    // the list was read completely; otherwise it stays as it was. The changed mark stays as it
    // is.
    void ApplyOptions();

protected:
    // The platform's file dialogs of the message editor's load and save buttons: the chosen
    // file, or an empty text when cancelled.
    virtual QString chooseOpenFile();
    virtual QString chooseSaveFile();

    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createControls();
    void installMovers();
    void connectHandlers();

    void FormCreate();
    void FormActivate();
    void FormShow();
    void markSettingsChanged();
    // Asks the business database for the planners and hands them to the basic page. The answer
    // comes through the event loop, so after fillControls().
    void LoadPlanners();

    void btnOkClick();
    void btnCancelClick();
    void btnApplyClick();

    struct Ui;
    const std::unique_ptr<Ui> m_ui;
    BoardAccess &m_board;
    bool Initializing = true;
};
