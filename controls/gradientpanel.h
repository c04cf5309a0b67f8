#pragma once

#include "platform/colour.h"

#include <QWidget>

// The board's gradient bars (heading, side and bottom bars) and the messages panel: the client
// area split into an upper and a lower half, each a top-to-bottom banded gradient between two
// colours (fillMirroredGradient). It draws nothing else; its labels and pictures sit on it as
// children. An upper start colour of clNone leaves it unpainted, a lower start colour of clNone
// makes the upper gradient run over the whole height.
class GradientPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int defaultBands = 32;

    explicit GradientPanel(QWidget *parent = nullptr);
    GradientPanel(Colour upperFrom, Colour upperTo, Colour lowerFrom, Colour lowerTo,
                  QWidget *parent = nullptr);

    void setColours(Colour upperFrom, Colour upperTo, Colour lowerFrom, Colour lowerTo);
    Colour upperFrom() const { return m_upperFrom; }
    Colour upperTo() const { return m_upperTo; }
    Colour lowerFrom() const { return m_lowerFrom; }
    Colour lowerTo() const { return m_lowerTo; }

    // Bands per half; defaultBands unless set.
    void setBands(int bands);
    int bands() const { return m_bands; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Colour m_upperFrom = clBtnFace;
    Colour m_upperTo = clBtnFace;
    Colour m_lowerFrom = clNone;
    Colour m_lowerTo = clNone;
    int m_bands = defaultBands;
};
