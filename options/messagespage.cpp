/*
 * Builds the messages page and connects its controls. Settings come in through load() and go back
 * through store(); in between, the operator's typing, the tags and the loaded files all end up in
 * the one editor, Poruke. The tool bar only sends signals, which insertTag(), btnLoadClick() and
 * btnSaveClick() carry out. Changes of the controls are passed on as edited(). The file choices
 * are functions handed to the constructor, so the page needs to know nothing about how a path is
 * asked for.
 */
#include "messagespage.h"

#include "controls/messageboxes.h"
#include "options/colourpicker.h"
#include "options/editortoolbar.h"
#include "options/messageeditor.h"
#include "options/messagefile.h"
#include "options/messagetags.h"
#include "options/messagetext.h"
#include "options/pageparts.h"
#include "platform/boardsettings.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QLabel>
#include <QSpinBox>
#include <utility>

// Only refers to the controls and does not delete them: the editor, the tool bar and the colour
// dialog have the page as their parent. The pointers have no initial values, so the constructor
// must set each one before a slot uses it.
struct MessagesPage::Ui
{
    QCheckBox *chkShowMessage;
    QLabel *Label22;
    QSpinBox *seMsgsTimer;
    EditorToolBar *AdvPanel1;
    MessageEditor *Poruke;
    // The colour dialog of the two colour tool buttons: black at its first opening, afterwards
    // the colour last chosen in it while the page lives.
    QColorDialog *ColorDialog1;
};

MessagesPage::MessagesPage(FileChoice chooseOpenFile, FileChoice chooseSaveFile, QWidget *parent)
    : OptionsPage(QStringLiteral("cxTabSheet3"), parent)
    , m_ui(std::make_unique<Ui>())
    , m_chooseOpenFile(std::move(chooseOpenFile))
    , m_chooseSaveFile(std::move(chooseSaveFile))
{
    m_ui->chkShowMessage = createCheckBox(this, QStringLiteral("chkShowMessage"),
                                          QStringLiteral("Prikazuj poruke"), QPoint(11, 12));
    m_ui->seMsgsTimer
        = createSpinEdit(this, QStringLiteral("seMsgsTimer"), QPoint(288, 11), 51, 1, 3600);
    m_ui->Label22 = createGapLabel(this, QStringLiteral("Label22"),
                                   QStringLiteral("Vreme trajanja prikaza              sekundi"),
                                   m_ui->seMsgsTimer);

    m_ui->AdvPanel1 = new EditorToolBar(this);
    m_ui->AdvPanel1->move(17, 50);
    m_ui->Poruke = new MessageEditor(this);
    m_ui->Poruke->setObjectName(QStringLiteral("Poruke"));
    m_ui->Poruke->setGeometry(17, 73, 368, 255);
    // Typed characters are inserted, not typed over.
    m_ui->Poruke->setOverwriteMode(false);

    m_ui->ColorDialog1 = new QColorDialog(toQColor(clBlack), this);
    m_ui->ColorDialog1->setObjectName(QStringLiteral("ColorDialog1"));

    // toggled fires only on a change, so the enabled state has to be matched to the check box once
    // by hand. All controls must exist by now, as the call touches them.
    chkShowMessagePropertiesChange();

    connect(m_ui->chkShowMessage, &QCheckBox::toggled, this,
            &MessagesPage::chkShowMessagePropertiesChange);
    // These signals also fire when the program changes a value, so load() can lead to edited() as
    // well.
    connect(m_ui->seMsgsTimer, &QSpinBox::valueChanged, this, &OptionsPage::edited);
    connect(m_ui->Poruke, &QPlainTextEdit::textChanged, this, &OptionsPage::edited);
    connect(m_ui->AdvPanel1, &EditorToolBar::loadClicked, this, &MessagesPage::btnLoadClick);
    connect(m_ui->AdvPanel1, &EditorToolBar::saveClicked, this, &MessagesPage::btnSaveClick);
    connect(m_ui->AdvPanel1, &EditorToolBar::tagClicked, this, &MessagesPage::insertTag);
}

// Defaulted here and not in the header, because unique_ptr can delete Ui only where the struct is
// complete.
MessagesPage::~MessagesPage() = default;

