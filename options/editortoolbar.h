#pragma once

#include <QWidget>
#include <functional>

enum class MessageTag;

// The white tool bar above the message editor (AdvPanel1): eleven flat 23 x 22 buttons with
// their pictures and hints, from left to right btnLoad, btnSave, then the tag buttons btnBold,
// btnItalic, btnUnderline, btnAlignLeft, btnAlignCenter, btnAlignRight, btnBullets, btnFontColor
// and btnFontBackgnd. A click on a button says what it asks for.
class EditorToolBar : public QWidget
{
    Q_OBJECT

public:
    explicit EditorToolBar(QWidget *parent = nullptr);

    // Enables or disables the eleven buttons, and nothing else.
    void setButtonsEnabled(bool enabled);

Q_SIGNALS:
    void loadClicked();
    void saveClicked();
    void tagClicked(MessageTag tag);

private:
    void addButton(const QString &name, int left, const QString &picture, const QString &hint,
                   const std::function<void()> &clicked);
    void addTagButton(const QString &name, int left, const QString &picture, const QString &hint,
                      MessageTag tag);
};
