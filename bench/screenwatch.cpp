// Times a program's start from outside: starts it, polls the X screen until the expected picture
// is there, and prints how long that took from the exec. It knows nothing of Qt or of the
// program, only of colours at places on the screen, so whatever the program does between its
// exec and the pixels (loading libraries, connecting, painting, the X round trips) counts.
//
//   screenwatch [--timeout MS] [--output FILE] [--each] [--keep]
//               --probe NAME:X,Y,W,H:RRGGBB ... -- PROGRAM ARGS
//
// A probe holds when some pixel of the rectangle has the colour, each channel within 6 (text is
// anti-aliased, but the inside of a stroke has the exact colour). The picture is there when all
// probes hold in one poll of the screen. The screen is polled every millisecond: a few small
// GetImage requests, which cost the X server next to nothing beside the program it watches.
// The program's output goes to FILE (default: nowhere). --each also prints, on standard error,
// when each probe first held. --keep leaves the program running once its picture is there, for
// a script that goes on watching it (its log, its connections), until screenwatch itself gets
// SIGTERM or SIGINT; either signal, at any time, stops the program as below and ends screenwatch.
//
// Prints one line, for the script that runs it:
//   exec_at=E mapped_ms=M picture_ms=P
// E is the wall-clock time of the exec in milliseconds since the epoch, to line up the program's
// own time-stamped log with; M is when the program's first top-level window was mapped, P when
// the picture was there, both in milliseconds from the exec. The program is then (with --keep:
// once screenwatch is signalled) asked to stop (SIGTERM; SIGKILL after 5 s). Exit status 1 when
// the picture did not come within the time-out, the program ended first (with --keep: ended
// before it was stopped) or screenwatch was stopped before the picture; 2 for a bad command line
// or screen.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

using Clock = std::chrono::steady_clock;

volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int)
{
    stopRequested = 1;
}

struct Probe
{
    std::string name;
    int16_t x = 0;
    int16_t y = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint32_t rgb = 0;
};

constexpr int channelTolerance = 6;

[[noreturn]] void fail(const std::string &message)
{
    std::fprintf(stderr, "screenwatch: %s\n", message.c_str());
    std::exit(2);
}

// NAME:X,Y,W,H:RRGGBB
std::optional<Probe> parseProbe(const std::string &text)
{
    const size_t first = text.find(':');
    const size_t second = text.find(':', first == std::string::npos ? 0 : first + 1);
    if (first == std::string::npos || second == std::string::npos)
        return std::nullopt;
    Probe probe;
    probe.name = text.substr(0, first);
    int x = 0, y = 0, width = 0, height = 0;
    unsigned rgb = 0;
    char tail = 0;
    const std::string rect = text.substr(first + 1, second - first - 1);
    const std::string colour = text.substr(second + 1);
    if (std::sscanf(rect.c_str(), "%d,%d,%d,%d%c", &x, &y, &width, &height, &tail) != 4
        || colour.size() != 6 || std::sscanf(colour.c_str(), "%6x%c", &rgb, &tail) != 1
        || width <= 0 || height <= 0 || width > 4096 || height > 4096 || x < 0 || y < 0 || x > 32767
        || y > 32767)
        return std::nullopt;
    probe.x = int16_t(x);
    probe.y = int16_t(y);
    probe.width = uint16_t(width);
    probe.height = uint16_t(height);
    probe.rgb = rgb;
    return probe;
}

bool near(uint32_t a, uint32_t b)
{
    for (int shift = 0; shift < 24; shift += 8) {
        const int difference = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        if (difference > channelTolerance || difference < -channelTolerance)
            return false;
    }
    return true;
}

class Screen
{
public:
    Screen()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            fail("cannot connect to the X server of DISPLAY");
        const xcb_setup_t *setup = xcb_get_setup(m_connection);
        const xcb_screen_t *screen = xcb_setup_roots_iterator(setup).data;
        m_root = screen->root;
        // Pixels are read as 32-bit words with blue in the low byte: the layout of a 24-bit
        // TrueColor screen such as Xvfb's on a little-endian machine.
        bool fourBytes = false;
        for (auto format = xcb_setup_pixmap_formats_iterator(setup); format.rem;
             xcb_format_next(&format)) {
            if (format.data->depth == screen->root_depth)
                fourBytes = format.data->bits_per_pixel == 32;
        }
        if (screen->root_depth != 24 || !fourBytes
            || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
            fail("needs a 24-bit screen with 32-bit pixels in LSB order (Xvfb -screen 0 WxHx24)");
        // Top-level windows being mapped show up as MapNotify on the root.
        const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &events);
        xcb_flush(m_connection);
    }

    ~Screen() { xcb_disconnect(m_connection); }

    // True when the X server reported a top-level window mapped since the last call.
    bool windowMapped()
    {
        bool mapped = false;
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY)
                mapped = true;
            std::free(event);
        }
        return mapped;
    }

    // One poll: every probe's rectangle read in one round of requests; which of them hold.
    std::vector<bool> holding(const std::vector<Probe> &probes)
    {
        std::vector<xcb_get_image_cookie_t> cookies;
        for (const Probe &probe : probes)
            cookies.push_back(xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root,
                                            probe.x, probe.y, probe.width, probe.height, ~0u));
        std::vector<bool> holds;
        for (size_t i = 0; i < probes.size(); ++i) {
            xcb_generic_error_t *error = nullptr;
            xcb_get_image_reply_t *reply = xcb_get_image_reply(m_connection, cookies[i], &error);
            if (!reply) {
                std::free(error);
                fail("cannot read probe " + probes[i].name + " (outside the screen?)");
            }
            const int length = xcb_get_image_data_length(reply) / 4;
            const uint8_t *data = xcb_get_image_data(reply);
            bool found = false;
            for (int p = 0; p < length && !found; ++p) {
                uint32_t pixel = 0;
                std::memcpy(&pixel, data + 4 * p, 4);
                found = near(pixel & 0xFFFFFF, probes[i].rgb);
            }
            std::free(reply);
            holds.push_back(found);
        }
        return holds;
    }

