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
    unsigned long long device = 0;
    unsigned long long inode = 0;
    noted_ = ReadHeader(seen_) && FileIdentity(path_, device, inode, modifiedNs_, size_);
}

bool FileGuard::Check()
{
    if (!db_)
        return false;
    unsigned long long device = 0;
    unsigned long long inode = 0;
    long long modifiedNs = 0;
    long long size = 0;
    char header[kHeaderSize] = {};
    if (!FileIdentity(path_, device, inode, modifiedNs, size) || device != device_ || inode != inode_
        || !ReadHeader(header) || std::memcmp(header, "SQLite format 3", 16) != 0)
        RaiseKind(ErrorKind::FileGone);
    // Outside a transaction every page the engine keeps is unused; it reads
    // again those it needs.
    sqlite3_db_release_memory(db_);
    return !noted_ || std::memcmp(header, seen_, kHeaderSize) != 0 || modifiedNs != modifiedNs_ || size != size_;
}

}  // namespace ADODB
