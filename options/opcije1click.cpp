#include "options/opcije1click.h"

#include "options/boardaccess.h"
#include "options/frmopcije.h"
#include "platform/boardsettings.h"
#include "platform/boardtimer.h"

#include <memory>

namespace {

// The end of one opening of the dialog, however it ends: the dialog is freed, then the
// idle-cursor, page and reload timers start again from their full intervals, in that order.
class OpeningEnd
{
public:
    OpeningEnd(BoardAccess &board, std::unique_ptr<TfrmOpcije> &dialog)
        : m_board(board)
        , m_dialog(dialog)
    { }
    ~OpeningEnd()
    {
        m_dialog.reset();
        m_board.tmrHideMouse.setEnabled(true);
        m_board.tmrPage.setEnabled(true);
        m_board.tmrRefreshData.setEnabled(true);
    }
    OpeningEnd(const OpeningEnd &) = delete;
    OpeningEnd &operator=(const OpeningEnd &) = delete;

private:
    BoardAccess &m_board;
    std::unique_ptr<TfrmOpcije> &m_dialog;
};

} // namespace

void Opcije1Click(BoardAccess &board, QWidget *boardWindow)
{
    // Freed by this handler alone, before the board window.
    auto dialog = std::make_unique<TfrmOpcije>(board, boardWindow);
    // The clock keeps running; nothing else of the board moves while the dialog is open.
    board.tmrHideMouse.setEnabled(false);
    board.tmrPage.setEnabled(false);
    board.tmrRefreshData.setEnabled(false);
    const OpeningEnd end(board, dialog);

    dialog->fillControls();
    if (dialog->exec() != QDialog::Accepted || !board.SettingsChanged)
        return;
    dialog->ApplyOptions();
    board.saveChangedSettings();
    // Full screen on either monitor: the placement alone moves the board from one to the other.
    board.PlaceOnMonitor(board.settings.SecondMonitor);
    board.focusHeading();
}
