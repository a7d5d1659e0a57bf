#pragma once
// The program's one connection to its word file, and the running of
// every statement on it.

#include "Recordset.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace BD_Access97_Lib {

// The provider versions, in the order they are tried.
extern const std::array<const char*, 7> ProviderVersions;

// Opens the word file. When no provider version opens it, tells the
// user and ends the program inside this call.
void OpenDatabase(const QString& path);

// One connection attempt: the empty text when it opened the file, else the
// failing error's source + "-->" + description. Within OpenDatabase the
// attempts share one wait of at most 5 seconds for a program that holds
// the file; once one has found it held, the later ones report that too.
QString TryConnect(const QString& path, const QString& version);

// Runs one statement on the connection and returns its recordset.
ADODB::Recordset RunQuery(const QString& sql);
// The same, with one text value bound to each '?' marker, in order.
ADODB::Recordset RunQuery(const QString& sql, const QStringList& parameters);
// Runs `form`, whose one marker takes the whole number `key`; the
// statement observer is told the statement with the key written in,
// `textOf(key)`.
ADODB::Recordset RunKeyed(const QString& form, qint32 key, QString (*textOf)(qint32));
// A selection that binds nothing, answered as RunQuery would answer it
// from the rows kept in the write transaction (KeptRows.h), without a
// recordset; unset, and nothing run, when its rows are not kept.
ADODB::KeptView RunKept(const QString& sql);

void CloseDatabase();

// Once the file is open, at start: whether it holds the word table with
// every column the program's statements use. When it does not, shows the
// start failure box naming what is missing and what to do, and ends the
// program; false then (only under a test's stand-in for that end does this
// return). A file that cannot be read just now passes: its statements will
// tell why.
bool CheckWordTable(const QString& path);

// The transaction of WriteTransaction, on the connection.
void BeginTransaction();
void CommitTransaction();
void RollbackTransaction() noexcept;

// Whether the connection is open now.
bool IsOpen();

// Called with the text of every statement that RunQuery or RunKeyed is
// about to run;
// an empty function stops it. For tests and measurements.
void SetStatementObserver(std::function<void(const QString& sql)> observer);

// Drops the connection object, open or not, as the end of the program does.
void ReleaseConnection();

}  // namespace BD_Access97_Lib
