#pragma once
// The least a batch can cost: the batch's statements, with the same texts
// and in the same order (1 + 10 N of them), run by a plain loop over the
// SQLite C API. A statement is prepared once and run again whenever its
// text comes again, as the program does; a selection's rows are read in one
// pass into one reused buffer, as a static recordset must read them to know
// its count. The journal is the rollback journal with full syncing.

#include <QtGlobal>

#include <sqlite3.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "RandomSource.h"

class Floor {
public:
    enum class Commit {
        EachStatement,  // autocommit: each statement its own transaction
        OneTransaction  // BEGIN IMMEDIATE … COMMIT around the batch
    };

    // Opens the file; the draws take their values from a source seeded so.
    Floor(const std::string& path, Commit commit, quint32 seed);
    ~Floor();
    Floor(const Floor&) = delete;
    Floor& operator=(const Floor&) = delete;

    // The batch text: the sentences, UTF-8, joined by CR LF.
    std::string Generate(int sentences);
    // Statements of the batch run so far (the transaction's own not counted).
    long Statements() const { return statements_; }

private:
    [[noreturn]] void Fail(const std::string& what) const;
    sqlite3_stmt* Prepared(const std::string& sql);
    void Run(const std::string& sql);
    std::string Pick(int type);

    sqlite3* db_ = nullptr;
    Commit commit_;
    RandomSource random_;
    long statements_ = 0;
    std::unordered_map<std::string, sqlite3_stmt*> prepared_;
    // The rows of the last selection: keys, and where each word lies in text_.
    std::vector<int> keys_;
    std::vector<std::pair<size_t, size_t>> words_;
    std::string text_;
};
