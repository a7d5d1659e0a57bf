#include "EngineHandle.h"

#include "AdoError.h"
#include "EngineCallbacks.h"
#include "EngineErrors.h"
#include "KeyCounter.h"
#include "Prompter.h"
#include "StrayJournal.h"
#include "WriteGate.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <string>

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

// The page cache holds the whole word file, up to this many KiB, and never
// less than the engine's own 2,000 KiB. A batch's draws seek the word table
// and its index again and again: with a cache smaller than the file, each
// draw reads back from the system pages it read a moment before. The cache
// fills only as pages are read, so a small file costs no more than before,
// and a batch keeps every page it changes in memory until its commit anyway
// (below): a larger cache adds to a batch only the pages it reads without
// changing them. A reading over a larger file (the counts of the word
// management window over 3 × 1,000,000 words, say) fills the cache to its
// limit: 7 MiB keeps that within 5 MB of what the engine's default cache
// costs, a sixth of the program's own 33 MB, and still holds whole a file
// of 3 × 30,000 words (6.5 MB). Past that size the batch is ruled by its
// first statement and its commit, which write every page anyway.
constexpr sqlite3_int64 kLargestCacheKiB = 7 * 1024;
constexpr sqlite3_int64 kEngineCacheKiB = 2000;

sqlite3_int64 PragmaNumber(sqlite3* db, const char* pragma)
{
    sqlite3_int64 value = 0;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, pragma, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        value = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return value;
}

void SizeCacheToFile(sqlite3* db)
{
    // The file's size as the engine sees it, and a tenth more for the pages
    // a batch or an added word may add.
    const sqlite3_int64 fileKiB = PragmaNumber(db, "PRAGMA page_count") * PragmaNumber(db, "PRAGMA page_size") / 1024;
    const sqlite3_int64 cacheKiB = std::clamp(fileKiB + fileKiB / 10, kEngineCacheKiB, kLargestCacheKiB);
    // A negative size counts KiB, not pages.
    const std::string pragma = "PRAGMA cache_size=-" + std::to_string(cacheKiB);
    sqlite3_exec(db, pragma.c_str(), nullptr, nullptr, nullptr);
}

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
    SizeCacheToFile(db);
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
    // The engine plays a journal it finds into the file, whoever wrote it:
    // only the file's own is left for it, a stale one goes, another file's
    // is set aside, never deleted.
    const JournalVerdict journal = SettleStrayJournal(path);
    if (journal.kind == JournalVerdict::Kind::Stuck)
        Raise(adErrEngine, EngineSource(), StrayJournalText(path, QString()), ErrorKind::Engine);
    if (journal.kind == JournalVerdict::Kind::SetAside)
        MsgBox(StrayJournalText(path, journal.setAside), vbInformation, QStringLiteral("Information"));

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
    WordTable::DefineKeyCounter(db);
    return db;
}

}  // namespace ADODB
