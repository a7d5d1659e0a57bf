#include "FileGuard.h"

#include "EngineErrors.h"
#include "FileProbe.h"

#include <sqlite3.h>

#include <cstring>

namespace ADODB {

void FileGuard::Attach(sqlite3* db, const QString& path)
{
    db_ = db;
    path_ = path;
    FileIdentity(path_, device_, inode_);
}

void FileGuard::Detach() { db_ = nullptr; }

bool FileGuard::StillOurs() const
{
    unsigned long long device = 0;
    unsigned long long inode = 0;
    if (!FileIdentity(path_, device, inode) || device != device_ || inode != inode_)
        return false;
    // The header is read through the engine's own handle on the file:
    // opening and closing another handle would drop the engine's locks on
    // it.
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file
        || !file->pMethods)
        return false;
    char header[16] = {};
    if (file->pMethods->xRead(file, header, sizeof header, 0) != SQLITE_OK)
        return false;
    return std::memcmp(header, "SQLite format 3", 16) == 0;
}

void FileGuard::Check()
{
    if (!db_)
        return;
    if (!StillOurs())
        RaiseKind(ErrorKind::FileGone);
    // Outside a transaction every page the engine keeps is unused; it reads
    // again those it needs.
    sqlite3_db_release_memory(db_);
}

}  // namespace ADODB
