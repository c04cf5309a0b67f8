#pragma once

#include "sessionprocess.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QRect>
#include <QTemporaryDir>

// A Wayland desktop on sway, with outputs that come and go: a headless sway holds a second sway
// whose outputs are windows in it (the headless backend of this sway cannot remove an output,
// the nested one loses an output when its window is closed). Sway refuses to run as root: run
// by root, both run as an unprivileged user of their own, made when missing, and that user lets
// root's X11 clients onto the nested sway's XWayland server.
class SwaySession
{
public:
    SwaySession() = default;
    SwaySession(const SwaySession &) = delete;
    SwaySession &operator=(const SwaySession &) = delete;
    ~SwaySession();

    // traceProtocol: the session's sway logs every request its clients make and every event it
    // sends them (WAYLAND_DEBUG=server), for protocolTrace().
    bool start(bool traceProtocol = false);
    // For a client of the session: natively on Wayland, or through XWayland.
    QProcessEnvironment waylandEnvironment() const;
    QProcessEnvironment xwaylandEnvironment() const;

    // An IPC request to the session's sway ("-t get_tree", a command...), its JSON answer.
    QJsonValue message(const QStringList &arguments) const;
    // The views (windows) of a program's process, each with its output's name added as
    // "output", top-level ones first.
    QJsonArray viewsOf(qint64 pid) const;
    QRect outputRect(const QString &name) const;
    QStringList outputNames() const;
    // Adds an output, answers its name; removes one as if its screen had been unplugged.
    QString addOutput() const;
    bool removeOutput(const QString &name) const;
    QImage screenshot(const QString &output) const;
    // Types keys to the focused window, as wtype's arguments give them.
    bool type(const QStringList &keys) const;
    // What the session's sway traced of the Wayland protocol so far (see start()).
    QString protocolTrace() const;

private:
    bool startSway(SessionProcess &sway, const QString &name, const QString &config,
                   const QString &parentSocket, bool traceProtocol = false);
    static QString ipcSocket(const QString &runtimeFolder);
    QJsonValue messageTo(const QString &socket, const QStringList &arguments) const;

    QTemporaryDir m_folder;
    QString m_user;
    SessionProcess m_parent;
    SessionProcess m_sway;
    QString m_parentIpc;
    QString m_ipc;
    QString m_waylandSocket;
    QString m_xwaylandDisplay;
    QString m_traceFile;
};
