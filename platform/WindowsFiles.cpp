#include "Files.h"

#include "WindowsErrors.h"

#include <QDir>

#include <cerrno>

#include <windows.h>

namespace Platform {

namespace {

// Every handle shares reading, writing and removal, as a POSIX descriptor
// does: the database engine, the other copy of the program and the
// word-list tool open the same file meanwhile.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE Handle(qintptr handle) { return reinterpret_cast<HANDLE>(handle); }

qintptr Stored(HANDLE handle) { return handle == INVALID_HANDLE_VALUE ? -1 : reinterpret_cast<qintptr>(handle); }

// Opens what `path` leads to for asking about it, links followed; folders
// included (FILE_FLAG_BACKUP_SEMANTICS).
HANDLE OpenToAsk(const QString& path, DWORD access)
{
    const std::wstring name = WideName(path);
    return ::CreateFileW(name.c_str(), access, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

qint64 Join(DWORD high, DWORD low) { return static_cast<qint64>((static_cast<quint64>(high) << 32) | low); }

bool FillFromHandle(HANDLE handle, EntryStatus& status)
{
    status = EntryStatus();
    const DWORD type = ::GetFileType(handle);
    if (type != FILE_TYPE_DISK) {
        if (type == FILE_TYPE_UNKNOWN && ::GetLastError() != NO_ERROR)
            return FailWithLastError();
        // A pipe, a console or a device: never a word file. Such handles have
        // no file index; the handle value is unique while it is open.
        status.kind = EntryKind::Special;
        status.identity = FileIdentity(0, 1, static_cast<quint64>(reinterpret_cast<quintptr>(handle)));
        return true;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle, &info))
        return FailWithLastError();
    status.kind = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? EntryKind::Folder : EntryKind::Regular;
    status.identity = FileIdentity(info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow);
    // FILETIME counts 100 ns steps since 1601; only differences matter here.
    status.modifiedNs = Join(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime) * 100;
    status.size = Join(info.nFileSizeHigh, info.nFileSizeLow);
    return true;
}

DWORD Access(File::Mode mode)
{
    switch (mode) {
    case File::Mode::Read:
    case File::Mode::ReadNoWait:
        return GENERIC_READ;
    case File::Mode::ReadWriteNoWait:
        return GENERIC_READ | GENERIC_WRITE;
    case File::Mode::Write:
    case File::Mode::WriteEmptied:
    case File::Mode::CreateNew:
        return GENERIC_WRITE;
    }
    return GENERIC_READ;
}

DWORD Disposition(File::Mode mode)
{
    switch (mode) {
    case File::Mode::WriteEmptied:
        return TRUNCATE_EXISTING;
    case File::Mode::CreateNew:
        return CREATE_NEW;
    default:
        return OPEN_EXISTING;
    }
}

OVERLAPPED At(qint64 offset)
{
    OVERLAPPED place{};
    place.Offset = static_cast<DWORD>(static_cast<quint64>(offset) & 0xFFFFFFFFu);
    place.OffsetHigh = static_cast<DWORD>(static_cast<quint64>(offset) >> 32);
    return place;
}

DWORD Low(qint64 length) { return static_cast<DWORD>(static_cast<quint64>(length) & 0xFFFFFFFFu); }
DWORD High(qint64 length) { return static_cast<DWORD>(static_cast<quint64>(length) >> 32); }

// A lock that another handle holds in the way.
bool LockedByAnother(DWORD error) { return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING; }

}  // namespace

bool Examine(const QString& path, EntryStatus& status)
{
    status = EntryStatus();
    const HANDLE handle = OpenToAsk(path, FILE_READ_ATTRIBUTES);
    if (handle == INVALID_HANDLE_VALUE)
        return FailWithLastError();
    const bool ok = FillFromHandle(handle, status);
    const int error = errno;
    ::CloseHandle(handle);
    errno = error;
    return ok;
}

bool NameTaken(const QString& path)
{
    const std::wstring name = WideName(path);
    // The attributes of the name itself: a link is not followed.
    if (::GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES)
        return true;
    return FailWithLastError();
}

bool FolderWritable(const QString& folder)
{
    if (folder.isEmpty()) {
        errno = ENOENT;
        return false;
    }
    // Windows tells a folder's rights only through its access control list,
    // which the read-only mark of a folder does not follow: the one sure
    // answer is to make a file there, which goes again when closed.
    const QString probe = QDir(folder).filePath(
        QStringLiteral(".tamberlune-%1-%2.tmp").arg(::GetCurrentProcessId()).arg(::GetTickCount64()));
    const std::wstring name = WideName(probe);
    const HANDLE handle = ::CreateFileW(name.c_str(), GENERIC_WRITE, kShareAll, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return FailWithLastError();
    ::CloseHandle(handle);
    return true;
}

namespace {

// Windows tells a file's rights by an opening with them.
bool MayOpen(const QString& path, DWORD access)
{
    const HANDLE handle = OpenToAsk(path, access);
    if (handle == INVALID_HANDLE_VALUE)
        return FailWithLastError();
    ::CloseHandle(handle);
    return true;
}

}  // namespace

bool MayRead(const QString& path) { return MayOpen(path, GENERIC_READ); }

bool MayWrite(const QString& path) { return MayOpen(path, GENERIC_WRITE); }

bool File::Open(const QString& path, Mode mode)
{
    Close();
    const std::wstring name = WideName(path);
    // Binary always: Win32 handles know no text mode, no byte is turned.
    const HANDLE handle = ::CreateFileW(name.c_str(), Access(mode), kShareAll, nullptr, Disposition(mode),
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return FailWithLastError();
    handle_ = Stored(handle);
    return true;
}

bool File::IsOpen() const { return handle_ != -1; }

bool File::Status(EntryStatus& status) const
{
    status = EntryStatus();
    if (!IsOpen()) {
        errno = EBADF;
        return false;
    }
    return FillFromHandle(Handle(handle_), status);
}

qint64 File::Read(char* data, qint64 size)
{
    if (!IsOpen()) {
        errno = EBADF;
        return -1;
    }
    const DWORD asked = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    DWORD got = 0;
    if (!::ReadFile(Handle(handle_), data, asked, &got, nullptr)) {
        // A pipe whose writer has gone is at its end.
        if (::GetLastError() == ERROR_BROKEN_PIPE)
            return 0;
        FailWithLastError();
        return -1;
    }
    return static_cast<qint64>(got);
}

bool File::WriteAll(const char* data, qint64 size)
{
    if (!IsOpen()) {
        errno = EBADF;
        return false;
    }
    qint64 done = 0;
    while (done < size) {
        const qint64 left = size - done;
        const DWORD asked = left > 0x40000000 ? 0x40000000 : static_cast<DWORD>(left);
        DWORD written = 0;
        if (!::WriteFile(Handle(handle_), data + done, asked, &written, nullptr))
            return FailWithLastError();
        if (written == 0) {
            errno = EIO;
            return false;
        }
        done += written;
    }
    return true;
}

bool File::Flush()
{
    if (!IsOpen()) {
        errno = EBADF;
        return false;
    }
    if (::FlushFileBuffers(Handle(handle_)))
        return true;
    if (::GetLastError() != ERROR_ACCESS_DENIED)
        return FailWithLastError();
    // Windows flushes only through a handle that may write, where fsync
    // takes any descriptor: the same file is opened again for writing.
    const HANDLE writer = ::ReOpenFile(Handle(handle_), GENERIC_WRITE, kShareAll, 0);
    if (writer == INVALID_HANDLE_VALUE)
        return FailWithLastError();
    const bool ok = ::FlushFileBuffers(writer) != 0;
    const DWORD error = ::GetLastError();
    ::CloseHandle(writer);
    return ok ? true : FailWith(error);
}

bool File::Close()
{
    if (!IsOpen())
        return true;
    const HANDLE handle = Handle(handle_);
    handle_ = -1;
    return ::CloseHandle(handle) ? true : FailWithLastError();
}

void File::KeepOpenUntilExit() { handle_ = -1; }

File::Locked File::LockRange(qint64 offset, qint64 length, Lock lock)
{
    if (!IsOpen()) {
        errno = EBADF;
        return Locked::Failed;
    }
    OVERLAPPED place = At(offset);
    const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (lock == Lock::Exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    if (::LockFileEx(Handle(handle_), flags, 0, Low(length), High(length), &place))
        return Locked::Taken;
    const DWORD error = ::GetLastError();
    if (LockedByAnother(error)) {
        errno = EAGAIN;
        return Locked::Busy;
    }
    FailWith(error);
    return Locked::Failed;
}

File::Locked File::TestRange(qint64 offset, qint64 length, Lock lock, qint64* holder) const
{
    // Windows has no question for a lock: the lock is taken, and given back
    // at once. Windows does not tell who holds a lock either.
    const Locked taken = const_cast<File*>(this)->LockRange(offset, length, lock);
    if (taken == Locked::Taken) {
        OVERLAPPED place = At(offset);
        ::UnlockFileEx(Handle(handle_), 0, Low(length), High(length), &place);
    } else if (taken == Locked::Busy && holder) {
        *holder = 0;
    }
    return taken;
}

bool FlushFile(const QString& path)
{
    const HANDLE handle = OpenToAsk(path, GENERIC_WRITE);
    if (handle == INVALID_HANDLE_VALUE)
        return FailWithLastError();
    const bool ok = ::FlushFileBuffers(handle) != 0;
    const DWORD error = ::GetLastError();
    ::CloseHandle(handle);
    return ok ? true : FailWith(error);
}

// Windows has no step for a folder's names: a rename made with
// MOVEFILE_WRITE_THROUGH is on the disk when it returns.
bool FlushFolder(const QString&) { return true; }

NameResult AddName(const QString& existing, const QString& name)
{
    const std::wstring from = WideName(existing);
    const std::wstring to = WideName(name);
    if (::CreateHardLinkW(to.c_str(), from.c_str(), nullptr))
        return NameResult::Done;
    const DWORD error = ::GetLastError();
    FailWith(error);
    switch (error) {
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
        return NameResult::Taken;
    case ERROR_INVALID_FUNCTION:
    case ERROR_NOT_SUPPORTED:
    case ERROR_NOT_SAME_DEVICE:
    case ERROR_TOO_MANY_LINKS:
        return NameResult::Unsupported;
    default:
        return NameResult::Failed;
    }
}

NameResult RenameWithoutReplacing(const QString& from, const QString& to)
{
    const std::wstring source = WideName(from);
    const std::wstring target = WideName(to);
    // Without MOVEFILE_REPLACE_EXISTING the system itself refuses a taken
    // name, in the same step.
    if (::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH))
        return NameResult::Done;
    const DWORD error = ::GetLastError();
    FailWith(error);
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? NameResult::Taken : NameResult::Failed;
}

bool ReplaceInOneStep(const QString& from, const QString& to)
{
    const std::wstring source = WideName(from);
    const std::wstring target = WideName(to);
    // One rename of the system, written through to the disk before it
    // returns: the name leads to the old file or to the new one, never to
    // none, whatever ends the program meanwhile.
    if (::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    return FailWithLastError();
}

bool OpenFilesReplaceable() { return false; }

bool RemoveName(const QString& path)
{
    const std::wstring name = WideName(path);
    return ::DeleteFileW(name.c_str()) ? true : FailWithLastError();
}

// A new file takes the rights of its folder (inherited access control
// entries), as the word file it replaces did.
bool CopyRights(const QString&, const QString&) { return true; }

}  // namespace Platform
