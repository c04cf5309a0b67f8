#pragma once

#include "options/optionspage.h"

#include <functional>
#include <memory>

enum class MessageTag;

// The page "Poruke" (cxTabSheet3): whether the board shows its messages, for how long, and the
// messages text in the message editor with its tool bar. The tool bar's buttons write tags into
// the text, and load it from a file or save it to one.
//
// A change of "Prikazuj poruke" enables or disables everything else of the page with it, also
// while the page is being filled: unchecked, neither the text nor any tool button can be used.
class MessagesPage : public OptionsPage
{
    Q_OBJECT

public:
    // Asks for the file to load from or to save to: the chosen file, or an empty text when the
    // choice was cancelled.
    using FileChoice = std::function<QString()>;

    MessagesPage(FileChoice chooseOpenFile, FileChoice chooseSaveFile, QWidget *parent = nullptr);
    ~MessagesPage() override;

    void load(const BoardSettings &settings) override;
    void store(BoardSettings &settings) const override;

    // The text came in before the editor had its final size: sets the caret again and lets the
    // scroll bars and the display follow the text.
    void refreshEditor();

private:
    void chkShowMessagePropertiesChange();
    void EnableEditorButtons(bool enabled);
    // A FONT tag asks for its colour first, and is not written when that is cancelled.
    void insertTag(MessageTag tag);
    void btnLoadClick();
    void btnSaveClick();

    struct Ui;
    const std::unique_ptr<Ui> m_ui;
    const FileChoice m_chooseOpenFile;
    const FileChoice m_chooseSaveFile;
};
