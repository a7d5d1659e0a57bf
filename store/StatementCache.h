#pragma once
// The connection's prepared statements, found again by their text.
//
// The program runs few distinct texts again and again (the three
// selections of the draw above all), so a handful of entries saves most
// preparing; the one used least recently makes room for a new one.

#include "KeptRows.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace ADODB {

class StatementCache {
public:
    static constexpr size_t kCapacity = 10;
    struct Entry {
        QString sql;
        sqlite3_stmt* stmt;
        int lastRows;       // rows it gave the last time it ran
        QStringList names;  // of its columns, once it has run
        quint64 lastUse;    // the `uses_` count when it was last found
        StatementKeeping keeping = StatementKeeping::Unknown;
    };

    StatementCache() = default;
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // The statement prepared from `sql`; nullptr when there is none.
    Entry* Find(const QString& sql);
    // A text not found: prepared on `db`, checked and kept. Raises when the
    // engine refuses it, when it is empty and when it holds more than one
    // statement.
    Entry& Prepare(sqlite3* db, const QString& sql, const QString& path);
    // Every statement finalized, as before a handle closes.
    void Clear();
    // Every statement's keeping is to be asked again.
    void ForgetKeeping();

private:
    Entry* Used(Entry& entry);
    Entry& Add(const QString& sql, sqlite3_stmt* stmt);

    std::vector<Entry> entries_;
    // Where each entry's text lies, in the order of entries_: searched
    // first, without reading the entries themselves.
    std::vector<const QChar*> textData_;
    quint64 uses_ = 0;
};

}  // namespace ADODB
