/*
 * Answers questions about files and changes them through POSIX calls, mostly returning a plain
 * result and leaving errno to tell the cause. Paths pass through Name into the system's encoding,
 * and both Examine and File::Status report through Fill, so a path and an open file are described
 * alike. File holds one descriptor in handle_, negative when closed, which its reads, writes,
 * flushes and locks use. The free functions take paths instead.
 */
#include "Files.h"

#include <QFile>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

QByteArray Name(const QString& path) { return QFile::encodeName(path); }

int Descriptor(qintptr handle) { return static_cast<int>(handle); }

EntryKind KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return EntryKind::Folder;
    if (S_ISREG(mode))
        return EntryKind::Regular;
    return EntryKind::Special;
}

void Fill(const struct stat& st, EntryStatus& status)
{
    status.kind = KindOf(st.st_mode);
    // Device and inode together identify a file, so two hard links to it get equal identities.
    status.identity = FileIdentity(static_cast<quint64>(st.st_dev), 0, static_cast<quint64>(st.st_ino));
    // Whole seconds are scaled before the nanoseconds are added: 5 s and 7 ns give 5000000007.
    status.modifiedNs = static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    status.size = static_cast<qint64>(st.st_size);
}

int OpenFlags(File::Mode mode)
{
    switch (mode) {
    case File::Mode::Read:
        return O_RDONLY;
    case File::Mode::ReadNoWait:
        // O_NONBLOCK lets the opening of a pipe with no writer return at once; O_NOCTTY keeps a
        // terminal from becoming the controlling one.
        return O_RDONLY | O_NONBLOCK | O_NOCTTY;
    case File::Mode::ReadWriteNoWait:
        return O_RDWR | O_NONBLOCK | O_NOCTTY;
    case File::Mode::Write:
        return O_WRONLY;
    case File::Mode::WriteEmptied:
        return O_WRONLY | O_TRUNC;
    case File::Mode::CreateNew:
        return O_WRONLY | O_CREAT | O_EXCL;
    }
    return O_RDONLY;
}

struct flock Range(short type, qint64 offset, qint64 length)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = static_cast<off_t>(offset);
    lock.l_len = static_cast<off_t>(length);
    // The kernel refuses an open file description lock request whose l_pid is not zero.
    lock.l_pid = 0;
    return lock;
}

short LockType(File::Lock lock) { return lock == File::Lock::Shared ? F_RDLCK : F_WRLCK; }

bool Busy(int error) { return error == EAGAIN || error == EACCES; }

