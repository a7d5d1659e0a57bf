#include "WordFileLock.h"

#include "StatementActivity.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace WordFileLock {

namespace {

struct flock OneByte(short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = static_cast<off_t>(kInUseByte);
    lock.l_len = 1;
    lock.l_pid = 0;
    return lock;
}

// Whether the open file is still the one that the path names.
bool StillNamed(int fd, const QByteArray& path)
{
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::stat(path.constData(), &named) == 0 && open.st_dev == named.st_dev
        && open.st_ino == named.st_ino;
}

bool Busy(int error) { return error == EAGAIN || error == EACCES; }

// Opens the file without waiting: a pipe with no writer or a device would
// hold a plain open. Anything but a regular file gives -1, and the start
// then tells the user what the file is.
int OpenRegular(const QByteArray& name, int mode)
{
    const int fd = ::open(name.constData(), mode | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

// Tells the windows that the start waits, as a statement waiting for a
// lock does, and that it is over.
class WaitSign {
public:
    WaitSign() = default;
    WaitSign(const WaitSign&) = delete;
    WaitSign& operator=(const WaitSign&) = delete;
    ~WaitSign()
    {
        if (told_)
            StatementActivity::Notify(StatementActivity::Event::Finished);
    }
    void Tell()
    {
        told_ = true;
        StatementActivity::Notify(StatementActivity::Event::Waiting);
    }

private:
    bool told_ = false;
};

}  // namespace

Mark HoldWhileRunning(const QString& path, int waitMs)
{
    const QByteArray name = QFile::encodeName(path);
    QElapsedTimer waited;
    waited.start();
    WaitSign waiting;
    for (;;) {
        // Kept open for the life of the process: closing any handle of the
        // file would drop the engine's locks on it.
        const int fd = OpenRegular(name, O_RDONLY);
        if (fd < 0)
            return Mark::None;
        struct flock lock = OneByte(F_RDLCK);
        if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) {
            if (StillNamed(fd, name))
                return Mark::Held;
            ::close(fd);  // replaced meanwhile by the tool: mark the new file
            continue;
        }
        const int error = errno;
        ::close(fd);
        if (!Busy(error))
            return Mark::None;
        if (waited.elapsed() >= waitMs)
            return Mark::ToolBusy;
        waiting.Tell();
        QThread::msleep(50);
    }
}

ExclusiveClaim::~ExclusiveClaim() { Release(); }

void ExclusiveClaim::Release()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

Claim ExclusiveClaim::Take(const QString& path)
{
    Release();
    const QByteArray name = QFile::encodeName(path);
    for (int attempt = 0; attempt < 5; ++attempt) {
        int fd = OpenRegular(name, O_RDWR);
        if (fd < 0 && errno == ENOENT)
            return Claim::Missing;
        if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
            // A file that cannot be written: only ask whether it is in use.
            fd = OpenRegular(name, O_RDONLY);
            if (fd < 0)
                return Claim::Failed;
            struct flock probe = OneByte(F_WRLCK);
            const bool asked = ::fcntl(fd, F_OFD_GETLK, &probe) == 0;
            ::close(fd);
            if (!asked)
                return Claim::Failed;
            return probe.l_type == F_UNLCK ? Claim::ReadOnly : Claim::InUse;
        }
        if (fd < 0)
            return Claim::Failed;
        struct flock lock = OneByte(F_WRLCK);
        if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
            const int error = errno;
            ::close(fd);
            return Busy(error) ? Claim::InUse : Claim::Failed;
        }
        if (StillNamed(fd, name)) {
            fd_ = fd;
            return Claim::Claimed;
        }
        ::close(fd);
    }
    return Claim::Failed;
}

}  // namespace WordFileLock
