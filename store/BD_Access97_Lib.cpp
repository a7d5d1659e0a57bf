#include "BD_Access97_Lib.h"

#include "AdoError.h"
#include "Connection.h"
#include "Prompter.h"

#include <memory>

namespace BD_Access97_Lib {

const std::array<const char*, 7> ProviderVersions{"4.0", "3.51", "2.7", "2.6", "2.5", "2.1", "2.0"};

namespace {

std::unique_ptr<ADODB::Connection> cnBD;
std::function<void(const QString&)> statementObserver;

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
    QString lastResult = TryConnect(path, QString::fromLatin1(ProviderVersions[0]));
    for (size_t i = 1; i < ProviderVersions.size() && !lastResult.isEmpty(); ++i)
        lastResult = TryConnect(path, QString::fromLatin1(ProviderVersions[i]));
    if (lastResult.isEmpty())
        return;

    MsgBox(QStringLiteral("Impossible d'ouvrir la base de données: ") + path + QStringLiteral("\r\n\r\n")
               + lastResult,
           vbExclamation, QStringLiteral("Erreur"));
    EndProgram(1);
}

QString TryConnect(const QString& path, const QString& version)
{
    ADODB::ErrRecord& err = ADODB::Err();
    err.Clear();
    try {
        cnBD = std::make_unique<ADODB::Connection>();
        cnBD->Open(QStringLiteral("PROVIDER=Microsoft.Jet.OLEDB.") + version + QStringLiteral(";Data Source=")
                       + path + QStringLiteral(";"),
                   QString(), QString(), ADODB::adConnectUnspecified);
    } catch (const ADODB::AdoError&) {
        // Already the last error.
    } catch (const std::exception& e) {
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
    if (statementObserver)
        statementObserver(sql);
    ADODB::Recordset rs;
    rs.Open(sql, ActiveConnection(), ADODB::adOpenStatic, ADODB::adLockOptimistic, ADODB::adCmdUnspecified);
    return rs;
}

ADODB::Recordset RunQuery(const QString& sql, const QStringList& parameters)
{
    if (statementObserver)
        statementObserver(sql);
    ADODB::Recordset rs;
    rs.Open(sql, ActiveConnection(), parameters, ADODB::adOpenStatic, ADODB::adLockOptimistic,
            ADODB::adCmdUnspecified);
    return rs;
}

void CloseDatabase() { ActiveConnection().Close(); }

bool IsOpen() { return cnBD && cnBD->IsOpen(); }

void SetStatementObserver(std::function<void(const QString&)> observer)
{
    statementObserver = std::move(observer);
}

void ReleaseConnection() { cnBD.reset(); }

}  // namespace BD_Access97_Lib
