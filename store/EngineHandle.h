#pragma once
// A handle of the engine on the word file: opened, checked by a first
// read, and set as the program uses every word file (the journal, the
// syncing, the cache).

#include <QString>

struct sqlite3;

namespace ADODB {

class EngineCallbacks;

// Whether the engine would refuse `path` as too long, the name of the
// journal beside it included.
bool PathTooLongForEngine(const QString& path);

// Opens the file at `path` through the gated file layer (WriteGate.h),
// with `callbacks` installed, and reads its schema; raises the engine's
// error when it cannot. Returns the handle, set for the program's use; when
// `keep` is not set the file is only looked at, and nullptr is returned.
sqlite3* OpenEngineHandle(const QString& path, bool keep, EngineCallbacks& callbacks);

}  // namespace ADODB
