#include "FileGuard.h"

#include "FileProbe.h"

#include <sqlite3.h>

#include <cstring>

namespace ADODB {

void FileGuard::Attach(sqlite3* db, const QString& path)
{
    db_ = db;
    path_ = path;
    Platform::Examine(path_, opened_);
    noted_ = false;
    Note();
}

void FileGuard::Detach() { db_ = nullptr; }

bool FileGuard::ReadHeader(char* header) const
{
    // Opening and closing another handle on the file would drop the
    // engine's locks on it.
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
        return false;
    return file->pMethods->xRead(file, header, kHeaderSize, 0) == SQLITE_OK;
}

void FileGuard::Note() noexcept
{
    if (!db_)
        return;
    noted_ = ReadHeader(seen_) && Platform::Examine(path_, left_);
}

void FileGuard::NoteCommitted() noexcept
{
    if (!db_)
        return;
    if (!noted_) {
        Note();
        return;
    }
    const Platform::EntryStatus before = left_;
    char header[kHeaderSize];
    std::memcpy(header, seen_, kHeaderSize);
    Note();
    const auto counter = [](const char* bytes) {
        const auto* b = reinterpret_cast<const unsigned char*>(bytes) + 24;
        return (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | quint32(b[3]);
    };
    const bool unchanged = std::memcmp(header, seen_, kHeaderSize) == 0 && before.modifiedNs == left_.modifiedNs
        && before.size == left_.size;
    if (noted_ && !unchanged && counter(seen_) != counter(header) + 1)
        noted_ = false;
}

FileGuard::Seen FileGuard::Check()
{
    if (!db_)
        return Seen::Unchanged;
    Platform::EntryStatus now;
    if (!Platform::Examine(path_, now))
        return Seen::Gone;
    // Another file at the path: taken when it is a whole word file, named
    // into place in one step.
    if (now.identity != opened_.identity)
        return ProbeFile(path_) == FileKind::SQLite ? Seen::Changed : Seen::Gone;
    char header[kHeaderSize] = {};
    if (!ReadHeader(header) || std::memcmp(header, "SQLite format 3", 16) != 0)
        return Seen::Gone;
    // Outside a transaction every page the engine keeps is unused; it reads
    // again those it needs.
    sqlite3_db_release_memory(db_);
    const bool changed = !noted_ || std::memcmp(header, seen_, kHeaderSize) != 0 || now.modifiedNs != left_.modifiedNs
        || now.size != left_.size;
    return changed ? Seen::Changed : Seen::Unchanged;
}

FileGuard::Seen FileGuard::BeforeCommit() const
{
    if (!db_)
        return Seen::Unchanged;
    Platform::EntryStatus now;
    if (!Platform::Examine(path_, now))
        return Seen::Gone;
    // Until the commit the engine has written nothing into the file, so
    // anything that differs was done to it by another program.
    char header[kHeaderSize] = {};
    if (now.identity != opened_.identity || !noted_ || !ReadHeader(header)
        || std::memcmp(header, seen_, kHeaderSize) != 0 || now.modifiedNs != left_.modifiedNs || now.size != left_.size)
        return Seen::Changed;
    return Seen::Unchanged;
}

}  // namespace ADODB
