/*
 * Runs a private X desktop out of child processes and inspects it over one Xlib connection.
 * start() must succeed before anything else is called: it finds the display number, which the
 * child processes get through DISPLAY, and opens the connection that the window, screenshot and
 * screen saver queries share. Queries about managed windows read properties the window manager
 * keeps on the root window or on the window itself, through listProperty(). The panel is
 * recognised purely by its colour in a screenshot.
 */
#include "x11session.h"

#include <QFile>
#include <QTest>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/scrnsaver.h>

namespace {

// A property of a window as a list of 32-bit items (windows, atoms).
QList<unsigned long> listProperty(Display *display, Window window, const char *name, Atom type)
{
    // An absent property, one of another type or a failed request gives an empty list. The limit
    // of 1024 counts 32-bit units, so at most 1024 items come back.
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char *data = nullptr;
    QList<unsigned long> items;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False, type,
                           &actualType, &format, &count, &remaining, &data)
            == Success
        && data && format == 32) {
        // Xlib hands out format 32 data as an array of C longs, 8 bytes apiece on 64-bit Linux, so
        // the cast must be to long and not to a 32-bit type.
        const auto *values = reinterpret_cast<const unsigned long *>(data);
        items = QList<unsigned long>(values, values + count);
    }
    // Outside the check above, because Xlib may allocate a buffer even when there are no items or
    // the format differs.
    if (data)
        XFree(data);
    return items;
}

// The height 30 and the colour ff00ff must agree with panelHeight and panelColour in the header.
// The colour is fully opaque, since panelPixels() counts exact matches.
const char panelConfiguration[]
    = R"(# A plain panel along the bottom of the screen, in a colour of its own. The
# background comes first: the panel refers to it by its number.
rounded = 0
border_width = 0
background_color = #ff00ff 100
border_color = #ff00ff 100
panel_items = TC
panel_position = bottom center horizontal
panel_size = 100% 30
panel_background_id = 1
strut_policy = follow_size
time1_format = %H:%M
)";

// The sessions have no D-Bus session bus. Without an address, libdbus would fork the board
// to start one for the display, and a child forked from a program built with the sanitizers can
// hang for good before it runs anything (a lock another thread held at the fork).
const QString noSessionBus = QStringLiteral("disabled:");

// Windows come and go while the suite looks at them: a window gone in between is no reason to
// end the suite, as Xlib's own handler would.
int ignoreXError(Display *, XErrorEvent *)
{
    // Xlib ignores this value. The failed call still reports through its own result, which the
    // queries below check where a window may be gone.
    return 0;
}

} // namespace

// Also cleans up after a start() that gave up halfway, when m_connection may still be null.
X11Session::~X11Session()
{
    m_panel.stop();
    m_windowManager.stop();
    if (m_connection)
        XCloseDisplay(m_connection);
    // The server goes last: Xlib ends the whole process by default when a connection in use
    // breaks.
    m_server.stop();
}

bool X11Session::start(const QString &folder, bool desktop)
{
    // The server writes its display number, one it found free, on standard output.
    if (!m_server.start(QStringLiteral("Xvfb"),
                        { QStringLiteral("-displayfd"), QStringLiteral("1"),
                          QStringLiteral("-screen"), QStringLiteral("0"),
                          QStringLiteral("2560x1024x24"), QStringLiteral("-noreset"),
                          QStringLiteral("-nolisten"), QStringLiteral("tcp") }))
        return false;
    QProcess &server = m_server.process();
    // Waits for a whole line, so that a number is not read half written. The line "7" becomes the
    // display ":7".
    if (!waitUntil([&server] { return server.canReadLine(); }, 10000))
        return false;
    m_display = QLatin1Char(':') + QString::fromLatin1(server.readLine().trimmed());
    m_connection = XOpenDisplay(m_display.toLatin1().constData());
    if (!m_connection)
        return false;
    // The handler holds for the whole process, not just for this connection.
    XSetErrorHandler(ignoreXError);
    // One monitor over the left half of the screen; the right half is room for a second.
    if (!xrandr({ QStringLiteral("--setmonitor"), QStringLiteral("FIRST"),
                  QStringLiteral("1280/339x1024/271+0+0"), QStringLiteral("screen") }))
        return false;
    if (!desktop)
        return true;
    const QString panelConfig = folder + QStringLiteral("/tint2rc");
    QFile config(panelConfig);
    if (!config.open(QIODevice::WriteOnly) || config.write(panelConfiguration) < 0)
        return false;
    // Closing writes out the buffered text before tint2 reads the file.
    config.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    if (!m_windowManager.start(QStringLiteral("openbox"), {}, environment)
        || !waitUntil(
            [this] {
                // A window manager following the EWMH standard sets this property on the root
                // window once it runs, so the panel starts with a manager in place.
                return !listProperty(m_connection, DefaultRootWindow(m_connection),
                                     "_NET_SUPPORTING_WM_CHECK", XA_WINDOW)
                            .isEmpty();
            },
            10000))
        return false;
    if (!m_panel.start(QStringLiteral("tint2"), { QStringLiteral("-c"), panelConfig }, environment))
        return false;
    // Returns only once the panel is painted, so a test can look for its pixels straight away.
    return waitUntil([this] { return panelPixels(screenshot(), firstMonitor) > 0; }, 10000);
}

