#include "FileProbe.h"

#include <QFile>
#include <QFileInfo>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace ADODB {

FileKind ProbeFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return FileKind::Missing;
    if (info.isDir())
        return FileKind::Folder;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileKind::Unreadable;
    const QByteArray head = file.read(100);
    // An SQLite file starts with this 16-byte text; an empty file would be
    // taken by the engine for a new empty database and is refused here.
    if (head.size() >= 100 && head.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return FileKind::SQLite;
    const QByteArray signature = head.mid(4, 15);
    if (signature == "Standard Jet DB" || signature == "Standard ACE DB")
        return FileKind::Access;
    return FileKind::Other;
}

QString WalPath(const QString& path) { return path + QStringLiteral("-wal"); }
QString ShmPath(const QString& path) { return path + QStringLiteral("-shm"); }

void MatchJournalsToFile(const QString& path)
{
    // Judged by the permission bits, not by what this process may do: the
    // journals follow the owner's right to write the file itself.
    const QFileInfo file(path);
    if (!(file.permissions() & QFileDevice::WriteOwner))
        return;
    for (const QString& journal : {WalPath(path), ShmPath(path)}) {
        const QFileInfo info(journal);
        if (info.exists() && info.isFile() && !info.isSymLink() && info.ownerId() == file.ownerId()
            && !(info.permissions() & QFileDevice::WriteOwner))
            QFile::setPermissions(journal, info.permissions() | QFileDevice::WriteOwner);
    }
}

bool FileIdentity(const QString& path, unsigned long long& device, unsigned long long& inode)
{
#ifndef _WIN32
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    device = static_cast<unsigned long long>(st.st_dev);
    inode = static_cast<unsigned long long>(st.st_ino);
    return true;
#else
    // An open file cannot be deleted or replaced on Windows.
    Q_UNUSED(path);
    device = inode = 0;
    return true;
#endif
}

}  // namespace ADODB
