#include "EngineHandle.h"

#include "AdoError.h"
#include "EngineCallbacks.h"
#include "EngineErrors.h"
#include "WriteGate.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ADODB {

namespace {

// The engine takes full paths of at most 512 bytes, the name of the
// journal beside the file ("-journal" added) included. On Windows it opens
// files by their wide names, which the system takes up to 259 characters
// (MAX_PATH) in the form that the engine uses, journal included.
#ifdef Q_OS_WIN
constexpr qsizetype kLongestPath = 259 - 8;
#else
constexpr qsizetype kLongestPath = 504;
#endif

// The settings of every handle the program keeps on a word file.
void SetForUse(sqlite3* db)
{
    // A rollback journal, synced at every commit: once a change is
    // committed it is in BD.mdb itself, so a file closed, killed or copied
    // always stands alone, and it opens from read-only media and folders.
    // A file left in write-ahead mode by another program is switched back
    // when it can be written; one that cannot is only read.
    if (!sqlite3_db_readonly(db, "main"))
        sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    // A transaction's changes stay in memory until it commits, however
    // many. Written into the file earlier, they would need the file for this
    // connection alone, so that each time another program reads it the
    // batch would wait for it, five seconds at a time, with nothing to show;
    // and the guard could no longer tell a copy put over the file from the
    // transaction's own pages just before the commit.
    sqlite3_exec(db, "PRAGMA cache_spill=OFF", nullptr, nullptr, nullptr);
}

}  // namespace

bool PathTooLongForEngine(const QString& path)
{
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).size() > kLongestPath;
#else
    return QFile::encodeName(QFileInfo(path).absoluteFilePath()).size() > kLongestPath;
#endif
}

sqlite3* OpenEngineHandle(const QString& path, bool keep, EngineCallbacks& callbacks)
{
    sqlite3* db = nullptr;
    // The name is a plain file name, never a URI, and the file is never
    // created. The engine takes names in UTF-8 on every system (on Windows
    // it turns them into wide names; the toolkit's 8-bit names there are
    // the ANSI code page, which would lose accents).
    int rc =
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, GatedFileLayer());
    auto fail = [&](int code) {
        const AdoError error = EngineError(db, code, path);
        sqlite3_close_v2(db);
        Raise(error);
    };
    if (rc != SQLITE_OK)
        fail(rc);
    sqlite3_extended_result_codes(db, 1);
    callbacks.Install(db);
    const StatementClock::Span span(callbacks.Clock());

    // Reading the schema proves the file is a readable database now, not
    // at the first statement; it waits once for a program that holds it.
    rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
    if (!keep) {
        // Only looked at, for a provider version that is not on offer.
        sqlite3_close_v2(db);
        return nullptr;
    }
    SetForUse(db);
    return db;
}

}  // namespace ADODB
