#pragma once
// The mark that the program has its word file open, which the word-list
// tool respects: while it runs, the program holds a shared lock on one byte
// of BD.mdb far past the bytes that the database engine locks; the tool
// changes the file only when it can lock that byte for itself alone. The
// locks belong to an open file description, so they neither disturb the
// engine's own locks nor go when another handle of the file is closed; two
// copies of the program can hold theirs together.

#include "Files.h"

#include <QString>

namespace WordFileLock {

// The byte locked: past the engine's lock bytes (0x40000000..0x400001FF).
constexpr long long kInUseByte = 0x40001000;

enum class Mark {
    Held,          // marked as open until the process ends
    ToolBusy,      // the tool was still changing the file when the wait ended
    OtherProgram,  // another program holds a lock on the file: not marked, not waited for
    None,          // not marked: not a regular file, or it could not be opened or locked
};

// The program: marks `path` as open until the process ends. While the tool
// is changing the file, waits for it (up to `waitMs`), telling the windows
// that it waits. Another program's lock is not waited for here: the
// opening of the file waits for it, once, and the file is marked after it.
// A file this process has marked already is Held at once.
Mark HoldWhileRunning(const QString& path, int waitMs = 10000);

enum class Claim {
    Claimed,   // this process alone has the file
    InUse,     // the program (or another tool) has it open
    ReadOnly,  // no program has it open, but it cannot be written
    Missing,   // there is no such file
    Failed,    // it could not be opened
};

// The tool: the file for itself alone, as long as the object lives. Close
// every engine connection on the file before the object goes: closing its
// handle drops this process's engine locks on the file.
class ExclusiveClaim {
public:
    ExclusiveClaim() = default;
    ~ExclusiveClaim();
    ExclusiveClaim(const ExclusiveClaim&) = delete;
    ExclusiveClaim& operator=(const ExclusiveClaim&) = delete;

    Claim Take(const QString& path);
    void Release();

private:
    Platform::File file_;
};

}  // namespace WordFileLock
