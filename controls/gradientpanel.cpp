/*
 * Keeps four colours and a band count and, on each paint, hands them to fillMirroredGradient for
 * the whole widget area; both setters ask for a repaint.
 */
#include "gradientpanel.h"

#include "controls/gradient.h"

#include <QPainter>

GradientPanel::GradientPanel(QWidget *parent)
    : QWidget(parent)
{ }

GradientPanel::GradientPanel(Colour upperFrom, Colour upperTo, Colour lowerFrom, Colour lowerTo,
                             QWidget *parent)
    : QWidget(parent)
    , m_upperFrom(upperFrom)
    , m_upperTo(upperTo)
    , m_lowerFrom(lowerFrom)
    , m_lowerTo(lowerTo)
{ }

void GradientPanel::setColours(Colour upperFrom, Colour upperTo, Colour lowerFrom, Colour lowerTo)
{
    m_upperFrom = upperFrom;
    m_upperTo = upperTo;
    m_lowerFrom = lowerFrom;
    m_lowerTo = lowerTo;
    update();
}

void GradientPanel::setBands(int bands)
{
    m_bands = bands;
    update();
}

void GradientPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The true selects top to bottom. With an odd height the lower half gets the extra row: 33
    // rows split into 16 and 17.
    fillMirroredGradient(painter, rect(), m_upperFrom, m_upperTo, m_lowerFrom, m_lowerTo, true,
                         m_bands);
}
