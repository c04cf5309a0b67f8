#pragma once

#include "sessionprocess.h"

#include <QImage>
#include <QList>
#include <QProcessEnvironment>
#include <QRect>
#include <QStringList>

typedef struct _XDisplay Display;

// An X11 desktop as a workshop's PC may run it, on a private X server: Xvfb (wider than its one
// monitor, so that a second can be added), the openbox window manager and a tint2 panel along
// the monitor's bottom, painted in a colour no board uses so that a screenshot tells whether any
// of it shows. The suite's own connection to the server keeps it from resetting its settings.
class X11Session
{
public:
    static constexpr QRgb panelColour = 0xffff00ff;
    static constexpr int panelHeight = 30;
    // The monitor there is from the start, and the one a test may add beside it.
    static constexpr QRect firstMonitor { 0, 0, 1280, 1024 };
    static constexpr QRect secondMonitor { 1280, 0, 1280, 1024 };

    X11Session() = default;
    X11Session(const X11Session &) = delete;
    X11Session &operator=(const X11Session &) = delete;
    ~X11Session();

    // folder: where the panel's configuration goes. Without the desktop, the bare X server alone.
    bool start(const QString &folder, bool desktop = true);
    // For a client of the session, the board on Qt's X11 platform.
    QProcessEnvironment environment() const;
    Display *connection() const { return m_connection; }

    bool addSecondMonitor() const;
    bool removeSecondMonitor() const;

    QImage screenshot() const;
    // The pixels of the panel's colour within area.
    static int panelPixels(const QImage &shot, const QRect &area);

    // The top-level windows the window manager manages, bottom to top.
    QList<unsigned long> stackedWindows() const;
    // The shown children of the root window with that name: the top-level windows where no
    // window manager lists them.
    QList<unsigned long> shownTopLevels(const QString &name) const;
    QString windowName(unsigned long window) const;
    QRect windowGeometry(unsigned long window) const;
    QStringList windowStates(unsigned long window) const;
    unsigned long activeWindow() const;
    // The X server's screen saver: true while it is on (the screen blanked).
    bool screenSaverOn() const;
    void setScreenSaverTimeout(int seconds) const;

private:
    bool xrandr(const QStringList &arguments) const;

    SessionProcess m_server;
    SessionProcess m_windowManager;
    SessionProcess m_panel;
    QString m_display;
    Display *m_connection = nullptr;
};
