#include "FileGuard.h"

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

FileGuard::Seen FileGuard::Check()
{
    if (!db_)
        return Seen::Unchanged;
    Platform::EntryStatus now;
    char header[kHeaderSize] = {};
    if (!Platform::Examine(path_, now) || now.identity != opened_.identity || !ReadHeader(header)
        || std::memcmp(header, "SQLite format 3", 16) != 0)
        return Seen::Gone;
    // Outside a transaction every page the engine keeps is unused; it reads
    // again those it needs.
    sqlite3_db_release_memory(db_);
    const bool changed = !noted_ || std::memcmp(header, seen_, kHeaderSize) != 0 || now.modifiedNs != left_.modifiedNs
        || now.size != left_.size;
    return changed ? Seen::Changed : Seen::Unchanged;
}

}  // namespace ADODB
