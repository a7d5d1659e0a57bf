// Time from starting a program to the first paint of its first window on
// the X server, for two programs in alternating order: what the user sees,
// not only the window's frame. Each top-level window is watched for
// drawing (the DAMAGE extension) from its creation; the first drawing
// into the first mapped window stops the clock. Each program is ended
// with SIGTERM then. The window must bear the title given for its program:
// a message box or another window in its place is a failure, not a
// figure. The time to the window's mapping is given beside it.
//
// Usage: start_time RUNS PROGRAM_A TITLE_A PROGRAM_B TITLE_B   (needs DISPLAY)

#include "Spread.h"

#include <xcb/damage.h>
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

struct Start {
    double mapped = -1;   // ms to the mapping of the first window
    double painted = -1;  // ms to the first drawing into it
};

uint8_t damageEvents = 0;  // the first event number of the DAMAGE extension

// The program's start, or negative figures when its window does not come
// within ten seconds or its first one is not titled `title`.
Start StartToPaint(xcb_connection_t* x, const char* program, const char* title)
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
    auto now = [&start] { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); };
    Start figures;
    bool failed = false;
    xcb_window_t shown = XCB_WINDOW_NONE;
    std::vector<xcb_damage_damage_t> damages;
    pollfd watch{xcb_get_file_descriptor(x), POLLIN, 0};
    while (!failed && figures.painted < 0 && std::chrono::duration<double>(Clock::now() - start).count() < 10) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                // Watched from its creation: no drawing into it is missed.
                const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
                if (!created->override_redirect) {
                    const xcb_damage_damage_t damage = xcb_generate_id(x);
                    xcb_damage_create(x, damage, created->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                    xcb_flush(x);
                    damages.push_back(damage);
                }
            } else if (type == XCB_MAP_NOTIFY && shown == XCB_WINDOW_NONE) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (!map->override_redirect) {
                    figures.mapped = now();
                    shown = map->window;
                    const std::string named = TitleOf(x, shown);
                    if (named != title) {
                        std::fprintf(stderr, "start_time: %s showed \"%s\", not \"%s\"\n", program, named.c_str(),
                                     title);
                        failed = true;
                    }
                }
            } else if (damageEvents != 0 && type == damageEvents + XCB_DAMAGE_NOTIFY) {
                const auto* drawn = reinterpret_cast<xcb_damage_notify_event_t*>(event);
                if (shown != XCB_WINDOW_NONE && drawn->drawable == shown)
                    figures.painted = now();
            }
            std::free(event);
        }
        if (!failed && figures.painted < 0)
            poll(&watch, 1, 100);
    }
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    // The window is gone with its program; its damage record with it, or
    // here.
    for (const xcb_damage_damage_t damage : damages)
        xcb_damage_destroy(x, damage);
    xcb_flush(x);
    // Events of the windows going away are not the next program's.
    usleep(50 * 1000);
    while (xcb_generic_event_t* event = xcb_poll_for_event(x))
        std::free(event);
    if (failed)
        return Start{};
    return figures;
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
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(x, &xcb_damage_id);
    if (!damage || !damage->present) {
        std::fprintf(stderr, "start_time: the X server has no DAMAGE extension\n");
        return 2;
    }
    damageEvents = damage->first_event;
    std::free(xcb_damage_query_version_reply(
        x, xcb_damage_query_version(x, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION), nullptr));
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);

    // One start of each first, unmeasured: the disk cache is then warm for both.
    StartToPaint(x, programA, titleA);
    StartToPaint(x, programB, titleB);

    PairedRuns paints, maps;
    for (int r = 0; r < runs; ++r) {
        Start a, b;
        if (r % 2 == 0) {
            a = StartToPaint(x, programA, titleA);
            b = StartToPaint(x, programB, titleB);
        } else {
            b = StartToPaint(x, programB, titleB);
            a = StartToPaint(x, programA, titleA);
        }
        if (a.painted < 0 || b.painted < 0) {
            std::fprintf(stderr, "start_time: the window did not appear, or was not painted\n");
            return 1;
        }
        paints.Add(a.painted, b.painted);
        maps.Add(a.mapped, b.mapped);
    }
    auto report = [&](const char* what, const PairedRuns& pairs) {
        const Spread sa = SpreadOf(pairs.first), sb = SpreadOf(pairs.second), sr = SpreadOf(pairs.ratio);
        std::printf("start to %s, %d runs each, ms: median [quartiles] (min-max)\n", what, runs);
        std::printf("  A %-40s %7.1f [%6.1f %6.1f] (%6.1f-%6.1f)\n", programA, sa.median, sa.q1, sa.q3, sa.low,
                    sa.high);
        std::printf("  B %-40s %7.1f [%6.1f %6.1f] (%6.1f-%6.1f)\n", programB, sb.median, sb.q1, sb.q3, sb.low,
                    sb.high);
        std::printf("  A/B per pair: median %.2f [%.2f %.2f] (%.2f-%.2f)\n", sr.median, sr.q1, sr.q3, sr.low, sr.high);
    };
    report("first paint", paints);
    report("window mapped", maps);
    xcb_disconnect(x);
    return 0;
}
