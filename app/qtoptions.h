#pragma once

class QCommandLineParser;

// Qt's own command-line options, which the application object takes out of the command line for
// itself: -platform offscreen, -display :1, -geometry 1280x1024+0+0, -style fusion, and the
// others Qt's application objects and its X11 platform read. The parser then accepts them beside
// the board's own options, so that they are not refused as unknown, and leaves them to Qt. It
// reads every option the way Qt reads its own: a word after a single dash is one option
// (-platform), and two dashes do the same (--platform). They stay out of the usage text.
void acceptQtOptions(QCommandLineParser &parser);