void MessagesPage::load(const BoardSettings &settings)
{
    m_ui->chkShowMessage->setChecked(settings.ShowMessages);
    // The editor turns tabs into four blanks, so a settings text with tabs is not stored again
    // exactly as it came.
    m_ui->Poruke->replaceText(splitMessageLines(settings.Msgs));
    m_ui->seMsgsTimer->setValue(settings.MsgsShowPeriod);
}

void MessagesPage::store(BoardSettings &settings) const
{
    settings.ShowMessages = m_ui->chkShowMessage->isChecked();
    settings.Msgs = joinMessageLines(m_ui->Poruke->lines());
    settings.MsgsShowPeriod = m_ui->seMsgsTimer->value();
}

void MessagesPage::refreshEditor()
{
    m_ui->Poruke->setTextCursor(m_ui->Poruke->textCursor());
    m_ui->Poruke->ensureCursorVisible();
    m_ui->Poruke->viewport()->update();
}

void MessagesPage::chkShowMessagePropertiesChange()
{
    const bool enabled = m_ui->chkShowMessage->isChecked();
    // Disabling clears nothing: store() still writes the text and the time while the box is
    // unchecked.
    m_ui->Poruke->setEnabled(enabled);
    EnableEditorButtons(enabled);
    m_ui->Label22->setEnabled(enabled);
    m_ui->seMsgsTimer->setEnabled(enabled);
    emit edited();
}

void MessagesPage::EnableEditorButtons(bool enabled)
{
    m_ui->AdvPanel1->setButtonsEnabled(enabled);
}

void MessagesPage::insertTag(MessageTag tag)
{
    // Only the two FONT tags carry a colour; the others are written at once.
    if (tag != MessageTag::FontColor && tag != MessageTag::FontBackground) {
        m_ui->Poruke->insertTagPair(messageTagPair(tag));
        return;
    }
    QColorDialog *colours = m_ui->ColorDialog1;
    // A cancelled dialog keeps showing the colour chosen before, not what was clicked in it.
    const QColor before = colours->currentColor();
    if (colours->exec() != QDialog::Accepted) {
        colours->setCurrentColor(before);
        return;
    }
    // selectedColor() holds a valid colour only after the dialog was accepted, so it is read after
    // the check above.
    m_ui->Poruke->insertTagPair(messageTagPair(tag, colourFromQColor(colours->selectedColor())));
}

void MessagesPage::btnLoadClick()
{
    const QString path = m_chooseOpenFile();
    if (path.isEmpty())
        return;
    // Asked after the file was chosen, so cancelling the choice costs no second question.
    if (!askYesNo(this, QStringLiteral("Sigurno želite da obrišete postojeći tekst?")))
        return;
    // The file is read before the text is replaced, so a file that cannot be read costs the
    // operator nothing.
    QStringList lines;
    try {
        lines = loadMessageLines(path);
    } catch (const MessageFileError &error) {
        // what() holds UTF-8, which fromStdString() expects, so the Serbian letters survive.
        showErrorBox(this, QString::fromStdString(error.what()));
        return;
    }
    // The undo history starts afresh here, so the old text cannot be brought back by undo; hence
    // the question above.
    m_ui->Poruke->replaceText(lines);
}

void MessagesPage::btnSaveClick()
{
    const QString chosen = m_chooseSaveFile();
    if (chosen.isEmpty())
        return;
    // The board shows any character, the file keeps only those of Windows-1250.
    const QStringList lost = charactersLostInSave(m_ui->Poruke->lines());
    if (!lost.isEmpty() && !askYesNo(this, lostCharactersQuestion(lost)))
        return;
    // Trimming waits until the last question is answered, so a refused save leaves the text as it
    // was. Afterwards the editor shows the lines as the file gets them, and they stay trimmed even
    // if writing fails.
    m_ui->Poruke->trimLineEnds();
    try {
        saveMessageLines(saveFileName(chosen), m_ui->Poruke->lines());
    } catch (const MessageFileError &error) {
        showErrorBox(this, QString::fromStdString(error.what()));
    }
}
