#include "SessionEnd.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Platform {

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};

// [0] is read by the event loop, [1] written by the handler.
int wakeSockets[2] = {-1, -1};

extern "C" void OnEndSignal(int)
{
    // Only async-signal-safe calls here.
    const int savedErrno = errno;
    AskSessionEnd();
    const char byte = 1;
    // A failed write on a full socket loses nothing: the bytes already waiting there will wake the
    // loop.
    [[maybe_unused]] const ssize_t written = ::write(wakeSockets[1], &byte, 1);
    errno = savedErrno;
}

// Without O_NONBLOCK, the draining loop would hang once the socket is empty, and the handler could
// block on a full one.
bool PrepareSocket(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    return flags != -1 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0 && ::fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
}

}  // namespace

// The signal handler only writes one byte into a socket pair; the reading
// end wakes the event loop, which calls the program's code.
struct SessionEndWatch::State {
    std::function<void()> onEnd;
    std::unique_ptr<QSocketNotifier> notifier;
};

SessionEndWatch::SessionEndWatch(std::function<void()> onEnd) : state_(std::make_unique<State>())
{
    state_->onEnd = std::move(onEnd);
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, wakeSockets) != 0)
        return;
    if (!PrepareSocket(wakeSockets[0]) || !PrepareSocket(wakeSockets[1])) {
        ::close(wakeSockets[0]);
        ::close(wakeSockets[1]);
        wakeSockets[0] = wakeSockets[1] = -1;
        return;
    }
    state_->notifier = std::make_unique<QSocketNotifier>(wakeSockets[0], QSocketNotifier::Read);
    State* state = state_.get();
    QObject::connect(state_->notifier.get(), &QSocketNotifier::activated, state_->notifier.get(), [state] {
        char bytes[64];
        // Empties the socket before the callback: three signals that arrived together leave three
        // bytes but give one call.
        while (::read(wakeSockets[0], bytes, sizeof bytes) > 0) {
        }
        if (state->onEnd)
            state->onEnd();
    });

    struct sigaction action = {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : kEndSignals) {
        struct sigaction previous = {};
        if (::sigaction(number, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;
        ::sigaction(number, &action, nullptr);
    }
}

SessionEndWatch::~SessionEndWatch()
{
    if (!state_->notifier)
        return;
    // Resets just the signals that still lead to this handler, so one installed since by other
    // code stays in place.
    for (const int number : kEndSignals) {
        struct sigaction current = {};
        if (::sigaction(number, nullptr, &current) == 0 && current.sa_handler == OnEndSignal)
            ::signal(number, SIG_DFL);
    }
    state_->notifier.reset();
    ::close(wakeSockets[0]);
    ::close(wakeSockets[1]);
    wakeSockets[0] = wakeSockets[1] = -1;
}

bool SessionEndWatch::Watching() const { return state_->notifier != nullptr; }

// A signal always reaches the event loop through its byte, never the
// middle of the program's work.
void SessionEndWatch::SetBusy(std::function<bool()>) {}

}  // namespace Platform
