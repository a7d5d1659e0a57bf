#pragma once
// French descriptions of what went wrong, for the engine's result codes and
// for the checks made before a file is opened.

#include <QString>

struct sqlite3;

namespace ADODB {

namespace Messages {
QString MissingFile();
QString NotAFile();
QString NotADatabase();
QString AccessFile();
QString NoReadAccess();
QString ProviderNotFound(const QString& provider);
QString FileGoneOrReplaced();
}  // namespace Messages

// The source named in errors raised by the engine.
QString EngineSource();

// The description for the engine's last error on `db`, from its result code.
QString EngineDescription(sqlite3* db, int resultCode);

// Raises the engine's last error on `db` as an AdoError.
[[noreturn]] void RaiseEngineError(sqlite3* db, int resultCode);

}  // namespace ADODB
