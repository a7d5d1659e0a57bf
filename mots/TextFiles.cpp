/*
 * Reads files as bytes, splits bytes into checked UTF-8 lines, and writes text files.
 * WriteTextFile builds a regular file under a temporary name beside its target and moves it into
 * place, so a failed write leaves the old contents alone. Pipes, devices and files in a folder
 * that cannot be written go through WriteInPlace instead. ReadOnly is returned without filling
 * `error`, so the caller has to word that case.
 */
#include "TextFiles.h"

#include "FileReplace.h"
#include "Files.h"
#include "FrenchText.h"
#include "SystemError.h"

#include <QFileInfo>
#include <QUtf8StringView>

#include <cerrno>

namespace {

using Platform::File;

bool Failed(QString* error, const QString& what, int number)
{
    if (error)
        *error = what + FrenchText::Punctuated(QStringLiteral(" : ")) + SystemErrorText(number);
    return false;
}

// Writes into the file as it is: a pipe, a device, or a regular file whose
// folder cannot be written (emptied first).
TextWrite WriteInPlace(const QString& path, const QByteArray& bytes, bool truncate, QString* error)
{
    File file;
    if (!file.Open(path, truncate ? File::Mode::WriteEmptied : File::Mode::Write)) {
        Failed(error, QStringLiteral("impossible d'ouvrir %1").arg(path), errno);
        return TextWrite::Failed;
    }
    const bool written = file.WriteAll(bytes) && (!truncate || file.Flush());
    // Saved before Close, which may change errno.
    const int number = errno;
    file.Close();
    if (!written) {
        Failed(error, QStringLiteral("impossible d'écrire %1").arg(path), number);
        return TextWrite::Failed;
    }
    return TextWrite::Done;
}

}  // namespace

bool ReadTextBytes(const QString& path, QByteArray& bytes, QString* error)
{
    File file;
    if (!file.Open(path, File::Mode::Read))
        return Failed(error, QStringLiteral("impossible de lire %1").arg(path), errno);
    Platform::EntryStatus status;
    // Some systems let a folder be opened for reading. No call has failed at this point, so the
    // error number is given by hand. If the status cannot be had, the reading goes on.
    if (file.Status(status) && status.kind == Platform::EntryKind::Folder)
        return Failed(error, QStringLiteral("impossible de lire %1").arg(path), EISDIR);
    if (!file.ReadAll(bytes))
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
        // Cutting at the byte '\n' never splits a character, as the bytes of a longer UTF-8
        // sequence are all above 127. "a\n\nb\n" gives three lines: the empty one counts, which
        // keeps the numbers true, and the final line end adds none.
        const qsizetype end = rest.indexOf('\n');
        QByteArrayView line = end < 0 ? rest : rest.first(end);
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
        ++number;
        if (line.endsWith('\r'))
            line.chop(1);
        if (!QUtf8StringView(line).isValidUtf8()) {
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
    Platform::EntryStatus status;
    const bool exists = Platform::Examine(target, status);
    if (exists && status.kind != Platform::EntryKind::Regular)
        return WriteInPlace(target, bytes, false, error);
    // A link leads to the file it names, which is the one to change.
    const QFileInfo named(target);
    // A link to a file that does not exist has no canonical path, so its stated target is used and
    // the file is created there.
    const QString path = named.isSymLink() ? (exists ? named.canonicalFilePath() : named.symLinkTarget()) : target;
    // Asked explicitly because on Unix a rename depends on the folder's rights, and would replace
    // a read-only file without complaint.
    if (exists && !Platform::MayWrite(path))
        return TextWrite::ReadOnly;
    const QString folder = QFileInfo(path).path();
    if (exists && !Platform::FolderWritable(folder))
        return WriteInPlace(path, bytes, true, error);

    const QString built = TemporaryNameBeside(path);
    File file;
    if (!file.Open(built, File::Mode::CreateNew)) {
        Failed(error, QStringLiteral("impossible d'écrire dans le dossier %1").arg(folder), errno);
        return TextWrite::Failed;
    }
    const bool written = file.WriteAll(bytes);
    const int number = errno;
    file.Close();
    if (!written) {
        Platform::RemoveName(built);
        Failed(error, QStringLiteral("impossible d'écrire %1").arg(path), number);
        return TextWrite::Failed;
    }
    // Done before the move, so the new file does not appear under the real name with the temporary
    // file's rights.
    if (exists)
        Platform::CopyRights(target, built);
    if (!MoveIntoPlace(built, path, error)) {
        Platform::RemoveName(built);
        return TextWrite::Failed;
    }
    return TextWrite::Done;
}
