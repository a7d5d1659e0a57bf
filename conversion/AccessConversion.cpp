#include "AccessConversion.h"

#include "AccessWords.h"
#include "ConvertedFile.h"
#include "FileProbe.h"
#include "FileReplace.h"
#include "FileSteps.h"
#include "Files.h"
#include "SystemError.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStorageInfo>

#include <cerrno>

namespace {

std::function<void(const char*)> stepObserver;

void Reached(const char* step)
{
    if (stepObserver)
        stepObserver(step);
}

// The new file is built under this name beside its final place.
QString BuildingName(const QString& path) { return path + QStringLiteral(".conversion"); }

QString FolderOf(const QString& path) { return QDir::toNativeSeparators(QFileInfo(path).absolutePath()); }

bool Fail(ConversionReport& report, ConversionOutcome outcome)
{
    report.outcome = outcome;
    return false;
}

// Reads the Access file and chooses the words to keep.
bool ReadWords(const QString& accessPath, ConversionReport& report, const QString& password)
{
    if (ADODB::ProbeFile(accessPath) != ADODB::FileKind::Access)
        return Fail(report, ConversionOutcome::NotAccess);
    AccessWordTable table = ReadAccessWords(accessPath, password);
    report.jetVersion = table.jetVersion;
    switch (table.outcome) {
    case AccessReadOutcome::Damaged:
        return Fail(report, ConversionOutcome::Damaged);
    case AccessReadOutcome::PasswordProtected:
        return Fail(report, ConversionOutcome::PasswordProtected);
    case AccessReadOutcome::WrongPassword:
        return Fail(report, ConversionOutcome::WrongPassword);
    case AccessReadOutcome::Encrypted:
        return Fail(report, ConversionOutcome::Encrypted);
    case AccessReadOutcome::NewerFormat:
        return Fail(report, ConversionOutcome::NewerFormat);
    case AccessReadOutcome::UnusableColumn:
        report.missingColumn = table.missingColumn;
        report.columnKind = table.columnKind;
        return Fail(report, ConversionOutcome::UnusableColumn);
    case AccessReadOutcome::NoWordTable:
        report.tables = table.tables;
        return Fail(report, ConversionOutcome::NoWordTable);
    case AccessReadOutcome::MissingColumn:
        report.missingColumn = table.missingColumn;
        return Fail(report, ConversionOutcome::MissingColumn);
    case AccessReadOutcome::Read:
        break;
    }
    report.hadDisponible = table.hasDisponible;
    report.words = SelectWords(std::move(table.rows));
    if (!report.words.fits)
        return Fail(report, ConversionOutcome::TooManyWords);
    // A list with no word to draw would replace one that has some.
    const auto& perType = report.words.perType;
    if (perType[0] + perType[1] + perType[2] == 0)
        return Fail(report, ConversionOutcome::NoWords);
    return true;
}

bool Write(const QString& building, ConversionReport& report)
{
    RemoveWithJournal(building);
    const WriteResult written = WriteConvertedFile(building, report.words);
    report.detail = written.detail;
    switch (written.outcome) {
    case WriteOutcome::Written:
        return true;
    case WriteOutcome::FolderNotWritable:
        return Fail(report, ConversionOutcome::FolderNotWritable);
    case WriteOutcome::DiskFull:
        return Fail(report, ConversionOutcome::DiskFull);
    case WriteOutcome::Failed:
        break;
    }
    return Fail(report, ConversionOutcome::WriteFailed);
}

QString LockPath(const QString& dbPath) { return dbPath + QStringLiteral(".conversion-lock"); }

// Below this, a lock that could not be written tells a full disk.
constexpr qint64 kRoomForALock = 64 * 1024;

// Takes the conversion's lock, waiting up to `waitMs` for another copy.
// A lock left by a killed process names it and is taken over at once; one
// left empty, by a process killed while making it, names nobody and would
// only be taken once thirty seconds old: an empty lock of a second or more
// (it is written as soon as made) is removed.
bool TakeLock(QLockFile& lock, const QString& path, int waitMs)
{
    QDeadlineTimer deadline(waitMs);
    for (;;) {
        if (lock.tryLock(waitMs > 0 ? 100 : 0))
            return true;
        if (lock.error() != QLockFile::LockFailedError)
            return false;
        const QFileInfo left(path);
        if (left.exists() && left.size() == 0 && left.lastModified().msecsTo(QDateTime::currentDateTime()) >= 1000
            && QFile::remove(path))
            continue;
        if (deadline.hasExpired())
            return false;
    }
}

// Journals of an earlier SQLite file of that name would be taken by the
// engine for the new file's own.
void RemoveStaleJournals(const QString& path)
{
    for (const char* journal : {"-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(journal));
}

// What a file step that failed means, told from the system's last error;
// the new file being built, if any, goes.
bool FailedStep(ConversionReport& report, const QString& building = QString())
{
    const int error = errno;
    report.detail = LastSystemErrorText();
    if (!building.isEmpty())
        RemoveWithJournal(building);
    return Fail(report,
                error == EACCES || error == EPERM || error == EROFS ? ConversionOutcome::FolderNotWritable
                    : error == ENOSPC                               ? ConversionOutcome::DiskFull
                                                                    : ConversionOutcome::WriteFailed);
}

}  // namespace

QString KeptAccessName(const QString& dbPath)
{
    const QFileInfo info(dbPath);
    const QDir folder = info.absoluteDir();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 1;; ++n) {
        const QString name = info.completeBaseName() + QStringLiteral(" (Access)")
            + (n == 1 ? QString() : QLatin1Char(' ') + QString::number(n)) + suffix;
        const QString candidate = QDir::toNativeSeparators(folder.filePath(name));
        if (!QFileInfo(candidate).exists() && !QFileInfo(candidate).isSymLink())
            return candidate;
        // Left by a conversion stopped once the kept name was given.
        if (FileSteps::SameFile(candidate, dbPath) || FileSteps::SameBytes(candidate, dbPath))
            return candidate;
    }
}

bool ConvertAccessFile(const QString& accessPath, const QString& targetPath, ConversionReport& report,
                       const QString& password)
{
    report = ConversionReport();
    report.accessPath = accessPath;
    report.targetPath = targetPath;
    report.folder = FolderOf(targetPath);
    if (QFileInfo::exists(targetPath) || QFileInfo(targetPath).isSymLink())
        return Fail(report, ConversionOutcome::TargetExists);
    if (!ReadWords(accessPath, report, password))
        return false;
    // A name of its own: two processes may make the same file at once.
    const QString building = TemporaryNameBeside(targetPath);
    if (!Write(building, report))
        return false;
    RemoveStaleJournals(targetPath);
    switch (Platform::RenameWithoutReplacing(building, targetPath)) {
    case Platform::NameResult::Done:
        break;
    case Platform::NameResult::Taken:
        RemoveWithJournal(building);
        return Fail(report, ConversionOutcome::TargetExists);
    case Platform::NameResult::Unsupported:
    case Platform::NameResult::Failed:
        return FailedStep(report, building);
    }
    Platform::FlushFolder(report.folder);
    report.outcome = ConversionOutcome::Converted;
    return true;
}

void ClearConversionLock(const QString& dbPath)
{
    const QString path = LockPath(dbPath);
    if (!QFileInfo::exists(path))
        return;
    QLockFile lock(path);
    if (TakeLock(lock, path, 0))
        lock.unlock();
}

bool ConvertInPlace(const QString& dbPath, ConversionReport& report, const QString& password)
{
    report = ConversionReport();
    report.accessPath = dbPath;
    report.targetPath = dbPath;
    report.folder = FolderOf(dbPath);

    // One conversion at a time in a folder: two copies of the program
    // started together on the same Access file must not both convert it.
    // Making the lock is also the first sign that the folder is writable.
    QLockFile lock(LockPath(dbPath));
    if (!TakeLock(lock, LockPath(dbPath), 10000)) {
        switch (lock.error()) {
        case QLockFile::PermissionError:
            return Fail(report, ConversionOutcome::FolderNotWritable);
        case QLockFile::LockFailedError:
            report.detail = QStringLiteral("une autre copie de Tamberlune convertit ce fichier en ce moment");
            return Fail(report, ConversionOutcome::WriteFailed);
        default:
            // The lock could not be written, most often for want of room.
            if (const qint64 room = QStorageInfo(report.folder).bytesAvailable(); room >= 0 && room < kRoomForALock)
                return Fail(report, ConversionOutcome::DiskFull);
            report.detail =
                QStringLiteral("le fichier %1 n'a pas pu y être créé").arg(QFileInfo(LockPath(dbPath)).fileName());
            return Fail(report, ConversionOutcome::WriteFailed);
        }
    }
    if (ADODB::ProbeFile(dbPath) == ADODB::FileKind::SQLite) {
        report.outcome = ConversionOutcome::AlreadyConverted;
        return false;
    }
    if (!ReadWords(dbPath, report, password))
        return false;
    Reached("read");

    report.keptPath = KeptAccessName(dbPath);
    const QString building = BuildingName(dbPath);
    QFile::remove(building + QStringLiteral("-kept"));
    if (!Write(building, report))
        return false;
    Reached("written");

    // The Access file gets its kept name as a second name first, so that
    // dbPath names the Access file until the new file takes its place. Where
    // the file system has no second names, a whole copy takes the kept name.
    bool keptNamedNow = true;
    switch (FileSteps::AddName(dbPath, report.keptPath)) {
    case Platform::NameResult::Done:
        break;
    case Platform::NameResult::Taken:
        // Left by a conversion stopped after this step: the same file, or a
        // whole copy of it.
        keptNamedNow = false;
        if (FileSteps::SameFile(dbPath, report.keptPath) || FileSteps::SameBytes(dbPath, report.keptPath))
            break;
        // Another file took the kept name since it was chosen: that is the
        // file the box names.
        RemoveWithJournal(building);
        report.targetPath = report.keptPath;
        return Fail(report, ConversionOutcome::TargetExists);
    case Platform::NameResult::Unsupported:
        keptNamedNow = !FileSteps::SameBytes(dbPath, report.keptPath);
        if (!keptNamedNow)
            break;
        if (FileSteps::CopyWhole(dbPath, report.keptPath, building + QStringLiteral("-kept"))
            != Platform::NameResult::Done) {
            return FailedStep(report, building);
        }
        break;
    case Platform::NameResult::Failed:
        return FailedStep(report, building);
    }
    Platform::FlushFolder(report.folder);
    Reached("kept");

    RemoveStaleJournals(dbPath);
    Reached("journals");

    if (!Platform::ReplaceInOneStep(building, dbPath)) {
        FailedStep(report);
        // The Access file is still at dbPath: the kept name given now goes.
        if (keptNamedNow)
            QFile::remove(report.keptPath);
        RemoveWithJournal(building);
        return false;
    }
    Reached("renamed");
    Platform::FlushFolder(report.folder);
    Reached("synced");
    report.outcome = ConversionOutcome::Converted;
    return true;
}

void SetConversionStepObserver(std::function<void(const char*)> observer) { stepObserver = std::move(observer); }
