/*
 * Opens an SQLite file through the engine and switches its journal mode to DELETE; files of other
 * kinds stay untouched.
 */
#include "JournalSettle.h"

#include "FileProbe.h"

#include <sqlite3.h>

void SettleJournal(const QString& path)
{
    if (ADODB::ProbeFile(path) != ADODB::FileKind::SQLite)
        return;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
        sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}
