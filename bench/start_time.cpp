// Time from starting a program to its first window being mapped on the X
// server, for two programs in alternating order. Each program is ended
// with SIGTERM once its window is there. The window must bear the title
// given for its program: a message box or another window in its place is
// a failure, not a figure.
//
// Usage: start_time RUNS PROGRAM_A TITLE_A PROGRAM_B TITLE_B   (needs DISPLAY)

#include "Spread.h"

#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

xcb_atom_t Atom(xcb_connection_t* x, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// The window's title: its _NET_WM_NAME, else its WM_NAME.
std::string TitleOf(xcb_connection_t* x, xcb_window_t window)
{
    static const xcb_atom_t netName = Atom(x, "_NET_WM_NAME");
    for (const xcb_atom_t property : {netName, static_cast<xcb_atom_t>(XCB_ATOM_WM_NAME)}) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            x, xcb_get_property(x, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
        std::string title;
        if (reply && xcb_get_property_value_length(reply) > 0)
            title.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                         static_cast<size_t>(xcb_get_property_value_length(reply)));
        std::free(reply);
        if (!title.empty())
            return title;
    }
    return std::string();
}

// Milliseconds until the program's first top-level window is mapped, or a
// negative number when none comes within ten seconds or when the first one
// is not titled `title`.
double StartToWindow(xcb_connection_t* x, const char* program, const char* title)
{
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        // Their messages are not the measurement's (without /dev/null,
        // they go where they would have gone).
        [[maybe_unused]] const FILE* quiet = std::freopen("/dev/null", "w", stderr);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    double ms = -1;
    bool mapped = false;
    pollfd watch{xcb_get_file_descriptor(x), POLLIN, 0};
    while (!mapped && std::chrono::duration<double>(Clock::now() - start).count() < 10) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY && !map->override_redirect && !mapped) {
                const double at = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                mapped = true;
                const std::string shown = TitleOf(x, map->window);
                if (shown == title)
                    ms = at;
                else
                    std::fprintf(stderr, "start_time: %s showed \"%s\", not \"%s\"\n", program, shown.c_str(), title);
            }
            std::free(event);
        }
        if (!mapped)
            poll(&watch, 1, 100);
    }
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    // Events of the windows going away are not the next program's.
    usleep(50 * 1000);
    while (xcb_generic_event_t* event = xcb_poll_for_event(x))
        std::free(event);
    return ms;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s RUNS PROGRAM_A TITLE_A PROGRAM_B TITLE_B\n", argv[0]);
        return 2;
    }
    const char* programA = argv[2];
    const char* titleA = argv[3];
    const char* programB = argv[4];
    const char* titleB = argv[5];
    const int runs = std::atoi(argv[1]);
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "start_time: no X display\n");
        return 2;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);

    // One start of each first, unmeasured: the disk cache is then warm for both.
    StartToWindow(x, programA, titleA);
    StartToWindow(x, programB, titleB);

    PairedRuns pairs;
    for (int r = 0; r < runs; ++r) {
        double ta, tb;
        if (r % 2 == 0) {
            ta = StartToWindow(x, programA, titleA);
            tb = StartToWindow(x, programB, titleB);
        } else {
            tb = StartToWindow(x, programB, titleB);
            ta = StartToWindow(x, programA, titleA);
        }
        if (ta < 0 || tb < 0) {
            std::fprintf(stderr, "start_time: the window did not appear\n");
            return 1;
        }
        pairs.Add(ta, tb);
    }
    const Spread sa = SpreadOf(pairs.first), sb = SpreadOf(pairs.second), sr = SpreadOf(pairs.ratio);
    std::printf("start to window, %d runs each, ms: median [quartiles] (min-max)\n", runs);
    std::printf("  A %-40s %7.1f [%6.1f %6.1f] (%6.1f-%6.1f)\n", programA, sa.median, sa.q1, sa.q3, sa.low, sa.high);
    std::printf("  B %-40s %7.1f [%6.1f %6.1f] (%6.1f-%6.1f)\n", programB, sb.median, sb.q1, sb.q3, sb.low, sb.high);
    std::printf("  A/B per pair: median %.2f [%.2f %.2f] (%.2f-%.2f)\n", sr.median, sr.q1, sr.q3, sr.low, sr.high);
    xcb_disconnect(x);
    return 0;
}
