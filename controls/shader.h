#pragma once

#include "platform/colour.h"

#include <QWidget>

class QPainter;

// Caption and footer bar of the two dialogs: the whole client area painted with a banded linear
// gradient (fillMirroredGradient, 128 bands per part), optionally split into two halves with a
// second gradient, and the caption drawn over it on one line without a background. It draws no
// frame and no plain background; where it paints nothing (FromColor clNone) the parent shows
// through. Child widgets (the dialog's title labels and close button) sit on it.
class TShader : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(Colour FromColor READ FromColor WRITE setFromColor)
    Q_PROPERTY(Colour ToColor READ ToColor WRITE setToColor)
    Q_PROPERTY(Colour FromColorMirror READ FromColorMirror WRITE setFromColorMirror)
    Q_PROPERTY(Colour ToColorMirror READ ToColorMirror WRITE setToColorMirror)
    Q_PROPERTY(bool Direction READ Direction WRITE setDirection)
    Q_PROPERTY(quint16 Steps READ Steps WRITE setSteps)
    Q_PROPERTY(QString Version READ Version WRITE setVersion)
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment)

public:
    explicit TShader(QWidget *parent = nullptr);

    // Start colour of the gradient or of its first half; clNone paints nothing.
    Colour FromColor() const { return m_fromColor; }
    void setFromColor(Colour colour);
    // End colour of the gradient or of its first half.
    Colour ToColor() const { return m_toColor; }
    void setToColor(Colour colour);
    // Start colour of the second half; clNone means the gradient is not split.
    Colour FromColorMirror() const { return m_fromColorMirror; }
    void setFromColorMirror(Colour colour);
    // End colour of the second half.
    Colour ToColorMirror() const { return m_toColorMirror; }
    void setToColorMirror(Colour colour);
    // false: top to bottom, halves upper and lower; true: left to right, halves left and right.
    bool Direction() const { return m_direction; }
    void setDirection(bool leftToRight);
    // Kept for the dialogs' settings; the painting always uses 128 bands.
    quint16 Steps() const { return m_steps; }
    void setSteps(quint16 steps);

    // The version number's four bytes, highest first, in decimal: "1.4.0.0". Setting it changes
    // nothing.
    QString Version() const;
    void setVersion(const QString &version);
    virtual quint32 VersionNumber() const;

    // The caption, drawn single line and vertically centred in the widget's font and text colour.
    QString text() const { return m_text; }
    void setText(const QString &text);
    // Horizontal placement of the caption: Qt::AlignLeft, Qt::AlignRight or Qt::AlignHCenter
    // (the default). Vertical flags are ignored.
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);

    // Sets the four colours from one of the preset styles 0 to 15 (style 8, and every style
    // above 15, leaves them as they are), then asks each child widget to repaint.
    void ApplyStylePreset(quint8 style);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void FillShade(QPainter &painter, const QRect &rect, bool vertical) const;

    Colour m_fromColor = 0x00FF0000;
    Colour m_toColor = 0x00000000;
    Colour m_fromColorMirror = clNone;
    Colour m_toColorMirror = clNone;
    bool m_direction = false;
    quint16 m_steps = 20;
    QString m_text;
    Qt::Alignment m_alignment = Qt::AlignHCenter;
};
