#include "FileSteps.h"

#include "FileProbe.h"
#include "FileReplace.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#ifndef _WIN32
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace FileSteps {

namespace {

#ifndef _WIN32
bool SyncPath(const QString& path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}
#endif

bool hardLinksRefused = false;

}  // namespace

void RefuseHardLinks(bool refuse) { hardLinksRefused = refuse; }

bool SyncFile(const QString& path)
{
#ifndef _WIN32
    return SyncPath(path, O_RDONLY);
#else
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.flush();
#endif
}

bool SyncFolder(const QString& folder)
{
#ifndef _WIN32
    return SyncPath(folder, O_RDONLY | O_DIRECTORY);
#else
    Q_UNUSED(folder);
    return true;
#endif
}

NameResult AddName(const QString& from, const QString& to)
{
    if (hardLinksRefused)
        return NameResult::Unsupported;
#ifndef _WIN32
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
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
#else
    Q_UNUSED(from);
    Q_UNUSED(to);
    return NameResult::Unsupported;
#endif
}

NameResult RenameNoReplace(const QString& from, const QString& to)
{
    switch (RenameWithoutReplacing(from, to)) {
    case Renamed::Done:
        return NameResult::Done;
    case Renamed::Taken:
        return NameResult::Taken;
    case Renamed::Failed:
        break;
    }
    return NameResult::Failed;
}

bool ReplaceInOneStep(const QString& from, const QString& to)
{
#ifndef _WIN32
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#else
    return QFile::remove(to) && QFile::rename(from, to);
#endif
}

NameResult CopyWhole(const QString& from, const QString& to, const QString& through)
{
    QFile::remove(through);
    const NameResult result = !QFile::copy(from, through) ? NameResult::Failed
        : SyncFile(through)                               ? RenameNoReplace(through, to)
                                                          : NameResult::Failed;
    if (result != NameResult::Done) {
        // The system's error tells why; the clean-up must not replace it.
        const int error = errno;
        QFile::remove(through);
        errno = error;
    }
    return result;
}

bool SameBytes(const QString& a, const QString& b)
{
    QFile first(a), second(b);
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly) || first.size() != second.size())
        return false;
    while (!first.atEnd()) {
        if (first.read(1 << 16) != second.read(1 << 16))
            return false;
    }
    return true;
}

bool SameFile(const QString& a, const QString& b)
{
#ifndef _WIN32
    unsigned long long deviceA = 0, inodeA = 0, deviceB = 0, inodeB = 0;
    return ADODB::FileIdentity(a, deviceA, inodeA) && ADODB::FileIdentity(b, deviceB, inodeB) && deviceA == deviceB
        && inodeA == inodeB;
#else
    return QFileInfo(a) == QFileInfo(b);
#endif
}

QString LastSystemError() { return SystemErrorText(errno); }

}  // namespace FileSteps
