#pragma once

#include <QAbstractButton>

// The glass-look push button of the two dialogs ("U redu", "Odustajem", "Primeni"): a steel-blue
// body ($008D6854) with a white shine over its upper half, a dark inner and a white outer border,
// white Tahoma 11 px text, and a light blue glow ($00FFBD8D) while the mouse is over it. Disabled
// it turns grey. It takes the keyboard focus by tab and click and is pressed with the space bar;
// being a plain button (never a dialog's default button), Enter does not press it.
class GlassButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit GlassButton(QWidget *parent = nullptr);
    explicit GlassButton(const QString &text, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
};
