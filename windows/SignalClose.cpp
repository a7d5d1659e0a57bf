#include "SignalClose.h"

#include "HandlerGuard.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_UNIX
constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};

// [0] is read by the event loop, [1] written by the handler.
int wakeSockets[2] = {-1, -1};

extern "C" void OnEndSignal(int)
{
    // Only async-signal-safe calls here.
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeSockets[1], &byte, 1);
    errno = savedErrno;
}

bool PrepareSocket(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    return flags != -1 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0 && ::fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
}
#endif

// A modal widget that refuses to close must not keep the program spinning.
constexpr int kMostModalsClosed = 100;
// How often to look again whether the handler under way has ended.
constexpr int kHandlerPollMilliseconds = 20;

}  // namespace

SignalClose::SignalClose(QObject* parent) : QObject(parent)
{
#ifdef Q_OS_UNIX
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, wakeSockets) != 0)
        return;
    if (!PrepareSocket(wakeSockets[0]) || !PrepareSocket(wakeSockets[1])) {
        ::close(wakeSockets[0]);
        ::close(wakeSockets[1]);
        wakeSockets[0] = wakeSockets[1] = -1;
        return;
    }
    notifier_ = new QSocketNotifier(wakeSockets[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SignalClose::OnSignal);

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
#endif
}

SignalClose::~SignalClose()
{
#ifdef Q_OS_UNIX
    if (!notifier_)
        return;
    for (const int number : kEndSignals) {
        struct sigaction current = {};
        if (::sigaction(number, nullptr, &current) == 0 && current.sa_handler == OnEndSignal)
            ::signal(number, SIG_DFL);
    }
    delete notifier_;
    ::close(wakeSockets[0]);
    ::close(wakeSockets[1]);
    wakeSockets[0] = wakeSockets[1] = -1;
#endif
}

void SignalClose::SetMainWindow(QWidget* window)
{
    mainWindow_ = window;
    if (closeWanted_)
        QTimer::singleShot(0, this, &SignalClose::CloseNext);
}

void SignalClose::OnSignal()
{
#ifdef Q_OS_UNIX
    char bytes[64];
    while (::read(wakeSockets[0], bytes, sizeof bytes) > 0) {
    }
#endif
    modalsClosed_ = 0;
    CloseNext();
}

void SignalClose::CloseNext()
{
    closeWanted_ = true;
    // Each modal widget's own event loop has to end before the code that
    // opened it goes on, so they are closed one at a time, from the front.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modalsClosed_ < kMostModalsClosed) {
        ++modalsClosed_;
        modal->close();
        QTimer::singleShot(0, this, &SignalClose::CloseNext);
        return;
    }
    if (!mainWindow_)
        return;  // SetMainWindow goes on from here
    // A handler that lets repaints through (a long batch, a wait for the
    // file) is still in the middle of its work: let it end first.
    if (HandlerRunning()) {
        QTimer::singleShot(kHandlerPollMilliseconds, this, &SignalClose::CloseNext);
        return;
    }
    mainWindow_->close();
}