bool SyncPath(const QString& path, int flags)
{
    const int fd = ::open(Name(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    // close may set errno itself, so the number fsync left is kept for the caller.
    const int number = errno;
    ::close(fd);
    errno = number;
    return ok;
}

}  // namespace

bool Examine(const QString& path, EntryStatus& status)
{
    status = EntryStatus();
    struct stat st {};
    if (::stat(Name(path).constData(), &st) != 0)
        return false;
    Fill(st, status);
    return true;
}

bool NameTaken(const QString& path)
{
    struct stat st {};
    // lstat does not follow a link, so one whose target is gone still counts as a taken name.
    return ::lstat(Name(path).constData(), &st) == 0;
}

bool FolderWritable(const QString& folder)
{
    if (folder.isEmpty()) {
        errno = ENOENT;
        return false;
    }
    // Adding an entry needs search permission as well as write; AT_EACCESS judges by the effective
    // ids, as the operation itself would.
    return ::faccessat(AT_FDCWD, Name(folder).constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool MayRead(const QString& path) { return ::access(Name(path).constData(), R_OK) == 0; }

bool MayWrite(const QString& path) { return ::access(Name(path).constData(), W_OK) == 0; }

bool File::Open(const QString& path, Mode mode)
{
    Close();
    // The rights count for CreateNew, less the umask: 022 leaves 0644.
    const int fd = ::open(Name(path).constData(), OpenFlags(mode) | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    handle_ = fd;
    return true;
}

bool File::IsOpen() const { return handle_ >= 0; }

bool File::Status(EntryStatus& status) const
{
    status = EntryStatus();
    struct stat st {};
    if (handle_ < 0) {
        errno = EBADF;
        return false;
    }
    if (::fstat(Descriptor(handle_), &st) != 0)
        return false;
    Fill(st, status);
    return true;
}

qint64 File::Read(char* data, qint64 size)
{
    for (;;) {
        const ssize_t n = ::read(Descriptor(handle_), data, static_cast<size_t>(size));
        if (n < 0 && errno == EINTR)
            continue;
        return static_cast<qint64>(n);
    }
}

bool File::WriteAll(const char* data, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t written = ::write(Descriptor(handle_), data + done, static_cast<size_t>(size - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return false;
        // A write of nothing sets no errno, and retrying it could loop forever, so it is reported
        // as EIO.
        if (written == 0) {
            errno = EIO;
            return false;
        }
        done += written;
    }
    return true;
}

bool File::Flush() { return ::fsync(Descriptor(handle_)) == 0; }

bool File::Close()
{
    if (handle_ < 0)
        return true;
    const int fd = Descriptor(handle_);
    // Forgotten before close is tried, so a failed close is never repeated on a number that may
    // already serve another file.
    handle_ = -1;
    return ::close(fd) == 0;
}

// Drops the number without closing it: the descriptor, and the locks taken through it, outlive
// this object.
void File::KeepOpenUntilExit() { handle_ = -1; }

File::Locked File::LockRange(qint64 offset, qint64 length, Lock lock)
{
    struct flock range = Range(LockType(lock), offset, length);
    // The lock belongs to the open file, not the process, so two separate opens conflict even
    // within one process. The call never waits.
    if (::fcntl(Descriptor(handle_), F_OFD_SETLK, &range) == 0)
        return Locked::Taken;
    return Busy(errno) ? Locked::Busy : Locked::Failed;
}

File::Locked File::TestRange(qint64 offset, qint64 length, Lock lock, qint64* holder) const
{
    struct flock range = Range(LockType(lock), offset, length);
    if (::fcntl(Descriptor(handle_), F_OFD_GETLK, &range) != 0)
        return Locked::Failed;
    // The kernel overwrites range with a conflicting lock, or sets F_UNLCK when there is none.
    // Taken here means the lock could be had, not that it is now held.
    if (range.l_type == F_UNLCK)
        return Locked::Taken;
    // An open file description's lock has no owning process: l_pid is -1.
    if (holder)
        *holder = range.l_pid > 0 ? static_cast<qint64>(range.l_pid) : 0;
    return Locked::Busy;
}

bool FlushFile(const QString& path) { return SyncPath(path, O_RDONLY); }

bool FlushFolder(const QString& folder) { return SyncPath(folder, O_RDONLY | O_DIRECTORY); }

NameResult AddName(const QString& existing, const QString& name)
{
    if (::link(Name(existing).constData(), Name(name).constData()) == 0)
        return NameResult::Done;
    switch (errno) {
    case EEXIST:
        return NameResult::Taken;
    case EPERM:
    case EOPNOTSUPP:
    case EXDEV:
    case EMLINK:
        return NameResult::Unsupported;
    default:
        return NameResult::Failed;
    }
}

NameResult RenameWithoutReplacing(const QString& from, const QString& to)
{
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, Name(from).constData(), AT_FDCWD, Name(to).constData(), RENAME_NOREPLACE) == 0)
        return NameResult::Done;
    if (errno == EEXIST)
        return NameResult::Taken;
    // EINVAL comes from a file system without this flag and ENOSYS from a kernel without the call;
    // both go on to the plain rename below.
    if (errno != EINVAL && errno != ENOSYS)
        return NameResult::Failed;
#endif
    if (NameTaken(to))
        return NameResult::Taken;
    return ::rename(Name(from).constData(), Name(to).constData()) == 0 ? NameResult::Done : NameResult::Failed;
}

bool ReplaceInOneStep(const QString& from, const QString& to)
{
    return ::rename(Name(from).constData(), Name(to).constData()) == 0;
}

// rename may replace a file that is open: whoever has it open keeps the old contents.
bool OpenFilesReplaceable() { return true; }

bool RemoveName(const QString& path) { return ::unlink(Name(path).constData()) == 0; }

bool CopyRights(const QString& from, const QString& to)
{
    struct stat st {};
    if (::stat(Name(from).constData(), &st) != 0)
        return false;
    // The owner and group where this user may give them (the superuser any,
    // others only a group of their own); the rights after, as a change of
    // owner clears some of them.
    if (::chown(Name(to).constData(), st.st_uid, st.st_gid) != 0)
        (void)!::chown(Name(to).constData(), static_cast<uid_t>(-1), st.st_gid);
    // The mask drops the file type bits: 0100640 becomes 0640.
    return ::chmod(Name(to).constData(), st.st_mode & 07777) == 0;
}

}  // namespace Platform
