#include "FileProbe.h"

#include <QByteArray>

#include <QFile>
#include <QFileInfo>
#include <cerrno>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ADODB {

namespace {

FileKind KindOfHeader(const QByteArray& head)
{
    // An SQLite file starts with this 16-byte text; an empty file would be
    // taken by the engine for a new empty database and is refused here.
    if (head.size() >= 100 && head.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return FileKind::SQLite;
    const QByteArray signature = head.mid(4, 15);
    if (signature == "Standard Jet DB" || signature == "Standard ACE DB")
        return FileKind::Access;
    return FileKind::Other;
}

}  // namespace

FileKind ProbeFile(const QString& path)
{
#ifndef _WIN32
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return errno == EACCES ? FileKind::Unreadable : FileKind::Missing;
    if (S_ISDIR(st.st_mode))
        return FileKind::Folder;
    // A pipe would make the open below wait for a writer, a device could
    // hand anything: only a regular file can be a word file.
    if (!S_ISREG(st.st_mode))
        return FileKind::Special;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errno == ENOENT ? FileKind::Missing : FileKind::Unreadable;
    QByteArray head(100, '\0');
    qsizetype got = 0;
    while (got < head.size()) {
        const ssize_t n = ::read(fd, head.data() + got, static_cast<size_t>(head.size() - got));
        if (n <= 0)
            break;
        got += n;
    }
    ::close(fd);
    head.truncate(got);
    return KindOfHeader(head);
#else
    const QFileInfo info(path);
    if (!info.exists())
        return FileKind::Missing;
    if (info.isDir())
        return FileKind::Folder;
    if (!info.isFile())
        return FileKind::Special;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileKind::Unreadable;
    return KindOfHeader(file.read(100));
#endif
}

bool FileIdentity(const QString& path, unsigned long long& device, unsigned long long& inode)
{
    FileStamp stamp;
    if (!StampOf(path, stamp))
        return false;
    device = stamp.device;
    inode = stamp.inode;
    return true;
}

bool StampOf(const QString& path, FileStamp& stamp)
{
    stamp = FileStamp();
#ifndef _WIN32
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    stamp.device = static_cast<unsigned long long>(st.st_dev);
    stamp.inode = static_cast<unsigned long long>(st.st_ino);
    stamp.modifiedNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    stamp.size = static_cast<long long>(st.st_size);
#else
    // An open file cannot be deleted or replaced on Windows.
    Q_UNUSED(path);
#endif
    return true;
}

bool FolderWritable(const QString& folder)
{
    if (folder.isEmpty())
        return false;
#ifndef _WIN32
    return ::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK, AT_EACCESS) == 0;
#else
    return QFileInfo(folder).isWritable();
#endif
}

}  // namespace ADODB
