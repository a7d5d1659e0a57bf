/*
 * Puts complete files under their final names, so that a reader of the name does not find a
 * half-written one. New contents are built under a temporary name in the target's own folder,
 * synced, then linked or renamed to the target, and last the folder itself is synced. One path
 * leaves a file already at the target alone, another replaces it, and a third gives an existing
 * file a second name. Failures come back as false, with a French message made from the errno saved
 * at the failing call.
 */
#include "FileReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Bytes(const QString& path) { return QFile::encodeName(path); }

// Returns false in every case, so a caller can report and leave in one statement. `error` may be
// null, and then the text is dropped. `number` is an errno value taken before any cleanup call
// could change it.
bool Fail(QString* error, const QString& what, int number)
{
    if (error)
        *error = what + QStringLiteral(" : ") + SystemErrorText(number);
    return false;
}

// Makes a rename in the folder of `path` last.
bool SyncFolderOf(const QString& path, QString* error)
{
    const QString folder = QFileInfo(path).path();
    const int fd = ::open(Bytes(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool ok = fd >= 0 && ::fsync(fd) == 0;
    // Saved before close, which may set errno itself; the value is used only when `ok` is false.
    const int number = errno;
    if (fd >= 0)
        ::close(fd);
    return ok || Fail(error, QStringLiteral("Impossible d'enregistrer le dossier %1").arg(folder), number);
}

// The mask can only be read by setting another, so it is put back at once. With a mask of 022 the
// result is 0644.
mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

// Copies the bytes of `source` into a new file `built` and syncs it.
bool CopyBytes(const QString& source, const QString& built, QString* error)
{
    const int in = ::open(Bytes(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return Fail(error, QStringLiteral("Impossible de lire %1").arg(source), errno);
    // O_EXCL makes the open fail if the name already exists, so the copy never writes into another
    // file.
    const int out = ::open(Bytes(built).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, NewFileMode());
    if (out < 0) {
        const int number = errno;
        ::close(in);
        return Fail(error, QStringLiteral("Impossible d'écrire dans le dossier %1").arg(QFileInfo(built).path()),
                    number);
    }
    char buffer[1 << 16];
    bool ok = true;
    int number = 0;
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            number = errno;
            ok = false;
            break;
        }
        // A write may take fewer bytes than asked. If 65536 were read and the first write takes
        // 40000, the next starts at offset 40000 with 25536 left.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                number = errno;
                ok = false;
                break;
            }
            done += w;
        }
        if (!ok)
            break;
    }
    if (ok && ::fsync(out) != 0) {
        number = errno;
        ok = false;
    }
    // Close can report a late write error, but an earlier failure keeps its own number.
    if (::close(out) != 0 && ok) {
        number = errno;
        ok = false;
    }
    ::close(in);
    if (!ok) {
        ::unlink(Bytes(built).constData());
        return Fail(error, QStringLiteral("Impossible de copier %1").arg(source), number);
    }
    return true;
}

}  // namespace

