/*
 * Builds a fixed-size white bar of picture buttons and turns their clicks into signals; it changes
 * no text itself. The constructor places the buttons through addButton(), and addTagButton() adds
 * the tag that the shared tagClicked() signal carries. The buttons are kept only as children of
 * the bar, which is also how setButtonsEnabled() finds them.
 */
#include "editortoolbar.h"

#include "options/messagetags.h"
#include "platform/colour.h"

#include <QColor>
#include <QIcon>
#include <QToolButton>

namespace {

// The lowest byte is red, so the style sheet gets #c7c7ca here and #d2d3d8 for the pressed state.
constexpr Colour hotColour = 0x00CAC7C7;
constexpr Colour pressedColour = 0x00D8D3D2;

} // namespace

EditorToolBar::EditorToolBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AdvPanel1"));
    setFixedSize(369, 23);
    QPalette white = palette();
    white.setColor(QPalette::Window, toQColor(clWhite));
    setPalette(white);
    // A plain widget does not paint its palette's background by itself; without this the parent
    // would show through.
    setAutoFillBackground(true);
    // Flat buttons: no frame, the hot colour under the mouse and the pressed colour while down.
    setStyleSheet(
        QStringLiteral("QToolButton { border: none; padding: 0px; background: transparent; }"
                       "QToolButton:hover { background: %1; }"
                       "QToolButton:pressed { background: %2; }")
            .arg(toQColor(hotColour).name(), toQColor(pressedColour).name()));

    addButton(QStringLiteral("btnLoad"), 3, QStringLiteral(":/tb_load.png"),
              QStringLiteral("Učitaj fajl"), [this] { emit loadClicked(); });
    addButton(QStringLiteral("btnSave"), 25, QStringLiteral(":/tb_save.png"),
              QStringLiteral("Snimi kao HTML fajl"), [this] { emit saveClicked(); });
    // The left edges step by 22 for buttons 23 wide, so neighbours share one pixel column; a step
    // of 27 or 28 separates the groups.
    addTagButton(QStringLiteral("btnBold"), 53, QStringLiteral(":/tb_bold.png"),
                 QStringLiteral("Bold"), MessageTag::Bold);
    addTagButton(QStringLiteral("btnItalic"), 75, QStringLiteral(":/tb_italic.png"),
                 QStringLiteral("Italik"), MessageTag::Italic);
    addTagButton(QStringLiteral("btnUnderline"), 97, QStringLiteral(":/tb_underline.png"),
                 QStringLiteral("Podvučeno"), MessageTag::Underline);
    addTagButton(QStringLiteral("btnAlignLeft"), 124, QStringLiteral(":/tb_alignleft.png"),
                 QStringLiteral("Levo poravnanje"), MessageTag::AlignLeft);
    addTagButton(QStringLiteral("btnAlignCenter"), 146, QStringLiteral(":/tb_aligncenter.png"),
                 QStringLiteral("Centralno poravnanje"), MessageTag::AlignCenter);
    addTagButton(QStringLiteral("btnAlignRight"), 168, QStringLiteral(":/tb_alignright.png"),
                 QStringLiteral("Desno poravnanje"), MessageTag::AlignRight);
    addTagButton(QStringLiteral("btnBullets"), 195, QStringLiteral(":/tb_bullets.png"), QString(),
                 MessageTag::Bullets);
    addTagButton(QStringLiteral("btnFontColor"), 222, QStringLiteral(":/tb_fontcolor.png"),
                 QStringLiteral("Boja fonta"), MessageTag::FontColor);
    addTagButton(QStringLiteral("btnFontBackgnd"), 244, QStringLiteral(":/tb_fontbackground.png"),
                 QStringLiteral("Boja pozadine"), MessageTag::FontBackground);
}

void EditorToolBar::setButtonsEnabled(bool enabled)
{
    // A tool button added later with this bar as its parent is switched too.
    for (QToolButton *button : findChildren<QToolButton *>(Qt::FindDirectChildrenOnly))
        button->setEnabled(enabled);
}

void EditorToolBar::addButton(const QString &name, int left, const QString &picture,
                              const QString &hint, const std::function<void()> &clicked)
{
    auto *button = new QToolButton(this);
    button->setObjectName(name);
    button->setGeometry(left, 1, 23, 22);
    button->setAutoRaise(true);
    // A click must not take the keyboard focus from the editor, where typing goes on after it.
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(QSize(22, 22));
    button->setIcon(QIcon(picture));
    button->setToolTip(hint);
    // The connection keeps its own copy of the function, so a temporary lambda may be passed; it
    // ends with the bar.
    connect(button, &QToolButton::clicked, this, clicked);
}

void EditorToolBar::addTagButton(const QString &name, int left, const QString &picture,
                                 const QString &hint, MessageTag tag)
{
    // The tag is captured by value because the parameter is gone when the click comes.
    addButton(name, left, picture, hint, [this, tag] { emit tagClicked(tag); });
}
