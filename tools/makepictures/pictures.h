#pragma once

#include <QImage>
#include <QList>
#include <QString>

// One picture of the board, painted from code so that it can be repainted at any size or
// colour without a drawing program.
struct Picture
{
    QString fileName;
    QImage image;
};

// Every picture that resources/tavix.qrc lists, then the program's icons for the desktop
// (installed, not built in), in the order of the contact sheet.
QList<Picture> paintPictures();

// The pictures enlarged four times (nearest pixel, so single pixels stay visible) on a
// checkerboard, on white and on the heading bar's grey, for a look at them side by side.
QImage contactSheet(const QList<Picture> &pictures);
