/*
 * Brings up two sways, one shown inside the other, and works the inner one through command-line
 * tools: swaymsg for requests, grim for pictures, wtype for keys. The order in start() matters:
 * the parent has to answer before the nested sway can connect to its socket, and the nested one
 * has to run before its XWayland display can be read. Later requests go to the nested sway through
 * message(), except that removeOutput() also talks to the parent. Sockets, configurations and the
 * trace lie in one temporary folder, and state is asked of sway anew each time rather than kept.
 */
#include "swaysession.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QStandardPaths>
#include <unistd.h>

namespace {

const QString sessionUser = QStringLiteral("tavix-session");

// The parent sway: one large output; the nested sway's outputs float in it at their own size.
const char parentConfig[] = R"(output * mode 2560x1440
for_window [app_id="wlroots"] floating enable
)";

// The nested sway, the session the board runs in. Its first command tells the suite the
// X11 display of its XWayland server (and starts that server, which otherwise waits for its
// first client), and lets root's clients on it.
const char swayConfig[] = R"(xwayland enable
exec sh -c 'xhost +si:localuser:root >/dev/null; echo "$DISPLAY" > %1.tmp && mv %1.tmp %1'
)";

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

SwaySession::~SwaySession()
{
    // The nested sway is a client of the parent, so it ends before the compositor that shows it.
    m_sway.stop();
    m_parent.stop();
}