private:
    xcb_connection_t *m_connection;
    xcb_window_t m_root = 0;
};

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void stop(pid_t child)
{
    kill(child, SIGTERM);
    const Clock::time_point asked = Clock::now();
    while (waitpid(child, nullptr, WNOHANG) == 0) {
        if (msSince(asked) > 5000) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    std::vector<Probe> probes;
    double timeoutMs = 20000;
    const char *output = "/dev/null";
    int programIndex = 0;
    bool eachProbe = false;
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--") {
            programIndex = i + 1;
            break;
        }
        if (argument == "--each") {
            eachProbe = true;
            continue;
        }
        if (argument == "--keep") {
            keep = true;
            continue;
        }
        if (i + 1 >= argc)
            fail("missing value after " + argument);
        const std::string value = argv[++i];
        if (argument == "--probe") {
            const std::optional<Probe> probe = parseProbe(value);
            if (!probe)
                fail("bad probe '" + value + "' (NAME:X,Y,W,H:RRGGBB)");
            probes.push_back(*probe);
        } else if (argument == "--timeout") {
            timeoutMs = std::atof(value.c_str());
        } else if (argument == "--output") {
            output = argv[i];
        } else {
            fail("unknown option " + argument);
        }
    }
    if (probes.empty() || programIndex == 0 || programIndex >= argc)
        fail("usage: screenwatch [--timeout MS] [--output FILE] [--each] [--keep] "
             "--probe NAME:X,Y,W,H:RRGGBB... -- PROGRAM ARGS...");

    Screen screen;
    const auto allHold = [](const std::vector<bool> &holds) {
        return std::find(holds.begin(), holds.end(), false) == holds.end();
    };
    if (allHold(screen.holding(probes)))
        fail("the picture is on the screen before the program started");

    // Handlers are reset at the exec, so the program gets the signals' usual meaning.
    struct sigaction stopAction = {};
    stopAction.sa_handler = requestStop;
    sigaction(SIGTERM, &stopAction, nullptr);
    sigaction(SIGINT, &stopAction, nullptr);
    const int outputFd = open(output, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (outputFd < 0)
        fail(std::string("cannot open ") + output + ": " + std::strerror(errno));
    const Clock::time_point start = Clock::now();
    const double execAt = std::chrono::duration<double, std::milli>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
    const pid_t child = fork();
    if (child < 0)
        fail(std::string("fork: ") + std::strerror(errno));
    if (child == 0) {
        dup2(outputFd, STDOUT_FILENO);
        dup2(outputFd, STDERR_FILENO);
        execvp(argv[programIndex], argv + programIndex);
        std::fprintf(stderr, "screenwatch: cannot run %s: %s\n", argv[programIndex],
                     std::strerror(errno));
        _exit(127);
    }
    close(outputFd);

    std::optional<double> mappedMs;
    std::optional<double> pictureMs;
    std::vector<std::optional<double>> firstHeldMs(probes.size());
    while (!pictureMs) {
        if (screen.windowMapped() && !mappedMs)
            mappedMs = msSince(start);
        const std::vector<bool> holds = screen.holding(probes);
        const double now = msSince(start);
        for (size_t i = 0; i < probes.size(); ++i) {
            if (holds[i] && !firstHeldMs[i])
                firstHeldMs[i] = now;
        }
        if (allHold(holds)) {
            pictureMs = now;
            break;
        }
        if (waitpid(child, nullptr, WNOHANG) == child) {
            std::fprintf(stderr, "screenwatch: %s ended before its picture was on screen\n",
                         argv[programIndex]);
            return 1;
        }
        if (msSince(start) > timeoutMs || stopRequested) {
            if (!stopRequested)
                std::fprintf(stderr, "screenwatch: no picture within %.0f ms\n", timeoutMs);
            stop(child);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::printf("exec_at=%.3f mapped_ms=%.1f picture_ms=%.1f\n", execAt, mappedMs.value_or(-1),
                *pictureMs);
    std::fflush(stdout);
    if (eachProbe) {
        for (size_t i = 0; i < probes.size(); ++i)
            std::fprintf(stderr, "probe %s first held at %.1f ms\n", probes[i].name.c_str(),
                         *firstHeldMs[i]);
    }
    while (keep && !stopRequested) {
        if (waitpid(child, nullptr, WNOHANG) == child) {
            std::fprintf(stderr, "screenwatch: %s ended while it was kept running\n",
                         argv[programIndex]);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    stop(child);
    return 0;
}
