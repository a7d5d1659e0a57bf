/*
 * Owns the one connection and runs the program's statements on it. OpenDatabase tries the provider
 * versions in turn through TryConnect, which makes a new connection object for each attempt and
 * reads success off the last-error record. CheckWordTable then compares the columns found with
 * those needed; like OpenDatabase, it shows a box and ends the program on failure. The statement
 * functions go through ActiveConnection, which raises when there is no connection object, except
 * RunKept, which does without one.
 */
#include "BD_Access97_Lib.h"

#include "AdoError.h"
#include "Connection.h"
#include "EngineErrors.h"
#include "FrenchText.h"
#include "Prompter.h"
#include "StartFailure.h"
#include "WordTable.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

namespace BD_Access97_Lib {

const std::array<const char*, 7> ProviderVersions{"4.0", "3.51", "2.7", "2.6", "2.5", "2.1", "2.0"};

namespace {

// Null until the first attempt and after ReleaseConnection. A failed attempt leaves its object
// here, so being set does not mean being open.
std::unique_ptr<ADODB::Connection> cnBD;
std::function<void(const QString&)> statementObserver;

// How long a statement waits for another program that holds the file.
constexpr std::chrono::milliseconds kWaitLimit{5000};

// The one wait of the start, shared by the attempts of OpenDatabase.
struct StartWait {
    // Fixed when OpenDatabase creates the wait, so the attempts count down to the same moment: one
    // that starts 1200 ms later has 3800 ms left.
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::now() + kWaitLimit;
    // The first Busy failure, given to the later attempts as their verdict in place of another
    // wait.
    std::optional<ADODB::AdoError> busy;
};
// Empty outside OpenDatabase: a lone TryConnect then sets no limit before it opens.
std::optional<StartWait> startWait;

// Tests only that the object exists, not that it is open.
ADODB::Connection& ActiveConnection()
{
    if (!cnBD)
        ADODB::Raise(ADODB::adErrInvalidConnection, QStringLiteral("ADODB.Recordset"),
                     QStringLiteral("La base de données n'est pas ouverte."));
    return *cnBD;
}

}  // namespace

void OpenDatabase(const QString& path)
{
    startWait.emplace();
    QString lastResult = TryConnect(path, QString::fromLatin1(ProviderVersions[0]));
    // Stops at the first empty text, which means success; otherwise the box shows the reason of
    // the last version tried.
    for (size_t i = 1; i < ProviderVersions.size() && !lastResult.isEmpty(); ++i)
        lastResult = TryConnect(path, QString::fromLatin1(ProviderVersions[i]));
    // Left set, it would give a later TryConnect a deadline already past or an old Busy verdict.
    startWait.reset();
    if (lastResult.isEmpty())
        return;

    MsgBox(StartFailureText(path, lastResult), vbExclamation, QStringLiteral("Erreur"));
    EndProgram(1);
}

QString TryConnect(const QString& path, const QString& version)
{
    ADODB::ErrRecord& err = ADODB::Err();
    // The number decides the result below, so an error left from before would make a successful
    // opening look failed.
    err.Clear();
    try {
        cnBD = std::make_unique<ADODB::Connection>();
        cnBD->SetKeeping(WordTable::Keeping());
        if (startWait && startWait->busy) {
            cnBD->SetBusyVerdict(*startWait->busy);
        } else if (startWait) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(startWait->deadline
                                                                                    - std::chrono::steady_clock::now());
            // The time left is negative once the deadline has passed: 5200 ms after the start it
            // is -200, taken as 0.
            cnBD->SetWaitLimit(std::max(left, std::chrono::milliseconds(0)));
        }
        cnBD->Open(QStringLiteral("PROVIDER=Microsoft.Jet.OLEDB.") + version + QStringLiteral(";Data Source=") + path
                       + QStringLiteral(";"),
                   QString(), QString(), ADODB::adConnectUnspecified);
        // Later statements get the full limit again, not what the start had left over.
        cnBD->SetWaitLimit(kWaitLimit);
    } catch (const ADODB::AdoError& error) {
        // Already the last error.
        if (startWait && !startWait->busy && error.Kind() == ADODB::ErrorKind::Busy)
            startWait->busy = error;
    } catch (const std::exception& e) {
        // Exceptions other than AdoError have not been through Raise; with the number still 0, the
        // failure would be returned as success.
        err.Number = ADODB::adErrEngine;
        err.Source = QStringLiteral("ADODB.Connection");
        err.Description = QString::fromLocal8Bit(e.what());
    }
    if (err.Number != 0)
        return err.Source + QStringLiteral("-->") + err.Description;
    return QString();
}

