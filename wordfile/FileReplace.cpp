#include "FileReplace.h"

#include "Files.h"
#include "FrenchText.h"
#include "SystemError.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>

namespace {

bool Fail(QString* error, const QString& what, int number)
{
    if (error)
        *error = what + FrenchText::Punctuated(QStringLiteral(" : ")) + SystemErrorText(number);
    return false;
}

// Makes a rename in the folder of `path` last.
bool FlushFolderOf(const QString& path, QString* error)
{
    const QString folder = QFileInfo(path).path();
    return Platform::FlushFolder(folder)
        || Fail(error, QStringLiteral("Impossible d'enregistrer le dossier %1").arg(folder), errno);
}

// Copies the bytes of `source` into a new file `built` and flushes it.
bool CopyBytes(const QString& source, const QString& built, QString* error)
{
    Platform::File in;
    if (!in.Open(source, Platform::File::Mode::Read))
        return Fail(error, QStringLiteral("Impossible de lire %1").arg(source), errno);
    Platform::File out;
    if (!out.Open(built, Platform::File::Mode::CreateNew))
        return Fail(error, QStringLiteral("Impossible d'écrire dans le dossier %1").arg(QFileInfo(built).path()),
                    errno);
    char buffer[1 << 16];
    bool ok = true;
    int number = 0;
    for (;;) {
        const qint64 n = in.Read(buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0 || !out.WriteAll(buffer, n)) {
            number = errno;
            ok = false;
            break;
        }
    }
    if (ok && !out.Flush()) {
        number = errno;
        ok = false;
    }
    if (!out.Close() && ok) {
        number = errno;
        ok = false;
    }
    in.Close();
    if (!ok) {
        Platform::RemoveName(built);
        return Fail(error, QStringLiteral("Impossible de copier %1").arg(source), number);
    }
    return true;
}

}  // namespace

QString TemporaryNameBeside(const QString& target)
{
    const QFileInfo info(target);
    for (;;) {
        const QString name = QDir(info.path())
                                 .filePath(QStringLiteral(".%1.%2.tmp")
                                               .arg(info.fileName())
                                               .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        // A name that cannot even be asked about (a file on the way, a
        // name too long, a folder that may not be searched) is handed on:
        // creating it then fails and says why, where asking again would
        // never end.
        if (!Platform::NameTaken(name))
            return name;
    }
}

bool CopyIntoPlace(const QString& source, const QString& target, QString* error, bool* placed)
{
    if (placed)
        *placed = false;
    const QString built = TemporaryNameBeside(target);
    if (!CopyBytes(source, built, error))
        return false;
    if (Platform::NameTaken(target)) {
        Platform::RemoveName(built);
        return true;
    }
    // Journals beside a name that holds no file belong to no file; the
    // engine would apply them to the new one.
    for (const QString& journal : {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        Platform::RemoveName(target + journal);
    // A hard link, or else a rename that replaces nothing, makes the name
    // appear only if it is still free.
    switch (Platform::AddName(built, target)) {
    case Platform::NameResult::Done:
        Platform::RemoveName(built);
        if (placed)
            *placed = true;
        break;
    case Platform::NameResult::Taken:
        Platform::RemoveName(built);
        return true;
    case Platform::NameResult::Unsupported:
    case Platform::NameResult::Failed: {
        const Platform::NameResult renamed = Platform::RenameWithoutReplacing(built, target);
        const int number = errno;
        if (renamed != Platform::NameResult::Done)
            Platform::RemoveName(built);
        if (renamed == Platform::NameResult::Taken)
            return true;
        if (renamed != Platform::NameResult::Done)
            return Fail(error, QStringLiteral("Impossible de créer %1").arg(target), number);
        if (placed)
            *placed = true;
        break;
    }
    }
    return FlushFolderOf(target, error);
}

bool MoveIntoPlace(const QString& built, const QString& target, QString* error)
{
    Platform::File file;
    if (!file.Open(built, Platform::File::Mode::Read))
        return Fail(error, QStringLiteral("Impossible de lire %1").arg(built), errno);
    const bool flushed = file.Flush();
    const int flushError = errno;
    file.Close();
    if (!flushed)
        return Fail(error, QStringLiteral("Impossible d'enregistrer %1").arg(built), flushError);
    if (!Platform::ReplaceInOneStep(built, target))
        return Fail(error, QStringLiteral("Impossible de remplacer %1").arg(target), errno);
    return FlushFolderOf(target, error);
}

bool KeepUnderSecondName(const QString& existing, const QString& name, QString* error)
{
    switch (Platform::AddName(existing, name)) {
    case Platform::NameResult::Done:
        return FlushFolderOf(name, error);
    case Platform::NameResult::Taken:
        return Fail(error, QStringLiteral("Impossible de créer %1").arg(name), EEXIST);
    case Platform::NameResult::Unsupported:
    case Platform::NameResult::Failed:
        break;
    }
    // A file another process made under `name` meanwhile is no copy of
    // `existing`.
    bool placed = false;
    if (!CopyIntoPlace(existing, name, error, &placed))
        return false;
    return placed || Fail(error, QStringLiteral("Impossible de créer %1").arg(name), EEXIST);
}
