#pragma once

#include <QList>
#include <QWidget>

class QToolButton;

// The white tool bar above the message editor (AdvPanel1): eleven flat 23 x 22 buttons with
// their pictures and hints. The options dialog connects the buttons to its handlers.
class EditorToolBar : public QWidget
{
    Q_OBJECT

public:
    explicit EditorToolBar(QWidget *parent = nullptr);

    // The eleven buttons from left to right.
    QList<QToolButton *> buttons() const;

    QToolButton *const btnLoad;
    QToolButton *const btnSave;
    QToolButton *const btnBold;
    QToolButton *const btnItalic;
    QToolButton *const btnUnderline;
    QToolButton *const btnAlignLeft;
    QToolButton *const btnAlignCenter;
    QToolButton *const btnAlignRight;
    QToolButton *const btnBullets;
    QToolButton *const btnFontColor;
    QToolButton *const btnFontBackgnd;

private:
    QToolButton *addButton(const QString &name, int left, const QString &picture,
                           const QString &hint);
};
