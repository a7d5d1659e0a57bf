#include "ChildWork.h"

#include <QDeadlineTimer>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void WriteAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        data += written;
        left -= written;
    }
}

// Reads until the end of the pipe or the deadline; false on the deadline.
bool ReadAll(int fd, QDeadlineTimer deadline, QByteArray& bytes)
{
    char buffer[65536];
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        const qint64 wait = deadline.remainingTime();
        if (wait == 0)
            return false;
        const int polled = ::poll(&ready, 1, static_cast<int>(qMin<qint64>(wait, 1000)));
        if (polled < 0 && errno != EINTR)
            return false;
        if (polled <= 0)
            continue;
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0;
        bytes.append(buffer, static_cast<qsizetype>(got));
    }
}

// The child's standard output and error lead nowhere: what the library
// writes there, in English, is not for the user.
void DiscardOutput()
{
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0)
        return;
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    ::close(null);
}

}  // namespace

ChildResult RunInChild(const char* name, const QByteArray& input, int limitMs, QByteArray& result)
{
    const ChildWorkFunction work = FindChildWork(name);
    if (!work)
        return ChildResult::Unavailable;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return ChildResult::Unavailable;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return ChildResult::Unavailable;
    }
    if (pid == 0) {
        // A crash ends the child at once, as it would without the handlers
        // a parent may have set up.
        for (const int crash : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
            ::signal(crash, SIG_DFL);
        ::close(fds[0]);
        DiscardOutput();
        WriteAll(fds[1], work(input));
        ::close(fds[1]);
        ::_exit(0);
    }
    ::close(fds[1]);
    QByteArray bytes;
    const bool whole = ReadAll(fds[0], QDeadlineTimer(limitMs), bytes);
    ::close(fds[0]);
    if (!whole)
        ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!whole || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return ChildResult::Failed;
    result = bytes;
    return ChildResult::Done;
}

bool RunAskedChildWork(int, char*[], int&)
{
    // The work runs in a copy of the process: no run of the program is
    // ever started for it.
    return false;
}