bool SwaySession::start(bool traceProtocol)
{
    if (!m_folder.isValid())
        return false;
    // Only here is m_user filled. Left empty, it makes startSway() run sway directly as the
    // suite's own user.
    if (::geteuid() == 0) {
        m_user = sessionUser;
        // id succeeds when the user exists, and useradd is then skipped. On the first run id
        // fails, and runToEnd() logs a warning that means nothing worse than that.
        if (!runToEnd(QStringLiteral("id"), { m_user })
            && !runToEnd(QStringLiteral("useradd"),
                         { QStringLiteral("--system"), QStringLiteral("--no-create-home"),
                           QStringLiteral("--shell"), QStringLiteral("/usr/sbin/nologin"),
                           m_user }))
            return false;
        // The user reaches its own folders below the suite's.
        QFile::setPermissions(m_folder.path(),
                              QFile::permissions(m_folder.path()) | QFile::ExeOther);
    }
    // In the nested sway's own folder, where its user may write.
    const QString displayFile = m_folder.filePath(QStringLiteral("sway/xwayland-display"));
    // arg() replaces every %1 in the configuration with the same path. The empty last argument
    // makes the parent headless.
    if (!writeFile(m_folder.filePath(QStringLiteral("parent.conf")), parentConfig)
        || !writeFile(m_folder.filePath(QStringLiteral("sway.conf")),
                      QString::fromLatin1(swayConfig).arg(displayFile).toLocal8Bit())
        || !startSway(m_parent, QStringLiteral("parent"), QStringLiteral("parent.conf"), {}))
        return false;
    m_parentIpc = ipcSocket(m_folder.filePath(QStringLiteral("parent")));
    // Each sway has a new runtime folder to itself, so its Wayland socket is looked for under the
    // first name sway tries, wayland-1.
    if (!startSway(m_sway, QStringLiteral("sway"), QStringLiteral("sway.conf"),
                   m_folder.filePath(QStringLiteral("parent/wayland-1")), traceProtocol))
        return false;
    m_ipc = ipcSocket(m_folder.filePath(QStringLiteral("sway")));
    m_waylandSocket = m_folder.filePath(QStringLiteral("sway/wayland-1"));
    // Clients get a runtime folder of their own, owned by the suite's user and closed to others,
    // as XDG_RUNTIME_DIR has to be; the sways' folders may belong to another user.
    QDir().mkdir(m_folder.filePath(QStringLiteral("client")));
    QFile::setPermissions(m_folder.filePath(QStringLiteral("client")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile file(displayFile);
    // The nested sway's command writes to a .tmp file and then renames it, so once this file
    // exists it is complete and can be read without a further wait.
    if (!waitUntil([&file] { return file.exists(); }, 20000) || !file.open(QIODevice::ReadOnly))
        return false;
    m_xwaylandDisplay = QString::fromLatin1(file.readAll().trimmed());
    return !m_xwaylandDisplay.isEmpty();
}

bool SwaySession::startSway(SessionProcess &sway, const QString &name, const QString &config,
                            const QString &parentSocket, bool traceProtocol)
{
    const QString runtime = m_folder.filePath(name);
    // mkdir() fails on a folder that is already there, so a SwaySession can be started only once.
    if (!QDir().mkdir(runtime))
        return false;
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QStringList command;
    if (!m_user.isEmpty()) {
        if (!runToEnd(QStringLiteral("chown"), { m_user, runtime }))
            return false;
        command << QStringLiteral("runuser") << QStringLiteral("-u") << m_user
                << QStringLiteral("--");
    }
    // env -i drops the surrounding desktop's variables, such as its DISPLAY and WAYLAND_DISPLAY,
    // so sway sees only those listed here. Pixman draws without a GPU, and the last variable lets
    // wlroots start without input devices.
    command << QStringLiteral("env") << QStringLiteral("-i") << QStringLiteral("PATH=/usr/bin:/bin")
            << QStringLiteral("HOME=") + runtime << QStringLiteral("XDG_RUNTIME_DIR=") + runtime
            << QStringLiteral("WLR_RENDERER=pixman") << QStringLiteral("WLR_LIBINPUT_NO_DEVICES=1");
    if (traceProtocol) {
        command << QStringLiteral("WAYLAND_DEBUG=server");
        // Into a file: a pipe that the suite does not drain while it waits for a screenshot
        // would stop sway at its next line.
        m_traceFile = m_folder.filePath(QStringLiteral("protocol-trace"));
        // From here on this sway's log() stays empty, as its standard error goes to the file;
        // protocolTrace() reads it there.
        sway.process().setStandardErrorFile(m_traceFile);
    }
    if (parentSocket.isEmpty())
        command << QStringLiteral("WLR_BACKENDS=headless");
    else
        command << QStringLiteral("WLR_BACKENDS=wayland")
                << QStringLiteral("WAYLAND_DISPLAY=") + parentSocket;
    command << QStringLiteral("sway") << QStringLiteral("-c") << m_folder.filePath(config);
    // start() takes the list by reference, so it sees the arguments without the program's name,
    // whichever of the two is evaluated first.
    if (!sway.start(command.takeFirst(), command))
        return false;
    // Up once it answers on its socket with an output.
    if (waitUntil(
            [&] {
                // Looked up on each try, since the socket appears only some time after the start.
                // A swaymsg that fails gives a null value, which reads as an empty array, and the
                // wait goes on.
                const QString socket = ipcSocket(runtime);
                return !socket.isEmpty()
                    && !messageTo(socket, { QStringLiteral("-t"), QStringLiteral("get_outputs") })
                            .toArray()
                            .isEmpty();
            },
            20000))
        return true;
    qWarning().noquote() << "sway" << name << "did not start:" << sway.log();
    return false;
}

QString SwaySession::ipcSocket(const QString &runtimeFolder)
{
    // The name holds the user's and the process's number, hence the pattern. QDir::System is
    // needed because a socket is not a regular file and would not be listed otherwise.
    const QStringList sockets
        = QDir(runtimeFolder).entryList({ QStringLiteral("sway-ipc.*.sock") }, QDir::System);
    return sockets.isEmpty() ? QString() : runtimeFolder + QLatin1Char('/') + sockets.first();
}

QProcessEnvironment SwaySession::waylandEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A full path, which libwayland takes as it is. A bare name would be looked up in
    // XDG_RUNTIME_DIR, which is the client's folder here and not sway's.
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), m_waylandSocket);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                       m_folder.filePath(QStringLiteral("client")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    // Without it a client cannot end up on an X11 display of the desktop the suite was started
    // from.
    environment.remove(QStringLiteral("DISPLAY"));
    // No session bus: without an address, libdbus would fork the board to start one for an X11
    // display (XWayland's), and a child forked from a program built with the sanitizers can hang
    // for good before it runs anything (a lock another thread held at the fork).
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    return environment;
}

QProcessEnvironment SwaySession::xwaylandEnvironment() const
{
    QProcessEnvironment environment = waylandEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_xwaylandDisplay);
    // This decides that Qt uses X11, as WAYLAND_DISPLAY stays set from the call above.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return environment;
}

