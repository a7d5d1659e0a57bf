/*
 * Sets another file's journal aside, then has SQLite roll back or fold in what remains; the
 * verdict returned tells only of the first step.
 */
#include "JournalSettle.h"

#include "FileProbe.h"
#include "StrayJournal.h"

#include <sqlite3.h>

ADODB::JournalVerdict SettleJournal(const QString& path)
{
    if (ADODB::ProbeFile(path) != ADODB::FileKind::SQLite)
        return {};
    // Another file's journal is never played into this one.
    const ADODB::JournalVerdict journal = ADODB::SettleStrayJournal(path);
    if (journal.kind == ADODB::JournalVerdict::Kind::Stuck)
        return journal;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
        sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    // A failed open can still leave a handle to free; closing a null one does nothing.
    sqlite3_close(db);
    return journal;
}
