#pragma once
// The counter a table numbered with AUTOINCREMENT keeps of its highest key
// ever given, as the word table's insertion reads it: a view of this
// connection's own (in its temporary schema, nothing in the file), which
// gives the counter, or no row for a table numbered without one. Once the
// highest key a word may have was given, the insertion gives the lowest
// free one itself, even after that word went: the engine would go on from
// the counter.

struct sqlite3;

namespace WordTable {

// The view's name, as the insertion names it.
inline constexpr const char* kKeyCounter = "temp.tamberlune_cle";

// Defines the view on `db`, for the file as it is now; again after the
// file was opened anew.
void DefineKeyCounter(sqlite3* db);

}  // namespace WordTable
