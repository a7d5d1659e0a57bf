#pragma once
// The reading of a statement's rows into a result, as the engine steps
// through them.

#include "ResultRows.h"

struct sqlite3_stmt;

namespace ADODB {

// Steps `stmt` to its end, each row's `columns` values added to `result`
// and counted in its `rows`; returns the engine's code that ended it:
// SQLITE_DONE, or a failure.
int ReadRows(sqlite3_stmt* stmt, int columns, ResultRows& result);

}  // namespace ADODB
