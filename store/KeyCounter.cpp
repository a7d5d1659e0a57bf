#include "KeyCounter.h"

#include <sqlite3.h>

namespace WordTable {

void DefineKeyCounter(sqlite3* db)
{
    bool counted = false;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = 'sqlite_sequence'", -1,
                           &stmt, nullptr)
        == SQLITE_OK)
        counted = sqlite3_step(stmt) == SQLITE_ROW;
    sqlite3_finalize(stmt);
    sqlite3_exec(db, "DROP VIEW IF EXISTS temp.tamberlune_cle", nullptr, nullptr, nullptr);
    sqlite3_exec(db,
                 counted ? "CREATE TEMP VIEW tamberlune_cle AS SELECT seq FROM main.sqlite_sequence "
                           "WHERE name = 'tblMots' COLLATE NOCASE"
                         : "CREATE TEMP VIEW tamberlune_cle AS SELECT 0 AS seq WHERE 0",
                 nullptr, nullptr, nullptr);
}

}  // namespace WordTable
