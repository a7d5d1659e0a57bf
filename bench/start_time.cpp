// Time from starting a program to its first window being mapped on the X
// server, for two programs in alternating order. Each program is ended
// with SIGTERM once its window is there.
//
// Usage: start_time RUNS PROGRAM_A PROGRAM_B   (needs DISPLAY)

#include "Spread.h"

#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds until the program's first top-level window is mapped, or a
// negative number when none comes within ten seconds.
double StartToWindow(xcb_connection_t* x, const char* program)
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
    pollfd watch{xcb_get_file_descriptor(x), POLLIN, 0};
    while (ms < 0 && std::chrono::duration<double>(Clock::now() - start).count() < 10) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY
                && !reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect && ms < 0)
                ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            std::free(event);
        }
        if (ms < 0)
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
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s RUNS PROGRAM_A PROGRAM_B\n", argv[0]);
        return 2;
    }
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
    StartToWindow(x, argv[2]);
    StartToWindow(x, argv[3]);

    std::vector<double> a, b, ratio;
    for (int r = 0; r < runs; ++r) {
        double ta, tb;
        if (r % 2 == 0) {
            ta = StartToWindow(x, argv[2]);
            tb = StartToWindow(x, argv[3]);
        } else {
            tb = StartToWindow(x, argv[3]);
            ta = StartToWindow(x, argv[2]);
        }
        if (ta < 0 || tb < 0) {
            std::fprintf(stderr, "start_time: a window did not appear\n");
            return 1;
        }
        a.push_back(ta);
        b.push_back(tb);
        ratio.push_back(ta / tb);
    }
    const Spread sa = SpreadOf(a), sb = SpreadOf(b), sr = SpreadOf(ratio);
    std::printf("start to window, %d runs each, ms: median [quartiles] (min-max)\n", runs);
    std::printf("  A %-40s %7.1f [%6.1f %6.1f] (%6.1f-%6.1f)\n", argv[2], sa.median, sa.q1, sa.q3, sa.low, sa.high);
    std::printf("  B %-40s %7.1f [%6.1f %6.1f] (%6.1f-%6.1f)\n", argv[3], sb.median, sb.q1, sb.q3, sb.low, sb.high);
    std::printf("  A/B per pair: median %.2f [%.2f %.2f] (%.2f-%.2f)\n", sr.median, sr.q1, sr.q3, sr.low, sr.high);
    xcb_disconnect(x);
    return 0;
}
