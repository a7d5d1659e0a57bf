#include "WordFileLock.h"

#include "SessionEnd.h"
#include "StatementActivity.h"

#include <QElapsedTimer>
#include <QThread>

#include <cerrno>
#include <utility>

namespace WordFileLock {

namespace {

using Platform::File;

// Whether the open file is still the one that the path names.
bool StillNamed(const File& file, const QString& path)
{
    Platform::EntryStatus open;
    Platform::EntryStatus named;
    return file.Status(open) && Platform::Examine(path, named) && open.identity == named.identity;
}

// Opens the file without waiting: a pipe with no writer or a device would
// hold a plain open. Anything but a regular file gives false, and the
// start then tells the user what the file is.
bool OpenRegular(File& file, const QString& path, File::Mode mode)
{
    if (!file.Open(path, mode))
        return false;
    Platform::EntryStatus status;
    if (!file.Status(status) || status.kind != Platform::EntryKind::Regular) {
        file.Close();
        errno = EINVAL;
        return false;
    }
    return true;
}

// Tells the windows that the start waits, as a statement waiting for a
// lock does, and that it is over.
class WaitSign {
public:
    WaitSign() = default;
    WaitSign(const WaitSign&) = delete;
    WaitSign& operator=(const WaitSign&) = delete;
    ~WaitSign()
    {
        if (told_)
            StatementActivity::Notify(StatementActivity::Event::Finished);
    }
    void Tell()
    {
        told_ = true;
        StatementActivity::Notify(StatementActivity::Event::Waiting);
    }

private:
    bool told_ = false;
};

enum class Holder { Nobody, Tool, OtherProgram };

// Who holds the lock in the way of the mark. The tool's is the lock of an
// open file, which names no process, on the mark's byte alone. Another
// program's lock on the whole file (lockf, or the engine of another
// program) names its process, or reaches the byte past the mark.
Holder HolderOfTheMark(const File& file)
{
    qint64 process = 0;
    switch (file.TestRange(kInUseByte, 1, File::Lock::Shared, &process)) {
    case File::Locked::Taken:
        return Holder::Nobody;  // gone meanwhile
    case File::Locked::Failed:
        return Holder::OtherProgram;
    case File::Locked::Busy:
        break;
    }
    if (process != 0 || file.TestRange(kInUseByte + 1, 1, File::Lock::Exclusive) != File::Locked::Taken)
        return Holder::OtherProgram;
    return Holder::Tool;
}

// The file this process has marked: marked once, however often the start
// asks.
Platform::FileIdentity& MarkedFile()
{
    static Platform::FileIdentity marked;
    return marked;
}

}  // namespace

Mark HoldWhileRunning(const QString& path, int waitMs)
{
    QElapsedTimer waited;
    waited.start();
    WaitSign waiting;
    for (;;) {
        if (Platform::EntryStatus named; Platform::Examine(path, named) && named.identity == MarkedFile())
            return Mark::Held;
        File file;
        if (!OpenRegular(file, path, File::Mode::ReadNoWait))
            return Mark::None;
        switch (file.LockRange(kInUseByte, 1, File::Lock::Shared)) {
        case File::Locked::Taken:
            if (Platform::EntryStatus open; file.Status(open) && StillNamed(file, path)) {
                // Kept open for the life of the process: closing any handle
                // of the file would drop the engine's locks on it.
                MarkedFile() = open.identity;
                file.KeepOpenUntilExit();
                return Mark::Held;
            }
            continue;  // replaced meanwhile by the tool: mark the new file
        case File::Locked::Failed:
            return Mark::None;
        case File::Locked::Busy:
            break;
        }
        switch (HolderOfTheMark(file)) {
        case Holder::Nobody:
            continue;
        case Holder::OtherProgram:
            // The opening meets that lock too, and says the file is busy
            // once the start's one wait for it is over.
            return Mark::OtherProgram;
        case Holder::Tool:
            break;
        }
        file.Close();
        // The program asked to end waits no longer; its start then ends.
        if (waited.elapsed() >= waitMs || Platform::SessionEndAsked())
            return Mark::ToolBusy;
        waiting.Tell();
        QThread::msleep(50);
    }
}

ExclusiveClaim::~ExclusiveClaim() { Release(); }

void ExclusiveClaim::Release() { file_.Close(); }

Claim ExclusiveClaim::Take(const QString& path)
{
    Release();
    for (int attempt = 0; attempt < 5; ++attempt) {
        File file;
        const bool opened = OpenRegular(file, path, File::Mode::ReadWriteNoWait);
        if (!opened && errno == ENOENT)
            return Claim::Missing;
        if (!opened && (errno == EACCES || errno == EROFS || errno == EPERM)) {
            // A file that cannot be written: only ask whether it is in use.
            if (!OpenRegular(file, path, File::Mode::ReadNoWait))
                return Claim::Failed;
            switch (file.TestRange(kInUseByte, 1, File::Lock::Exclusive)) {
            case File::Locked::Taken:
                return Claim::ReadOnly;
            case File::Locked::Busy:
                return Claim::InUse;
            case File::Locked::Failed:
                break;
            }
            return Claim::Failed;
        }
        if (!opened)
            return Claim::Failed;
        switch (file.LockRange(kInUseByte, 1, File::Lock::Exclusive)) {
        case File::Locked::Taken:
            break;
        case File::Locked::Busy:
            return Claim::InUse;
        case File::Locked::Failed:
            return Claim::Failed;
        }
        if (StillNamed(file, path)) {
            file_ = std::move(file);
            return Claim::Claimed;
        }
    }
    return Claim::Failed;
}

}  // namespace WordFileLock