QJsonValue SwaySession::messageTo(const QString &socket, const QStringList &arguments) const
{
    const std::optional<QByteArray> answer
        = runToEnd(QStringLiteral("swaymsg"),
                   QStringList { QStringLiteral("-s"), socket, QStringLiteral("-r") } + arguments);
    // A null value stands for a failed request. It turns into an empty array or object, so callers
    // can go on without a check of their own, or test isArray() to see whether sway answered.
    if (!answer)
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(*answer);
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

QJsonValue SwaySession::message(const QStringList &arguments) const
{
    return messageTo(m_ipc, arguments);
}

namespace {

// Walks sway's tree from the root down and hands each node the name of the output it lies under.
// Below an output WL-1, a window is added to views with "output" set to "WL-1"; above any output
// the name is empty.
void collectViews(const QJsonObject &node, qint64 pid, const QString &output, QJsonArray &views)
{
    const QString here = node.value(QStringLiteral("type")).toString() == QLatin1String("output")
        ? node.value(QStringLiteral("name")).toString()
        : output;
    // A node without a pid reads as 0, so pid has to be that of a running process: 0 would match
    // the containers as well.
    if (node.value(QStringLiteral("pid")).toInteger() == pid) {
        QJsonObject view = node;
        view.insert(QStringLiteral("output"), here);
        views.append(view);
    }
    // Tiled children come before floating ones, which puts a full-screen main window ahead of the
    // dialogs floating on its workspace.
    for (const char *children : { "nodes", "floating_nodes" })
        for (const QJsonValue child : node.value(QLatin1String(children)).toArray())
            collectViews(child.toObject(), pid, here, views);
}

} // namespace

QJsonArray SwaySession::viewsOf(qint64 pid) const
{
    QJsonArray views;
    collectViews(message({ QStringLiteral("-t"), QStringLiteral("get_tree") }).toObject(), pid,
                 QString(), views);
    return views;
}

QStringList SwaySession::outputNames() const
{
    QStringList names;
    for (const QJsonValue output :
         message({ QStringLiteral("-t"), QStringLiteral("get_outputs") }).toArray())
        names.append(output.toObject().value(QStringLiteral("name")).toString());
    return names;
}

QRect SwaySession::outputRect(const QString &name) const
{
    for (const QJsonValue output :
         message({ QStringLiteral("-t"), QStringLiteral("get_outputs") }).toArray()) {
        const QJsonObject object = output.toObject();
        if (object.value(QStringLiteral("name")).toString() != name)
            continue;
        const QJsonObject rect = object.value(QStringLiteral("rect")).toObject();
        return { rect.value(QStringLiteral("x")).toInt(), rect.value(QStringLiteral("y")).toInt(),
                 rect.value(QStringLiteral("width")).toInt(),
                 rect.value(QStringLiteral("height")).toInt() };
    }
    // An unknown name gives a null rectangle, the same as a request that failed.
    return {};
}

QString SwaySession::addOutput() const
{
    // create_output does not say what it made, so the new output is found by comparison: WL-1
    // before, WL-1 and WL-2 after, gives WL-2. If none shows up within ten seconds the answer is
    // empty.
    const QStringList before = outputNames();
    message({ QStringLiteral("create_output") });
    QString added;
    waitUntil(
        [&] {
            for (const QString &name : outputNames())
                if (!before.contains(name))
                    added = name;
            return !added.isEmpty();
        },
        10000);
    return added;
}

bool SwaySession::removeOutput(const QString &name) const
{
    // The output is the window "wlroots - NAME" in the parent: closing it unplugs the output.
    // The parent may not have mapped a new output's window yet: asked again until it goes.
    const QString kill = QStringLiteral("[title=\"wlroots - %1\"] kill").arg(name);
    // Two waits, one in the other: each round sends the kill and gives the output a second to go,
    // and rounds repeat for about fifteen seconds. An output that is already gone counts as
    // removed.
    return waitUntil(
        [&] {
            if (!outputNames().contains(name))
                return true;
            messageTo(m_parentIpc, { kill });
            return waitUntil([&] { return !outputNames().contains(name); }, 1000);
        },
        15000);
}

QImage SwaySession::screenshot(const QString &output) const
{
    // grim is itself a Wayland client of the nested sway, hence the environment. The "-" sends the
    // PNG to standard output; any failure ends in a null image.
    const std::optional<QByteArray> png
        = runToEnd(QStringLiteral("grim"), { QStringLiteral("-o"), output, QStringLiteral("-") },
                   waylandEnvironment());
    return png ? QImage::fromData(*png, "PNG") : QImage();
}

QString SwaySession::protocolTrace() const
{
    QFile file(m_traceFile);
    // Without tracing m_traceFile is empty, the open fails and so does the answer come out empty.
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

bool SwaySession::type(const QStringList &keys) const
{
    // True means that wtype sent the keys and ended well, not that the window has acted on them;
    // callers wait for the effect.
    return runToEnd(QStringLiteral("wtype"), keys, waylandEnvironment()).has_value();
}
