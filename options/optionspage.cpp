/*
 * Gives an options page its object name and a white background.
 */
#include "optionspage.h"

#include "platform/colour.h"

OptionsPage::OptionsPage(const QString &name, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(name);
    // Without this a child widget leaves its Window colour unpainted.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, toQColor(clWhite));
    setPalette(palette);
}
