/*
 * Generates a batch of five-word sentences straight on the SQLite C API, marking each drawn word
 * used. Generate makes every word available again, then calls Pick five times per sentence; Pick
 * either selects the available rows anew or hands over to PickKept, which draws from rows read
 * once and tracks the remaining ones in PlacesLeft. Both ways consume one random value and run one
 * marking update per draw, so they stay comparable. Any SQLite error ends the process through
 * Fail.
 */
#include "Floor.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

Floor::Floor(const std::string& path, Commit commit, quint32 seed, Reads reads, Cache cache)
    : commit_(commit), reads_(reads)
{
    // Kept rows stay true only while no other connection can write between two draws, which the
    // single transaction ensures.
    if (reads_ == Reads::OncePerType && commit_ != Commit::OneTransaction) {
        std::fprintf(stderr, "floor: rows are read once per type only within one transaction\n");
        std::exit(2);
    }
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
        Fail("open " + path);
    for (const char* pragma : {"PRAGMA journal_mode=DELETE", "PRAGMA synchronous=FULL", "PRAGMA cache_spill=OFF"})
        if (sqlite3_exec(db_, pragma, nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail(pragma);
    if (cache == Cache::HoldsFile) {
        // In KiB: the file's size, and a megabyte to spare.
        sqlite3_int64 pages = 0, pageSize = 0;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, "PRAGMA page_count", -1, &stmt, nullptr) == SQLITE_OK
            && sqlite3_step(stmt) == SQLITE_ROW)
            pages = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
        if (sqlite3_prepare_v2(db_, "PRAGMA page_size", -1, &stmt, nullptr) == SQLITE_OK
            && sqlite3_step(stmt) == SQLITE_ROW)
            pageSize = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
        // A negative cache_size counts KiB rather than pages: 1000 pages of 4096 bytes give 4000 +
        // 1024, so -5024.
        const std::string size = "PRAGMA cache_size=-" + std::to_string(pages * pageSize / 1024 + 1024);
        if (sqlite3_exec(db_, size.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail(size);
    }
    const char* mark = "Update tblMots SET Disponible = 0 Where ID = ?1";
    if (sqlite3_prepare_v2(db_, mark, -1, &markUsed_, nullptr) != SQLITE_OK)
        Fail(mark);
    random_.Seed(seed);
}

Floor::~Floor()
{
    // The statements go first: sqlite3_close refuses to close a connection that still has
    // unfinalized ones.
    for (auto& entry : prepared_)
        sqlite3_finalize(entry.second);
    sqlite3_finalize(markUsed_);
    sqlite3_close(db_);
}

void Floor::Fail(const std::string& what) const
{
    std::fprintf(stderr, "floor: %s: %s\n", what.c_str(), db_ ? sqlite3_errmsg(db_) : "out of memory");
    std::exit(2);
}

void Floor::Rows::Clear()
{
    keys.clear();
    words.clear();
    text.clear();
}

sqlite3_stmt* Floor::Prepared(const std::string& sql)
{
    ++statements_;
    // The reference is to the map's own slot, so a statement prepared here is stored for the next
    // call with the same text. The count goes up on reuse as well.
    sqlite3_stmt*& stmt = prepared_[sql];
    if (!stmt && sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK)
        Fail(sql);
    return stmt;
}

void Floor::Run(const std::string& sql)
{
    sqlite3_stmt* stmt = Prepared(sql);
    if (sqlite3_step(stmt) != SQLITE_DONE)
        Fail(sql);
    // Without the reset the cached statement would stay at its end, and could hold its lock on the
    // file.
    sqlite3_reset(stmt);
}

// Key 0 stands for a draw that found no word. The update still runs then, so an exhausted type
// costs the same number of statements: 1 for the batch plus 10 per sentence, or 21 for two
// sentences.
void Floor::MarkUsed(int key)
{
    ++statements_;
    sqlite3_bind_int(markUsed_, 1, key);
    if (sqlite3_step(markUsed_) != SQLITE_DONE)
        Fail("Update tblMots SET Disponible = 0 Where ID = " + std::to_string(key));
    sqlite3_reset(markUsed_);
}

std::string Floor::Generate(int sentences)
{
    if (commit_ == Commit::OneTransaction && sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr))
        Fail("BEGIN IMMEDIATE");
    Run("Update tblMots SET Disponible = 1");
    // The update above made all words available again, so rows kept from an earlier batch no
    // longer match the table.
    for (TypeRows& type : kept_)
        type.read = false;
    std::string batch;
    for (int s = 0; s < sentences; ++s) {
        // Both nouns are drawn first, then both adjectives, then the verb, unlike the order in the
        // text. Changing this order would give the random values to other words.
        const std::string noun1 = Pick(1);
        const std::string noun2 = Pick(1);
        const std::string adjective1 = Pick(2);
        const std::string adjective2 = Pick(2);
        const std::string verb = Pick(3);
        if (s > 0)
            batch += "\r\n";
        // An empty word keeps its surrounding spaces, so a sentence has four separators even when
        // types have run out.
        batch += noun1;
        batch += ' ';
        batch += adjective1;
        batch += ' ';
        batch += verb;
        batch += ' ';
        batch += noun2;
        batch += ' ';
        batch += adjective2;
    }
    if (commit_ == Commit::OneTransaction && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr))
        Fail("COMMIT");
    return batch;
}

