/*
 * Holds prepared statements by text: a caller tries Find, and on nullptr calls Prepare, which
 * checks the text and stores it through Add. Both lists share their indexes, so each change to one
 * is matched in the other. An entry handed out lies inside the vector, and a later Prepare or
 * Clear can leave it dangling.
 */
#include "StatementCache.h"

#include "AdoError.h"
#include "EngineErrors.h"

#include <sqlite3.h>

#include <QByteArray>

#include <algorithm>

namespace ADODB {

StatementCache::~StatementCache() { Clear(); }

void StatementCache::Clear()
{
    for (Entry& entry : entries_)
        sqlite3_finalize(entry.stmt);
    entries_.clear();
    textData_.clear();
}

void StatementCache::ForgetKeeping()
{
    for (Entry& entry : entries_)
        entry.keeping = StatementKeeping::Unknown;
}

StatementCache::Entry* StatementCache::Find(const QString& sql)
{
    // The texts the program runs most are built once and handed over
    // again and again: the very same text is found without reading it.
    const QChar* const data = sql.constData();
    for (size_t i = 0; i < textData_.size(); ++i) {
        // The size counts too: strings of different lengths can begin at the same address.
        if (textData_[i] == data && entries_[i].sql.size() == sql.size())
            return Used(entries_[i]);
    }
    // An equal text built in another buffer is found only by its content.
    for (Entry& entry : entries_) {
        if (entry.sql == sql)
            return Used(entry);
    }
    return nullptr;
}

StatementCache::Entry* StatementCache::Used(Entry& entry)
{
    entry.lastUse = ++uses_;
    return &entry;
}

StatementCache::Entry& StatementCache::Prepare(sqlite3* db, const QString& sql, const QString& path)
{
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &stmt, &tail);
    if (rc != SQLITE_OK)
        RaiseEngineError(db, rc, path);
    // The engine reports success without a statement for blanks or a lone comment.
    if (!stmt)
        Raise(adErrInvalidArgument, RecordsetSource(), QStringLiteral("L'instruction est vide."));
    // One statement per call: anything after it but blanks and a ';' is
    // refused.
    for (const char* rest = tail; rest && *rest; ++rest) {
        if (*rest != ' ' && *rest != ';' && *rest != '\n' && *rest != '\r' && *rest != '\t') {
            // No entry owns the statement yet, so it is finalized before the raise.
            sqlite3_finalize(stmt);
            Raise(adErrInvalidArgument, RecordsetSource(), QStringLiteral("Le texte contient plus d'une instruction."));
        }
    }
    return Add(sql, stmt);
}

StatementCache::Entry& StatementCache::Add(const QString& sql, sqlite3_stmt* stmt)
{
    if (entries_.size() >= kCapacity) {
        // With last uses 4, 9 and 7, the entry at 4 goes.
        const auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                             [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
        sqlite3_finalize(oldest->stmt);
        // The index is taken before the erase below invalidates `oldest`.
        textData_.erase(textData_.begin() + (oldest - entries_.begin()));
        entries_.erase(oldest);
    }
    entries_.push_back(Entry{sql, stmt, 0, {}, 0});
    textData_.push_back(entries_.back().sql.constData());
    return *Used(entries_.back());
}

}  // namespace ADODB
