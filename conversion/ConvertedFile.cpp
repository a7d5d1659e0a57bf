#include "ConvertedFile.h"

#include "EngineErrors.h"
#include "WordTable.h"

#include <sqlite3.h>

#include <QFile>

#include <algorithm>
#include <vector>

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

// The words go in by statements of many rows: the engine's work for each
// statement (its start and end, the table's AUTOINCREMENT counter read and
// written back) is then done once for each hundred words rather than for
// each word. The file ends the same, row for row.
constexpr int kRowsPerStatement = 100;

QByteArray InsertText(int rows)
{
    QByteArray sql = "INSERT INTO tblMots (ID, Mot, IDType, Disponible) VALUES (?, ?, ?, ?)";
    for (int row = 1; row < rows; ++row)
        sql += ", (?, ?, ?, ?)";
    return sql;
}

// Binds `word` to the markers of the statement's row `row` (from 0); its
// text, kept in `text`, must outlive the step.
void Bind(sqlite3_stmt* insert, int row, const SelectedWord& word, QByteArray& text)
{
    text = word.mot.toUtf8();
    const int first = 4 * row + 1;
    sqlite3_bind_int64(insert, first, word.id);
    sqlite3_bind_text(insert, first + 1, text.constData(), static_cast<int>(text.size()), SQLITE_STATIC);
    sqlite3_bind_int64(insert, first + 2, word.idType);
    sqlite3_bind_int(insert, first + 3, word.disponible ? 1 : 0);
}

// Inserts the `rows` words from `first` with the statement made for that
// many: SQLITE_DONE, or the engine's error, and then none of them is in.
int InsertRows(sqlite3_stmt* insert, const std::vector<SelectedWord>& words, size_t first, size_t rows,
               std::vector<QByteArray>& texts)
{
    for (size_t row = 0; row < rows; ++row)
        Bind(insert, static_cast<int>(row), words[first + row], texts[row]);
    const int rc = sqlite3_step(insert);
    sqlite3_reset(insert);
    return rc;
}

// Inserts `words`; `refused` gets the places of those that the file
// refused as duplicates.
int InsertAll(sqlite3* db, const std::vector<SelectedWord>& words, std::vector<size_t>& refused)
{
    // Never more markers than the engine takes in one statement.
    const size_t perStatement = static_cast<size_t>(
        std::max(1, std::min(kRowsPerStatement, sqlite3_limit(db, SQLITE_LIMIT_VARIABLE_NUMBER, -1) / 4)));
    const auto prepare = [db](size_t rows, sqlite3_stmt** insert) {
        return sqlite3_prepare_v2(db, InsertText(static_cast<int>(rows)).constData(), -1, insert, nullptr);
    };
    sqlite3_stmt* one = nullptr;
    sqlite3_stmt* full = nullptr;  // perStatement rows
    sqlite3_stmt* last = nullptr;  // the fewer rows left at the end
    int rc = prepare(1, &one);
    std::vector<QByteArray> texts(perStatement);
    size_t next = 0;
    while (rc == SQLITE_OK && next < words.size()) {
        const size_t count = std::min(words.size() - next, perStatement);
        if (count > 1) {
            sqlite3_stmt*& insert = count == perStatement ? full : last;
            if (!insert)
                rc = prepare(count, &insert);
            if (rc == SQLITE_OK)
                rc = InsertRows(insert, words, next, count, texts);
            if (rc == SQLITE_DONE) {
                next += count;
                rc = SQLITE_OK;
                continue;
            }
            if (sqlite3_extended_errcode(db) != SQLITE_CONSTRAINT_UNIQUE)
                break;
            // The engine undid the whole statement: these words go in one
            // at a time, to find the one that the file refuses.
        }
        const size_t end = next + count;
        for (; next < end; ++next) {
            rc = InsertRows(one, words, next, 1, texts);
            if (rc == SQLITE_DONE)
                continue;
            // The keys are all different: the index on the word and its type
            // found the same word under another spelling it holds equal.
            if (sqlite3_extended_errcode(db) != SQLITE_CONSTRAINT_UNIQUE)
                break;
            refused.push_back(next);
        }
        if (next < end)
            break;
        rc = SQLITE_OK;
    }
    sqlite3_finalize(last);
    sqlite3_finalize(full);
    sqlite3_finalize(one);
    return rc;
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
    std::vector<size_t> refused;
    if (rc == SQLITE_OK)
        rc = Exec(db, "PRAGMA journal_mode=DELETE");
    if (rc == SQLITE_OK)
        rc = Exec(db, "PRAGMA synchronous=FULL");
    // A statement of many rows that the file refuses is undone from the
    // pages it changed, kept aside while it runs: kept in memory, and not
    // in a file of the system's temporary folder, whose disk may be full
    // or out of reach while the word file's folder has room. Set before
    // the transaction, which takes it at its start.
    if (rc == SQLITE_OK)
        rc = Exec(db, "PRAGMA temp_store=MEMORY");
    if (rc == SQLITE_OK)
        rc = Exec(db, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK)
        rc = Exec(db, WordTable::CreateLayout().toUtf8().constData());
    if (rc == SQLITE_OK)
        rc = InsertAll(db, selection.words, refused);
    if (rc == SQLITE_OK)
        rc = Exec(db, "COMMIT");
    WriteResult result;
    if (rc != SQLITE_OK)
        result = Failure(db, rc);
    // The commit is the file's flush: with a rollback journal and full
    // syncs, the engine has synced the file (fdatasync on Linux, which
    // writes its data and the size and blocks that reach it; the file's
    // times alone may wait; FlushFileBuffers on Windows) before it deletes
    // the journal, and nothing is written into it after.
    if (sqlite3_close(db) != SQLITE_OK && rc == SQLITE_OK)
        result = Failure(nullptr, rc = SQLITE_IOERR);
    if (rc != SQLITE_OK) {
        RemoveWithJournal(path);
        return result;
    }
    // The words refused leave the selection, the last first.
    for (auto place = refused.rbegin(); place != refused.rend(); ++place) {
        selection.DropAsDuplicate(selection.words[*place]);
        selection.words.erase(selection.words.begin() + static_cast<std::ptrdiff_t>(*place));
    }
    return {WriteOutcome::Written, QString()};
}
