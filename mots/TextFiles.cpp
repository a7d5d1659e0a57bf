#include "TextFiles.h"

#include "FileProbe.h"
#include "FileReplace.h"

#include <QFile>
#include <QFileInfo>
#include <QUtf8StringView>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Bytes(const QString& path) { return QFile::encodeName(path); }

bool Failed(QString* error, const QString& what, int number)
{
    if (error)
        *error = what + QStringLiteral(" : ") + SystemErrorText(number);
    return false;
}

bool WriteAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

// Writes into the file as it is: a pipe, a device, or a regular file whose
// folder cannot be written (emptied first).
TextWrite WriteInPlace(const QString& path, const QByteArray& bytes, bool truncate, QString* error)
{
    const int fd = ::open(Bytes(path).constData(), O_WRONLY | O_CLOEXEC | (truncate ? O_TRUNC : 0));
    if (fd < 0) {
        Failed(error, QStringLiteral("impossible d'ouvrir %1").arg(path), errno);
        return TextWrite::Failed;
    }
    const bool written = WriteAll(fd, bytes) && (!truncate || ::fsync(fd) == 0);
    const int number = errno;
    ::close(fd);
    if (!written) {
        Failed(error, QStringLiteral("impossible d'écrire %1").arg(path), number);
        return TextWrite::Failed;
    }
    return TextWrite::Done;
}

}  // namespace

bool ReadTextBytes(const QString& path, QByteArray& bytes, QString* error)
{
    const int fd = ::open(Bytes(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Failed(error, QStringLiteral("impossible de lire %1").arg(path), errno);
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return Failed(error, QStringLiteral("impossible de lire %1").arg(path), EISDIR);
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Failed(error, QStringLiteral("impossible de lire %1").arg(path), EIO);
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Failed(error, QStringLiteral("impossible de lire %1").arg(path), EIO);
    return true;
}

bool Utf8Lines(const QByteArray& bytes, QStringList& lines, int* badLine)
{
    QByteArrayView rest(bytes);
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);
    int number = 0;
    while (!rest.isEmpty()) {
        const qsizetype end = rest.indexOf('\n');
        QByteArrayView line = end < 0 ? rest : rest.first(end);
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
        ++number;
        if (line.endsWith('\r'))
            line.chop(1);
        if (!QUtf8StringView(line).isValidUtf8() || line.contains('\0')) {
            if (badLine)
                *badLine = number;
            return false;
        }
        lines << QString::fromUtf8(line);
    }
    return true;
}

TextWrite WriteTextFile(const QString& target, const QByteArray& bytes, QString* error)
{
    // A pipe or a device is written as it is, also through a link to it
    // (/dev/stdout, a shell's >(…)).
    struct stat st {};
    const bool exists = ::stat(Bytes(target).constData(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode))
        return WriteInPlace(target, bytes, false, error);
    // A link leads to the file it names, which is the one to change.
    const QFileInfo named(target);
    const QString path = named.isSymLink() ? (exists ? named.canonicalFilePath() : named.symLinkTarget()) : target;
    if (exists && ::access(Bytes(path).constData(), W_OK) != 0)
        return TextWrite::ReadOnly;
    const QString folder = QFileInfo(path).path();
    if (exists && !ADODB::FolderWritable(folder))
        return WriteInPlace(path, bytes, true, error);

    const QString built = TemporaryNameBeside(path);
    const int fd = ::open(Bytes(built).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        Failed(error, QStringLiteral("impossible d'écrire dans le dossier %1").arg(folder), errno);
        return TextWrite::Failed;
    }
    const bool written = WriteAll(fd, bytes);
    const int number = errno;
    ::close(fd);
    if (!written) {
        ::unlink(Bytes(built).constData());
        Failed(error, QStringLiteral("impossible d'écrire %1").arg(path), number);
        return TextWrite::Failed;
    }
    if (exists)
        ::chmod(Bytes(built).constData(), st.st_mode & 07777);
    if (!MoveIntoPlace(built, path, error)) {
        ::unlink(Bytes(built).constData());
        return TextWrite::Failed;
    }
    return TextWrite::Done;
}
