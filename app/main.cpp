#include "db/databasethread.h"
#include "frmmain.h"
#include "platform/fontsubstitutes.h"
#include "platform/idletime.h"
#include "platform/logging.h"
#include "platform/regfilestore.h"
#include "platform/settingsstore.h"
#include "platform/shutdownsignals.h"
#include "qtoptions.h"
#include "servicenotifier.h"
#include "setupcheck.h"
#include "tavixapplication.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace {

QStringList argumentsOf(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// The usage after a message, on standard error, for a command line the board does not take.
int refuseCommandLine(int &argc, char *argv[], const QCommandLineParser &parser,
                      const QString &message)
{
    // The usage names the program as it was called, which only an application object knows.
    const QCoreApplication app(argc, argv);
    std::fputs(qPrintable(message + QStringLiteral("\n\n") + parser.helpText()), stderr);
    return 1;
}

int runSetupCheckCommand(int &argc, char *argv[])
{
    const QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const bool passed = runSetupCheck(
        [&out](const CheckLine &line) { out << formatCheckLine(line) << Qt::endl; });
    return passed ? 0 : 1;
}

void logStart()
{
    const QString settingsPath = userSettingsPath();
    const QString dbPath = readText(*openUserSettingsStore(), QStringLiteral("DBPath"), QString());
    qCInfo(lcApp).noquote()
        << QStringLiteral("Tavix %1 starting; settings file %2%3; DBPath \"%4\"")
               .arg(QCoreApplication::applicationVersion(), settingsPath,
                    QFileInfo::exists(settingsPath) ? QString() : QStringLiteral(" (missing)"),
                    dbPath);
}

// The platform the board runs on. On a Wayland session Qt chooses its Wayland platform; forced
// onto X11 there (QT_QPA_PLATFORM=xcb), the board is one more X11 client, and the compositor may
// keep it from choosing its output and from holding the screen awake.
void logPlatform()
{
    const QString platform = QGuiApplication::platformName();
    qCInfo(lcApp).noquote() << "Running on Qt's" << platform << "platform";
    if (platform == QLatin1String("xcb") && qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        qCWarning(lcApp) << "The board runs through XWayland on a Wayland session: the "
                            "compositor may choose its output and let the screen sleep. "
                            "Without QT_QPA_PLATFORM=xcb or -platform xcb it runs natively";
}

// A thread may still be inside the client library: an attach or a detach that its server never
// answered, left behind on its helper, or a database thread that could not be stopped. It would
// be torn down under the library's feet by the static destructors, so the program then ends
// without them. Everything of value (the settings) has been written when this is called.
int endLeavingClientThreads(int status)
{
    if (DatabaseThread::stillRunning() > 0) {
        std::fflush(nullptr);
        ::_exit(status);
    }
    return status;
}

int endProgram(int status)
{
    qCInfo(lcApp) << "Tavix ends with status" << status;
    return endLeavingClientThreads(status);
}

// With "tavix.app.debug=true" the log marks the steps of the start-up, so that the time between
// the program's start and its first page on screen can be taken apart. This marks the end: the
// first paint of the board, and the return to the event loop once that frame has been handed to
// the X server.
class FirstFrameMark : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            qCDebug(lcApp) << "start-up: first paint";
            watched->removeEventFilter(this);
            QTimer::singleShot(0, [] { qCDebug(lcApp) << "start-up: first frame sent"; });
        }
        return QObject::eventFilter(watched, event);
    }
};

int runBoard(int &argc, char *argv[])
{
    TavixApplication app(argc, argv);
    qCDebug(lcApp) << "start-up: application object ready";
    TfrmMain *board = nullptr;
    // From the first moment: a stop request aborts the database calls in flight at once, then
    // closes what waits on a person and the board, whose close handler writes the settings when
    // they were changed, and ends the event loop.
    const ShutdownSignalHandlers signalHandlers(&app, abortDatabaseCalls, [&board, &app] {
        TavixApplication::rejectOpenDialogs();
        // Once the loops of the dialogs and boxes have returned, and what they were waiting for
        // has gone on (a setting changed after a box, say), so the close handler sees it.
        QMetaObject::invokeMethod(
            &app,
            [&board, &app] {
                if (board)
                    board->close();
                app.quit();
            },
            Qt::QueuedConnection);
    });
    installFontSubstitutes();
    qCDebug(lcApp) << "start-up: font substitutes installed";
    startIdleTracking();
    logStart();
    logPlatform();
    ServiceNotifier serviceNotifier;
    FirstFrameMark firstFrameMark;

    int status = 0;
    {
        TfrmMain frmMain;
        switch (frmMain.startupEnd()) {
        case TfrmMain::StartupEnd::Refused:
            // The program ends without the close handler, writing nothing.
            return endProgram(0);
        case TfrmMain::StartupEnd::Stopped:
            frmMain.close();
            return endProgram(0);
        case TfrmMain::StartupEnd::Starting:
        case TfrmMain::StartupEnd::Running:
            break;
        }
        board = &frmMain;
        QObject::connect(&frmMain, &TfrmMain::firstPageShown, &serviceNotifier,
                         &ServiceNotifier::notifyReady);
        QObject::connect(&frmMain, &TfrmMain::startupEnded, &app,
                         [&frmMain, &app, &firstFrameMark](TfrmMain::StartupEnd end) {
                             switch (end) {
                             case TfrmMain::StartupEnd::Running:
                                 if (lcApp().isDebugEnabled())
                                     frmMain.installEventFilter(&firstFrameMark);
                                 frmMain.show();
                                 return;
                             case TfrmMain::StartupEnd::Refused:
                                 // Without the close handler: nothing is written.
                                 app.exit(0);
                                 return;
                             case TfrmMain::StartupEnd::Stopped:
                             case TfrmMain::StartupEnd::Starting:
                                 app.quit();
                                 return;
                             }
                         });
        status = app.exec();
        board = nullptr;
    }
    return endProgram(status);
}

} // namespace

int main(int argc, char *argv[])
{
    installLogFormat();
    qCDebug(lcApp) << "start-up: main entered";
    QCoreApplication::setApplicationName(QStringLiteral("Tavix"));
    QCoreApplication::setOrganizationName(QStringLiteral("QUBEN Computers"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TAVIX_VERSION));

    // The command line is read before any application object exists: only the board itself
    // needs a display, so --help, --version and --check work without one. Qt's own options are
    // accepted here and taken by the board's application object.
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("The full-screen board of today's service jobs for a workshop's "
                       "reception. Without options it starts the board. Qt's own options "
                       "(-platform, -display, -geometry, -style and the like) reach Qt."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption check(
        QStringLiteral("check"),
        QStringLiteral("Checks the installation (settings, password file, both databases, "
                       "today's schedule), one line per step, and exits with 0 when all pass. "
                       "Needs no display."));
    parser.addOption(check);
    acceptQtOptions(parser);
    if (!parser.parse(argumentsOf(argc, argv)))
        return refuseCommandLine(argc, argv, parser, parser.errorText());
    if (!parser.positionalArguments().isEmpty()) {
        return refuseCommandLine(
            argc, argv, parser,
            QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first()));
    }
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        const QCoreApplication app(argc, argv);
        parser.showHelp(0);
    }
    if (parser.isSet(version))
        parser.showVersion();
    if (parser.isSet(check))
        return endLeavingClientThreads(runSetupCheckCommand(argc, argv));
    qCDebug(lcApp) << "start-up: command line read";
    return runBoard(argc, argv);
}
