#include "FileProbe.h"

#include "Files.h"

#include <QByteArray>

#include <cerrno>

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
    Platform::EntryStatus status;
    if (!Platform::Examine(path, status))
        return errno == EACCES ? FileKind::Unreadable : FileKind::Missing;
    if (status.kind == Platform::EntryKind::Folder)
        return FileKind::Folder;
    // A pipe would make the open below wait for a writer, a device could
    // hand anything: only a regular file can be a word file.
    if (status.kind != Platform::EntryKind::Regular)
        return FileKind::Special;
    Platform::File file;
    if (!file.Open(path, Platform::File::Mode::ReadNoWait))
        return errno == ENOENT ? FileKind::Missing : FileKind::Unreadable;
    QByteArray head(100, '\0');
    qsizetype got = 0;
    while (got < head.size()) {
        const qint64 n = file.Read(head.data() + got, head.size() - got);
        if (n <= 0)
            break;
        got += static_cast<qsizetype>(n);
    }
    file.Close();
    head.truncate(got);
    return KindOfHeader(head);
}

}  // namespace ADODB
