#pragma once
// The least a batch can cost: the batch's work done by a plain loop over
// the SQLite C API, with the same statements in the same order, the same
// draws from the same random source and the same rows marked used. A
// statement is prepared once and run again whenever it comes again; the
// update that marks a word used is prepared once with a marker and given
// each key. A selection's rows are read in one pass into one reused buffer,
// as a static recordset must read them to know its count. The engine is
// set as the program sets it: the rollback journal, full syncing, and the
// changes held in memory until the commit.
//
// Read once per type, within the one transaction, the selections are not
// run again: each type's rows are read at its first draw and a drawn row
// is taken out of them, as the engine would leave it out of the next read
// (by the floor's own PlacesLeft, not the program's PositionTree).
//
// With a page cache that holds the file, no page the batch reads is read
// from the system twice: the least the engine itself can do.

#include <QtGlobal>

#include <sqlite3.h>

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "PlacesLeft.h"
#include "RandomSource.h"

class Floor {
public:
    enum class Commit {
        EachStatement,  // autocommit: each statement its own transaction
        OneTransaction  // BEGIN IMMEDIATE … COMMIT around the batch
    };
    enum class Reads {
        EachDraw,    // the selection of every draw runs on the engine
        OncePerType  // within the one transaction, once per type
    };

    enum class Cache {
        Default,   // the engine's own page cache, 2 MB
        HoldsFile  // a page cache as large as the file
    };

    // Opens the file; the draws take their values from a source seeded so.
    Floor(const std::string& path, Commit commit, quint32 seed, Reads reads = Reads::EachDraw,
          Cache cache = Cache::Default);
    ~Floor();
    Floor(const Floor&) = delete;
    Floor& operator=(const Floor&) = delete;

    // The batch text: the sentences, UTF-8, joined by CR LF.
    std::string Generate(int sentences);
    // Statements of the batch so far (the transaction's own not counted),
    // the selections answered from rows read before included.
    long Statements() const { return statements_; }

private:
    // The rows of one selection: keys, and where each word lies in text.
    struct Rows {
        std::vector<int> keys;
        std::vector<std::pair<size_t, size_t>> words;
        std::string text;
        void Clear();
    };
    // One type's rows read once, and those still available among them.
    struct TypeRows {
        bool read = false;
        Rows rows;
        PlacesLeft left;
    };

    [[noreturn]] void Fail(const std::string& what) const;
    sqlite3_stmt* Prepared(const std::string& sql);
    void Run(const std::string& sql);
    void MarkUsed(int key);
    void Read(int type, Rows& rows);
    std::string Pick(int type);
    std::string PickKept(int type);

    sqlite3* db_ = nullptr;
    Commit commit_;
    Reads reads_;
    RandomSource random_;
    long statements_ = 0;
    std::unordered_map<std::string, sqlite3_stmt*> prepared_;
    sqlite3_stmt* markUsed_ = nullptr;
    Rows last_;                     // the last selection's, reused
    std::array<TypeRows, 4> kept_;  // by type 1 to 3; 0 for any other
};
