/*
 * Brings Qt paths and Win32 error codes into the forms each side expects. Failing system calls end
 * in FailWith or FailWithLastError, which translate the code through ErrnoOf and leave it in errno
 * for the caller.
 */
#include "WindowsErrors.h"

#include <QDir>

#include <cerrno>

#include <windows.h>

namespace Platform {

std::wstring WideName(const QString& path)
{
    const QString native = QDir::toNativeSeparators(path);
    // wchar_t has 16 bits on Windows, so the UTF-16 units are copied as they stand.
    return std::wstring(reinterpret_cast<const wchar_t*>(native.utf16()), static_cast<size_t>(native.size()));
}

int ErrnoOf(unsigned long error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_INVALID_DRIVE:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    // A file held by another program counts as refused access, as missing rights do.
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_PRIVILEGE_NOT_HELD:
    case ERROR_CURRENT_DIRECTORY:
        return EACCES;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_DIR_NOT_EMPTY:
        return ENOTEMPTY;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_PARAMETER:
        return EINVAL;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    case ERROR_INVALID_HANDLE:
        return EBADF;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
        return EPIPE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
        return ENOSYS;
    // An unlisted code becomes a general input/output error, so errno is never left at zero.
    default:
        return EIO;
    }
}

// The constant false lets a caller set errno and report failure in one return statement.
bool FailWith(unsigned long error)
{
    errno = ErrnoOf(error);
    return false;
}

// Must come before any other system call, such as CloseHandle, that could replace the last error.
bool FailWithLastError() { return FailWith(::GetLastError()); }

}  // namespace Platform