ADODB::Recordset RunQuery(const QString& sql)
{
    // Told before the connection is looked at, so the observer also sees statements that then
    // fail.
    if (statementObserver)
        statementObserver(sql);
    ADODB::Recordset rs;
    rs.Open(sql, ActiveConnection(), ADODB::adOpenStatic, ADODB::adLockOptimistic, ADODB::adCmdUnspecified);
    return rs;
}

ADODB::Recordset RunQuery(const QString& sql, const QStringList& parameters)
{
    // The observer gets the text with its '?' markers, not the bound values.
    if (statementObserver)
        statementObserver(sql);
    ADODB::Recordset rs;
    rs.Open(sql, ActiveConnection(), parameters, ADODB::adOpenStatic, ADODB::adLockOptimistic, ADODB::adCmdUnspecified);
    return rs;
}

ADODB::Recordset RunKeyed(const QString& form, qint32 key, QString (*textOf)(qint32))
{
    // The text with the key is built only when someone listens.
    if (statementObserver)
        statementObserver(textOf(key));
    return ADODB::Recordset::Changed(ActiveConnection().Change(form, key));
}

ADODB::KeptView RunKept(const QString& sql)
{
    ADODB::KeptView kept = cnBD ? cnBD->KeptAnswer(sql) : ADODB::KeptView();
    // Told only when kept rows answer, so a selection that then goes to RunQuery is not reported
    // twice.
    if (kept.IsSet() && statementObserver)
        statementObserver(sql);
    return kept;
}

void CloseDatabase() { ActiveConnection().Close(); }

namespace {

// What the word table lacks, in the words of a failure box; the empty text
// when nothing.
QString MissingParts(const QStringList& present)
{
    // SQLite's table_info gives no rows, rather than an error, for a table that does not exist.
    if (present.isEmpty())
        return ADODB::Describe(ADODB::ErrorKind::MissingTable, WordTable::TableName());
    QStringList missing;
    // Letter case is ignored, as SQLite does with column names.
    for (const QString& column : WordTable::Columns()) {
        if (!present.contains(column, Qt::CaseInsensitive))
            missing << column;
    }
    if (missing.size() == 1)
        return ADODB::Describe(ADODB::ErrorKind::MissingColumn, missing.first());
    if (missing.isEmpty())
        return QString();
    // The separator closes one pair of quotes and opens the next: A and B missing give « A », « B
    // ».
    return FrenchText::Punctuated(QStringLiteral("Les colonnes « ") + missing.join(QStringLiteral(" », « "))
                                  + QStringLiteral(" » sont absentes de la table ") + WordTable::TableName()
                                  + QStringLiteral(" : ") + ADODB::RestoreAdvice() + QLatin1Char('.'));
}

}  // namespace

bool CheckWordTable(const QString& path)
{
    QStringList present;
    try {
        ADODB::Recordset columns = ADODB::Recordset::FromRows(ActiveConnection().Execute(
            QStringLiteral("PRAGMA table_info(") + WordTable::TableName() + QLatin1Char(')')));
        for (; !columns.Eof(); columns.MoveNext())
            present << columns.Fields().Item(QStringLiteral("name")).Value().toText();
    } catch (const ADODB::AdoError&) {
        // Raise has filled the last-error record; since the check passes, no trace of the error
        // may stay there.
        ADODB::Err().Clear();
        return true;
    }
    const QString missing = MissingParts(present);
    if (missing.isEmpty())
        return true;
    MsgBox(StartFailureText(path, ADODB::EngineSource() + QStringLiteral("-->") + missing), vbExclamation,
           QStringLiteral("Erreur"));
    EndProgram(1);
    // Reached only when the installed prompter's EndProgram returns.
    return false;
}

void BeginTransaction() { ActiveConnection().BeginTransaction(); }

void CommitTransaction() { ActiveConnection().CommitTransaction(); }

void RollbackTransaction() noexcept
{
    // Does not use ActiveConnection: its exception would leave a noexcept function and terminate
    // the process.
    if (cnBD)
        cnBD->RollbackTransaction();
}

bool IsOpen() { return cnBD && cnBD->IsOpen(); }

void SetStatementObserver(std::function<void(const QString&)> observer) { statementObserver = std::move(observer); }

void ReleaseConnection() { cnBD.reset(); }

}  // namespace BD_Access97_Lib
