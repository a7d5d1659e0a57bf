/*
 * Reads, copies and edits the words of an SQLite file, on connections that last for one call.
 * Adding and removing share InOneTransaction, which takes the write lock, maps the normalised key
 * of the stored words to their IDs, hands that map to the change, then commits or rolls back the
 * whole. The table is not read again during a change, so the change itself keeps the map up to
 * date. Counts and words filled in before a failure are left as they were, and mean something only
 * when the call returns true.
 */
#include "WordChanges.h"

#include "EngineErrors.h"
#include "Files.h"
#include "KeyCounter.h"
#include "WordEntry.h"
#include "WordTable.h"

#include <sqlite3.h>

#include <QFileInfo>
#include <QHash>

#include <memory>

namespace {

// How long a statement waits for the program's writing to end.
constexpr int kBusyWaitMs = 5000;

struct Closer {
    // sqlite3_close refuses while a statement is not finalized, so a Database is declared before
    // its Statements: locals are destroyed in reverse order.
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Database = std::unique_ptr<sqlite3, Closer>;

struct Finalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalizer>;

bool Failed(sqlite3* db, QString* error)
{
    // The code belongs to the connection's latest call, so this has to run before another call on
    // `db` replaces it.
    if (error)
        *error = ADODB::EngineReason(db ? sqlite3_extended_errcode(db) : SQLITE_CANTOPEN);
    return false;
}

// Opened for writing where it can be, so that a change left half done by
// a killed program is rolled back first, as the program would; else only
// read (or, with `write`, not at all).
Database Open(const QString& path, bool write, QString* error)
{
    const bool writable = Platform::MayWrite(path) && Platform::FolderWritable(QFileInfo(path).path());
    sqlite3* db = nullptr;
    const int flags = writable || write ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr) != SQLITE_OK) {
        Failed(db, error);
        // A failed open can still hand back a connection, which holds the error code and has to be
        // closed.
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyWaitMs);
    WordTable::DefineKeyCounter(db);
    return Database(db);
}

Statement Prepare(sqlite3* db, const QString& sql)
{
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr);
    return Statement(stmt);
}

QString Text(sqlite3_stmt* stmt, int column)
{
    // A NULL column gives a null pointer and length 0, hence an empty text.
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                             sqlite3_column_bytes(stmt, column));
}

// A fault of the file being written: no room, or no right to write.
bool WritingFault(int rc)
{
    // The low byte of an extended code is its primary code: SQLITE_READONLY_DBMOVED, 1032, gives
    // 8, SQLITE_READONLY.
    switch (rc & 0xff) {
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
        return true;
    default:
        break;
    }
    // Read and write faults share the primary code SQLITE_IOERR, so the whole code is compared:
    // 266 is a read, 778 a write, and both end in 10.
    return rc == SQLITE_IOERR_WRITE || rc == SQLITE_IOERR_FSYNC || rc == SQLITE_IOERR_TRUNCATE
        || rc == SQLITE_IOERR_DIR_FSYNC;
}

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// A word and its type, as the word entry would store the word.
QString Key(qint16 type, const QString& word)
{
    return QString::number(type) + QLatin1Char('\t') + NormaliseWord(WordText(word));
}

// The IDs of the stored words, by their key.
bool StoredKeys(sqlite3* db, QHash<QString, QList<qint64>>& keys)
{
    const Statement stmt = Prepare(db, QStringLiteral("SELECT ID, IDType, Mot FROM tblMots"));
    if (!stmt)
        return false;
    int rc;
    // Rows that differ only in case share a key: "chat" with ID 4 and "Chat" with ID 9, both of
    // type 1, give one entry holding 4 and 9.
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW)
        keys[Key(qint16(sqlite3_column_int(stmt.get(), 1)), Text(stmt.get(), 2))].append(
            sqlite3_column_int64(stmt.get(), 0));
    return rc == SQLITE_DONE;
}

// Runs `change` with the stored words' keys in one writing transaction on
// the file.
template <typename Change>
bool InOneTransaction(const QString& path, QString* error, Change&& change)
{
    const Database db = Open(path, true, error);
    if (!db)
        return false;
    // IMMEDIATE takes the write lock before the keys are read, so no other writer can make them
    // out of date before the commit.
    if (!Exec(db.get(), "BEGIN IMMEDIATE"))
        return Failed(db.get(), error);
    QHash<QString, QList<qint64>> stored;
    if (!StoredKeys(db.get(), stored) || !change(db.get(), stored) || !Exec(db.get(), "COMMIT")) {
        // The reason is taken before ROLLBACK, which would replace the error code.
        Failed(db.get(), error);
        Exec(db.get(), "ROLLBACK");
        return false;
    }
    return true;
}

}  // namespace