void Floor::Read(int type, Rows& rows)
{
    const std::string select =
        "Select Mot, id from tblMots Where Disponible = true AND IDType = " + std::to_string(type);
    sqlite3_stmt* stmt = Prepared(select);
    rows.Clear();
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* word = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        const auto size = static_cast<size_t>(sqlite3_column_bytes(stmt, 0));
        // Offsets are stored instead of pointers because text may move as it grows. Words of 4 and
        // 5 bytes are recorded as (0, 4) and (4, 5).
        rows.words.emplace_back(rows.text.size(), size);
        rows.text.append(word, size);
        rows.keys.push_back(sqlite3_column_int(stmt, 1));
    }
    if (rc != SQLITE_DONE)
        Fail(select);
    sqlite3_reset(stmt);
}

std::string Floor::Pick(int type)
{
    if (reads_ == Reads::OncePerType)
        return PickKept(type);
    Read(type, last_);
    // The program's draw: position floor(r * count), none when there is none.
    const double count = static_cast<double>(last_.keys.size());
    // The random value is taken even when no row is left, which keeps later draws in step. With 7
    // rows and a value of 0.5 the position is floor(3.5) = 3; the value has to stay below 1 for
    // the position to be valid.
    const auto target = static_cast<size_t>(std::floor(static_cast<double>(random_.Next()) * count));
    std::string word;
    int key = 0;
    if (!last_.keys.empty()) {
        word.assign(last_.text, last_.words[target].first, last_.words[target].second);
        key = last_.keys[target];
    }
    MarkUsed(key);
    return word;
}

std::string Floor::PickKept(int type)
{
    TypeRows& kept = kept_[type >= 1 && type <= 3 ? static_cast<size_t>(type) : 0];
    if (!kept.read) {
        Read(type, kept.rows);
        kept.left = PlacesLeft(kept.rows.keys.size());
        kept.read = true;
    } else {
        ++statements_;  // answered from the rows read before
    }
    const double count = static_cast<double>(kept.left.Left());
    const auto target = static_cast<size_t>(std::floor(static_cast<double>(random_.Next()) * count));
    std::string word;
    int key = 0;
    size_t place = 0;
    if (kept.left.Left() > 0) {
        // The position counts only the rows still in, so it has to be turned into a place among
        // all rows read. With 5 rows and place 1 taken, a value of 0.5 gives position 2, which is
        // place 3.
        place = kept.left.PlaceOf(target);
        word.assign(kept.rows.text, kept.rows.words[place].first, kept.rows.words[place].second);
        key = kept.rows.keys[place];
    }
    MarkUsed(key);
    // The files of the benchmark key their rows by a unique ID from 1 up:
    // the row drawn is the only one the update changed.
    if (kept.left.Left() > 0)
        kept.left.TakeOut(place);
    return word;
}
