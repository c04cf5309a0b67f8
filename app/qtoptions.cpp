/*
 * Two tables of option names become hidden parser options, so that parsing takes them as known
 * while their values stay unread here.
 */
#include "qtoptions.h"

#include <QCommandLineParser>

namespace {

// Each followed by its value: -platform offscreen, -style=fusion.
const char *const optionsWithValue[] = {
    // QGuiApplication
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowtitle",
    "qwindowicon", "session",
    // QApplication
    "style", "stylesheet",
    // the X11 platform (xcb)
    "display", "geometry", "title", "icon", "name", "visual"
};

const char *const flagOptions[] = { "reverse", "testability", "widgetcount", "nograb", "dograb" };

// An empty valueName makes the option a bare flag; with any other text the parser expects a value
// after it.
void addHidden(QCommandLineParser &parser, const char *name, const QString &valueName)
{
    QCommandLineOption option(QString::fromLatin1(name), QStringLiteral("Qt's own option."),
                              valueName);
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
}

} // namespace

void acceptQtOptions(QCommandLineParser &parser)
{
    // Has to be set before parse(): by default Qt's parser reads -platform as the one-letter
    // options -p, -l, -a and so on.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const char *name : optionsWithValue)
        addHidden(parser, name, QStringLiteral("value"));
    for (const char *name : flagOptions)
        addHidden(parser, name, QString());
}