QString SystemErrorText(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return QStringLiteral("accès refusé");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("plus de place sur le disque");
    case EROFS:
        return QStringLiteral("le disque est en lecture seule");
    case ENOENT:
        return QStringLiteral("fichier ou dossier introuvable");
    case ENOTDIR:
        return QStringLiteral("un élément du chemin n'est pas un dossier");
    case EISDIR:
        return QStringLiteral("c'est un dossier");
    case EIO:
        return QStringLiteral("erreur de lecture ou d'écriture du disque");
    default:
        return QStringLiteral("erreur du système %1 (%2)").arg(error).arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

// The same folder means the same file system in the usual case, which link and rename both need.
// For "mots.db" and the random number 42 the name is ".mots.db.0000002a.tmp". The name is not
// reserved: whoever creates the file must still do so exclusively.
QString TemporaryNameBeside(const QString& target)
{
    const QFileInfo info(target);
    for (;;) {
        const QString name = QDir(info.path())
                                 .filePath(QStringLiteral(".%1.%2.tmp")
                                               .arg(info.fileName())
                                               .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        struct stat st {};
        if (::lstat(Bytes(name).constData(), &st) != 0 && errno == ENOENT)
            return name;
    }
}

Renamed RenameWithoutReplacing(const QString& from, const QString& to)
{
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, Bytes(from).constData(), AT_FDCWD, Bytes(to).constData(), RENAME_NOREPLACE) == 0)
        return Renamed::Done;
    if (errno == EEXIST)
        return Renamed::Taken;
    // EINVAL and ENOSYS mean that the file system or the kernel lacks this flag, so the check and
    // the plain rename below take over. Any other error is final, and errno still holds it for the
    // caller.
    if (errno != EINVAL && errno != ENOSYS)
        return Renamed::Failed;
#endif
    struct stat st {};
    if (::lstat(Bytes(to).constData(), &st) == 0)
        return Renamed::Taken;
    return ::rename(Bytes(from).constData(), Bytes(to).constData()) == 0 ? Renamed::Done : Renamed::Failed;
}

// True means that `target` holds a file, not that it is the copy: one that was there first is kept
// and the copy is discarded.
bool CopyIntoPlace(const QString& source, const QString& target, QString* error)
{
    const QString built = TemporaryNameBeside(target);
    if (!CopyBytes(source, built, error))
        return false;
    struct stat st {};
    if (::lstat(Bytes(target).constData(), &st) == 0) {
        ::unlink(Bytes(built).constData());
        return true;
    }
    // Journals beside a name that holds no file belong to no file; the
    // engine would apply them to the new one.
    for (const QString& journal : {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        ::unlink(Bytes(target + journal).constData());
    // A hard link, or else a rename that replaces nothing, makes the name
    // appear only if it is still free.
    if (::link(Bytes(built).constData(), Bytes(target).constData()) == 0) {
        ::unlink(Bytes(built).constData());
    } else if (errno == EEXIST) {
        ::unlink(Bytes(built).constData());
        return true;
    } else {
        const Renamed renamed = RenameWithoutReplacing(built, target);
        // Read before the unlink below, which could overwrite it.
        const int number = errno;
        if (renamed != Renamed::Done)
            ::unlink(Bytes(built).constData());
        if (renamed == Renamed::Taken)
            return true;
        if (renamed == Renamed::Failed)
            return Fail(error, QStringLiteral("Impossible de créer %1").arg(target), number);
    }
    return SyncFolderOf(target, error);
}

// Replaces whatever file `target` names. The contents are synced before the rename, so that after
// a crash the name does not lead to data that never reached the disk. When this fails before the
// rename, `built` stays where it is for the caller to deal with.
bool MoveIntoPlace(const QString& built, const QString& target, QString* error)
{
    const int fd = ::open(Bytes(built).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Fail(error, QStringLiteral("Impossible de lire %1").arg(built), errno);
    const bool synced = ::fsync(fd) == 0;
    const int syncError = errno;
    ::close(fd);
    if (!synced)
        return Fail(error, QStringLiteral("Impossible d'enregistrer %1").arg(built), syncError);
    if (::rename(Bytes(built).constData(), Bytes(target).constData()) != 0)
        return Fail(error, QStringLiteral("Impossible de remplacer %1").arg(target), errno);
    return SyncFolderOf(target, error);
}

// With a hard link both names share one file, so replacing `existing` by a rename later leaves the
// old contents under `name`. A name already taken is an error here, unlike in CopyIntoPlace.
bool KeepUnderSecondName(const QString& existing, const QString& name, QString* error)
{
    if (::link(Bytes(existing).constData(), Bytes(name).constData()) == 0)
        return SyncFolderOf(name, error);
    if (errno == EEXIST)
        return Fail(error, QStringLiteral("Impossible de créer %1").arg(name), EEXIST);
    // Where no link can be made, a separate copy serves instead.
    return CopyIntoPlace(existing, name, error) && QFileInfo::exists(name);
}
