#pragma once
// French descriptions of what went wrong, by kind, and the kind of each of
// the engine's failures.

#include "AdoError.h"

#include <QString>

struct sqlite3;

namespace ADODB {

// The description of an error of this kind. `detail` names what the text
// needs: the table or column for MissingTable, MissingColumn and Layout, the
// folder for ReadOnlyFolder, the provider for ProviderNotFound, the engine's
// own message for Engine.
QString Describe(ErrorKind kind, const QString& detail = QString());

// What the user is told of another file's journal found beside the word
// file `path` (StrayJournal.h): moved to `aside`, or (empty) left where it
// is, and the file not opened.
QString StrayJournalText(const QString& path, const QString& aside);

// The detail of ReplacedWhileWriting when the file was replaced while the
// commit wrote its pages into it.
inline const QString kDuringCommitWrites = QStringLiteral("pendant l'écriture des pages");

// What to do about a word file that is damaged or lacks the word table:
// "restaurez une copie, ou reprenez la liste de départ avec tamberlune-mots
// restaurer", to follow a colon.
QString RestoreAdvice();

// The source named in errors raised by the engine.
QString EngineSource();

// The engine's last error on `db` (which may be null), from its result code.
// `path` is the word file, to tell a folder that cannot be written.
AdoError EngineError(sqlite3* db, int resultCode, const QString& path = QString());

// The engine's refusal `resultCode` in a few French words, without a capital
// or a full stop, to follow a colon: the counterpart of SystemErrorText for
// the programs that write word files through the engine directly.
QString EngineReason(int resultCode);

// Raises an error of the engine's source with the description of its kind.
[[noreturn]] void RaiseKind(ErrorKind kind, const QString& detail = QString());

// Raises the engine's last error on `db` as an AdoError.
[[noreturn]] void RaiseEngineError(sqlite3* db, int resultCode, const QString& path = QString());

}  // namespace ADODB
