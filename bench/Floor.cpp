#include "Floor.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

Floor::Floor(const std::string& path, Commit commit, quint32 seed) : commit_(commit)
{
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
        Fail("open " + path);
    for (const char* pragma : {"PRAGMA journal_mode=DELETE", "PRAGMA synchronous=FULL"})
        if (sqlite3_exec(db_, pragma, nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail(pragma);
    random_.Seed(seed);
}

Floor::~Floor()
{
    for (auto& entry : prepared_)
        sqlite3_finalize(entry.second);
    sqlite3_close(db_);
}

void Floor::Fail(const std::string& what) const
{
    std::fprintf(stderr, "floor: %s: %s\n", what.c_str(), db_ ? sqlite3_errmsg(db_) : "out of memory");
    std::exit(2);
}

sqlite3_stmt* Floor::Prepared(const std::string& sql)
{
    ++statements_;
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
    sqlite3_reset(stmt);
}

std::string Floor::Generate(int sentences)
{
    if (commit_ == Commit::OneTransaction && sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr))
        Fail("BEGIN IMMEDIATE");
    Run("Update tblMots SET Disponible = 1");
    std::string batch;
    for (int s = 0; s < sentences; ++s) {
        const std::string noun1 = Pick(1);
        const std::string noun2 = Pick(1);
        const std::string adjective1 = Pick(2);
        const std::string adjective2 = Pick(2);
        const std::string verb = Pick(3);
        if (s > 0)
            batch += "\r\n";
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

std::string Floor::Pick(int type)
{
    const std::string select =
        "Select Mot, id from tblMots Where Disponible = true AND IDType = " + std::to_string(type);
    sqlite3_stmt* stmt = Prepared(select);
    keys_.clear();
    words_.clear();
    text_.clear();
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* word = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        const auto size = static_cast<size_t>(sqlite3_column_bytes(stmt, 0));
        words_.emplace_back(text_.size(), size);
        text_.append(word, size);
        keys_.push_back(sqlite3_column_int(stmt, 1));
    }
    if (rc != SQLITE_DONE)
        Fail(select);
    sqlite3_reset(stmt);

    // The program's draw: position floor(r * count), none when there is none.
    const double count = static_cast<double>(keys_.size());
    const auto target = static_cast<size_t>(std::floor(static_cast<double>(random_.Next()) * count));
    std::string word;
    int key = 0;
    if (!keys_.empty()) {
        word.assign(text_, words_[target].first, words_[target].second);
        key = keys_[target];
    }
    Run("Update tblMots SET Disponible = 0 Where ID = " + std::to_string(key));
    return word;
}