bool ReadStoredWords(const QString& path, qint16 type, std::vector<ListedWord>& words, QString* error)
{
    words.clear();
    const Database db = Open(path, false, error);
    if (!db)
        return false;
    const Statement stmt = Prepare(db.get(),
                                   type == 0 ? QStringLiteral("SELECT IDType, Mot FROM tblMots ORDER BY ID")
                                             : QStringLiteral("SELECT IDType, Mot FROM tblMots WHERE "
                                                              "IDType = ?1 ORDER BY ID"));
    if (!stmt)
        return Failed(db.get(), error);
    // For type 0 the statement has no ?1: this binding is refused without effect, and the rows of
    // all types follow.
    sqlite3_bind_int(stmt.get(), 1, type);
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW)
        words.push_back({qint16(sqlite3_column_int(stmt.get(), 0)), Text(stmt.get(), 1)});
    if (rc != SQLITE_DONE)
        return Failed(db.get(), error);
    return true;
}

bool CopyWordFile(const QString& source, const QString& target, QString* error, bool* written)
{
    // Turns false only when the target cannot be opened or the copying step reports a writing
    // fault. A failure that leaves it true is told as a fault of reading.
    if (written)
        *written = true;
    const Database from = Open(source, false, error);
    if (!from)
        return false;
    sqlite3* to = nullptr;
    if (sqlite3_open_v2(target.toUtf8().constData(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        if (written)
            *written = false;
        Failed(to, error);
        sqlite3_close(to);
        return false;
    }
    const Database into(to);
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from.get(), "main");
    if (!backup)
        return Failed(to, error);
    // -1 copies all the pages in one step, so no other write to the source can fall between two
    // parts of the copy.
    const int rc = sqlite3_backup_step(backup, -1);
    // Finishing also records the step's error in `to`, where Failed looks for it, and must come
    // before either connection closes.
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        if (written)
            *written = !WritingFault(rc);
        return Failed(rc == SQLITE_BUSY || rc == SQLITE_LOCKED ? from.get() : to, error);
    }
    return true;
}

bool AddStoredWords(const QString& path, const std::vector<ListedWord>& words, WordChange& change, QString* error)
{
    change = WordChange();
    return InOneTransaction(path, error, [&](sqlite3* db, QHash<QString, QList<qint64>>& stored) {
        for (const ListedWord& word : words) {
            const QString key = Key(word.type, word.word);
            if (stored.contains(key)) {
                ++change.unchanged;
                continue;
            }
            const Statement insert = Prepare(db, WordTable::InsertWord(word.type));
            // The text is stored as given, only the key being normalised, so callers pass words
            // already in their stored form.
            const QByteArray text = word.word.toUtf8();
            if (!insert
                || sqlite3_bind_text(insert.get(), 1, text.constData(), int(text.size()), SQLITE_TRANSIENT) != SQLITE_OK
                || sqlite3_step(insert.get()) != SQLITE_DONE)
                return false;
            // The word is not stored (the keys say so): only the want of a
            // free key leaves it out.
            if (sqlite3_changes(db) == 0) {
                // Returning false rolls back the words added before this one too. No statement
                // failed here, so callers look at `noKeyFor` before `error`.
                change.noKeyFor = word.word;
                return false;
            }
            // Makes a second mention in `words` count as unchanged: "Chat" given twice adds one
            // row, with `changed` 1 and `unchanged` 1.
            stored.insert(key, {sqlite3_last_insert_rowid(db)});
            ++change.changed;
        }
        return true;
    });
}

bool RemoveStoredWords(const QString& path, const std::vector<ListedWord>& words, WordChange& change, QString* error)
{
    change = WordChange();
    return InOneTransaction(path, error, [&](sqlite3* db, QHash<QString, QList<qint64>>& stored) {
        const Statement remove = Prepare(db, QStringLiteral("DELETE FROM tblMots WHERE ID = ?1"));
        if (!remove)
            return false;
        for (const ListedWord& word : words) {
            // take() also drops the key, so a word named twice is removed once, then counted as
            // not there.
            const QList<qint64> ids = stored.take(Key(word.type, word.word));
            if (ids.isEmpty()) {
                ++change.unchanged;
                continue;
            }
            for (const qint64 id : ids) {
                // A statement that has been stepped accepts a new binding only after a reset.
                sqlite3_reset(remove.get());
                sqlite3_bind_int64(remove.get(), 1, id);
                if (sqlite3_step(remove.get()) != SQLITE_DONE)
                    return false;
            }
            // Counts words, not rows: a word stored under two IDs loses both rows and adds 1.
            ++change.changed;
        }
        return true;
    });
}
