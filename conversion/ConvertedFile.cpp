/*
 * Builds an SQLite database from the selected words in a single transaction, and either leaves it
 * complete or removes it. Each step runs only while the result code is still SQLITE_OK, so the
 * first error skips ahead to the close and the clean-up. The inserts work on a copy of the
 * selection, which replaces the caller's only once the commit, the close and the flush have all
 * succeeded.
 */
#include "ConvertedFile.h"

#include "EngineErrors.h"
#include "Files.h"
#include "SystemError.h"
#include "WordTable.h"

#include <sqlite3.h>

#include <QFile>

namespace {

WriteResult Failure(sqlite3* db, int code)
{
    // An extended code keeps its primary code in the low byte: SQLITE_CANTOPEN_ISDIR is 526, and
    // 526 & 0xff gives 14, SQLITE_CANTOPEN.
    const int primary = code & 0xff;
    WriteResult result;
    result.detail = ADODB::EngineReason(db ? sqlite3_extended_errcode(db) : code);
    if (primary == SQLITE_FULL)
        result.outcome = WriteOutcome::DiskFull;
    else if (primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY || primary == SQLITE_PERM)
        result.outcome = WriteOutcome::FolderNotWritable;
    else
        result.outcome = WriteOutcome::Failed;
    return result;
}

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

int InsertAll(sqlite3* db, WordSelection& selection)
{
    sqlite3_stmt* insert = nullptr;
    int rc = sqlite3_prepare_v2(db, "INSERT INTO tblMots (ID, Mot, IDType, Disponible) VALUES (?, ?, ?, ?)", -1,
                                &insert, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    std::vector<SelectedWord> kept;
    kept.reserve(selection.words.size());
    for (const SelectedWord& word : selection.words) {
        const QByteArray text = word.mot.toUtf8();
        sqlite3_bind_int64(insert, 1, word.id);
        sqlite3_bind_text(insert, 2, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 3, word.idType);
        sqlite3_bind_int(insert, 4, word.disponible ? 1 : 0);
        rc = sqlite3_step(insert);
        sqlite3_reset(insert);
        if (rc == SQLITE_DONE) {
            kept.push_back(word);
        } else if (sqlite3_extended_errcode(db) == SQLITE_CONSTRAINT_UNIQUE) {
            // The keys are all different: the index on the word and its
            // type found the same word under another spelling it holds equal.
            selection.DropAsDuplicate(word);
        } else {
            sqlite3_finalize(insert);
            return rc;
        }
    }
    sqlite3_finalize(insert);
    // Replaced only after the loop, which is still walking selection.words; DropAsDuplicate
    // changes the counts alone, so the refused words leave the list here.
    selection.words = std::move(kept);
    return SQLITE_OK;
}

}  // namespace

void RemoveWithJournal(const QString& path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

WriteResult WriteConvertedFile(const QString& path, WordSelection& selection)
{
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE, nullptr);
    WordSelection written = selection;
    if (rc == SQLITE_OK)
        rc = Exec(db, "PRAGMA journal_mode=DELETE");
    if (rc == SQLITE_OK)
        rc = Exec(db, "PRAGMA synchronous=FULL");
    if (rc == SQLITE_OK)
        rc = Exec(db, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK)
        rc = Exec(db, WordTable::CreateLayout().toUtf8().constData());
    if (rc == SQLITE_OK)
        rc = InsertAll(db, written);
    if (rc == SQLITE_OK)
        rc = Exec(db, "COMMIT");
    // Failure asks the connection for its last error, so it must run before the close.
    WriteResult result;
    if (rc != SQLITE_OK)
        result = Failure(db, rc);
    // A failed close is reported only if nothing failed earlier, so that the first cause is kept.
    if (sqlite3_close(db) != SQLITE_OK && rc == SQLITE_OK)
        result = Failure(nullptr, rc = SQLITE_IOERR);
    if (rc == SQLITE_OK && !Platform::FlushFile(path)) {
        rc = SQLITE_IOERR;
        result = {WriteOutcome::Failed, LastSystemErrorText()};
    }
    if (rc != SQLITE_OK) {
        // Comes after the close, which ends any open transaction. It deletes whatever stands at
        // the path, hence the rule that no file may be there beforehand.
        RemoveWithJournal(path);
        return result;
    }
    selection = std::move(written);
    return {WriteOutcome::Written, QString()};
}
