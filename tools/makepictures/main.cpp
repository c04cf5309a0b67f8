// Writes the board's PNG pictures into the folder given on the command line:
//     tavix_makepictures <folder> [--sheet <file.png>]
// With --sheet it also writes an enlarged contact sheet of all of them for review.
#include "pictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    // It paints into images only and never needs a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream err(stderr);
    const bool withSheet = args.size() == 3 && args.at(1) == QStringLiteral("--sheet");
    if (args.size() != 1 && !withSheet) {
        err << "usage: tavix_makepictures <folder> [--sheet <file.png>]\n";
        return 2;
    }

    const QDir folder(args.at(0));
    if (!folder.exists()) {
        err << "no such folder: " << args.at(0) << '\n';
        return 1;
    }
    const QList<Picture> pictures = paintPictures();
    for (const Picture &picture : pictures) {
        const QString path = folder.filePath(picture.fileName);
        if (!picture.image.save(path, "PNG")) {
            err << "cannot write " << path << '\n';
            return 1;
        }
    }
    if (withSheet && !contactSheet(pictures).save(args.at(2), "PNG")) {
        err << "cannot write " << args.at(2) << '\n';
        return 1;
    }
    return 0;
}
