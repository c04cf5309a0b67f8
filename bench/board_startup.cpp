// Cold start of the board to its first painted frame, and its resident memory once shown.
// bench/run-board-figures runs it on an X server of its own; it prints one line per figure.

#include "app/frmmain.h"
#include "app/tavixapplication.h"
#include "platform/fontsubstitutes.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

// Milliseconds since this process was started by the kernel, so that loading the program and
// its libraries counts as part of the cold start.
double msSinceProcessStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // Field 22 (start time in clock ticks since boot) follows the command name in parentheses.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const double startTicks = fields.value(19).toDouble();
    timespec now {};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
    return nowMs - startTicks * 1000.0 / sysconf(_SC_CLK_TCK);
}

long residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

class FirstPaintWatch : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // Report once the paint has been handled and the frame flushed.
            QTimer::singleShot(0, [] {
                std::printf("first painted frame: %.1f ms after process start\n",
                            msSinceProcessStart());
                QTimer::singleShot(2000, [] {
                    std::printf("resident memory once shown: %.1f MB\n",
                                residentKilobytes() / 1024.0);
                    QCoreApplication::exit(0);
                });
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

} // namespace

int main(int argc, char *argv[])
{
    TavixApplication app(argc, argv);
    installFontSubstitutes();
    TfrmMain frmMain;
    FirstPaintWatch watch;
    frmMain.installEventFilter(&watch);
    frmMain.show();
    return app.exec();
}