QProcessEnvironment X11Session::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), noSessionBus);
    return environment;
}

bool X11Session::xrandr(const QStringList &arguments) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    return runToEnd(QStringLiteral("xrandr"), arguments, environment).has_value();
}

bool X11Session::addSecondMonitor() const
{
    // Pixels/millimetres for width and height, then the offset: 1280 by 1024 at (1280, 0), the
    // same as secondMonitor. The "none" ties it to no output, and the screen itself keeps its
    // size.
    return xrandr({ QStringLiteral("--setmonitor"), QStringLiteral("SECOND"),
                    QStringLiteral("1280/339x1024/271+1280+0"), QStringLiteral("none") });
}

bool X11Session::removeSecondMonitor() const
{
    return xrandr({ QStringLiteral("--delmonitor"), QStringLiteral("SECOND") });
}

QImage X11Session::screenshot() const
{
    const Window root = DefaultRootWindow(m_connection);
    XWindowAttributes attributes;
    XGetWindowAttributes(m_connection, root, &attributes);
    XImage *image = XGetImage(m_connection, root, 0, 0, attributes.width, attributes.height,
                              AllPlanes, ZPixmap);
    if (!image)
        return {};
    QImage shot(attributes.width, attributes.height, QImage::Format_RGB32);
    for (int y = 0; y < attributes.height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(shot.scanLine(y));
        // At depth 24 the pixel holds only the colour, so the alpha is added: 0xff00ff becomes
        // 0xffff00ff, which is panelColour.
        for (int x = 0; x < attributes.width; ++x)
            line[x] = 0xff000000 | XGetPixel(image, x, y);
    }
    XDestroyImage(image);
    return shot;
}

int X11Session::panelPixels(const QImage &shot, const QRect &area)
{
    int count = 0;
    // Keeps pixel() within the image; a null shot leaves an empty area and a count of 0. QRect's
    // bottom() and right() are inclusive, hence <= in the loops: 30 rows from 994 end at 1023.
    const QRect inside = area & shot.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += shot.pixel(x, y) == panelColour;
    return count;
}

QList<unsigned long> X11Session::stackedWindows() const
{
    // Empty while no window manager sets the property. The last item is the topmost window.
    return listProperty(m_connection, DefaultRootWindow(m_connection), "_NET_CLIENT_LIST_STACKING",
                        XA_WINDOW);
}

QList<unsigned long> X11Session::shownTopLevels(const QString &name) const
{
    Window root = None;
    Window parent = None;
    Window *children = nullptr;
    unsigned int count = 0;
    QList<unsigned long> shown;
    if (!XQueryTree(m_connection, DefaultRootWindow(m_connection), &root, &parent, &children,
                    &count))
        return shown;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        // The attributes come first: for a window that has just gone the call fails, and map_state
        // is not read. IsViewable leaves out unmapped windows.
        if (XGetWindowAttributes(m_connection, children[i], &attributes)
            && attributes.map_state == IsViewable && windowName(children[i]) == name)
            shown.append(children[i]);
    }
    if (children)
        XFree(children);
    return shown;
}

QString X11Session::windowName(unsigned long window) const
{
    XTextProperty name;
    if (!XGetWMName(m_connection, window, &name) || !name.value)
        return {};
    // Copies the text, so the Xlib buffer can be freed right after.
    const QString text = QString::fromLocal8Bit(reinterpret_cast<const char *>(name.value));
    XFree(name.value);
    return text;
}

QRect X11Session::windowGeometry(unsigned long window) const
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(m_connection, window, &attributes))
        return {};
    int x = 0;
    int y = 0;
    Window child = None;
    // The attributes give a position relative to the parent, which may be a window manager's
    // frame. A window at (0, 0) in a frame at (1280, 0) is thus reported at x 1280.
    XTranslateCoordinates(m_connection, window, DefaultRootWindow(m_connection), 0, 0, &x, &y,
                          &child);
    return { x, y, attributes.width, attributes.height };
}

QStringList X11Session::windowStates(unsigned long window) const
{
    QStringList names;
    // The property holds atoms, numbers the server assigns, so they are turned into names that
    // callers can compare.
    for (const unsigned long atom : listProperty(m_connection, window, "_NET_WM_STATE", XA_ATOM)) {
        char *name = XGetAtomName(m_connection, atom);
        names.append(QString::fromLatin1(name));
        XFree(name);
    }
    return names;
}

unsigned long X11Session::activeWindow() const
{
    return listProperty(m_connection, DefaultRootWindow(m_connection), "_NET_ACTIVE_WINDOW",
                        XA_WINDOW)
        .value(0);
}

bool X11Session::screenSaverOn() const
{
    XScreenSaverInfo *info = XScreenSaverAllocInfo();
    XScreenSaverQueryInfo(m_connection, DefaultRootWindow(m_connection), info);
    // A saver that is off and one that is disabled both count as not on.
    const bool on = info->state == ScreenSaverOn;
    XFree(info);
    return on;
}

void X11Session::setScreenSaverTimeout(int seconds) const
{
    XSetScreenSaver(m_connection, seconds, seconds, DefaultBlanking, DefaultExposures);
    // Without the flush the request would wait in Xlib's buffer until a later call sent it, and
    // the timeout would take effect late.
    XFlush(m_connection);
}
