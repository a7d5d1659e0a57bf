#include "Connection.h"

#include "AdoError.h"
#include "ConnectionString.h"
#include "EngineErrors.h"
#include "FileProbe.h"

#include <sqlite3.h>

#include <QFile>

#include <algorithm>
#include <utility>
#include <vector>

namespace ADODB {

namespace {

QString ConnectionSource() { return QStringLiteral("ADODB.Connection"); }

Connection::ProviderCheck& ProviderCheckSlot()
{
    static Connection::ProviderCheck check;
    return check;
}

// How long a statement waits for another program that holds the file.
constexpr int kBusyTimeoutMs = 5000;
constexpr auto kFileCheckInterval = std::chrono::milliseconds(100);

}  // namespace

// The connection's prepared statements, most recently used first. The
// program runs few distinct texts again and again (the three selections of
// the draw above all), so a handful of entries saves most preparing.
struct Connection::Cache {
    static constexpr size_t kCapacity = 8;
    std::vector<std::pair<QByteArray, Prepared>> entries;

    ~Cache() { Clear(); }
    void Clear()
    {
        for (auto& entry : entries)
            sqlite3_finalize(entry.second.stmt);
        entries.clear();
    }
};

Connection::Connection() : cache_(std::make_unique<Cache>()) {}

Connection::~Connection()
{
    cache_->Clear();
    if (db_)
        sqlite3_close_v2(db_);
}

void Connection::SetProviderCheck(ProviderCheck check) { ProviderCheckSlot() = std::move(check); }

bool Connection::DefaultProviderAccepted(const QString& provider)
{
    return provider.compare(QLatin1String("Microsoft.Jet.OLEDB.4.0"), Qt::CaseInsensitive) == 0;
}

void Connection::Open(const QString& connectionString, const QString& userId, const QString& password,
                      long options)
{
    Q_UNUSED(userId);
    Q_UNUSED(password);
    Q_UNUSED(options);
    if (db_)
        Raise(adErrObjectOpen, ConnectionSource(),
              QStringLiteral("La connexion est déjà ouverte."));

    const ConnectionSettings settings = ParseConnectionString(connectionString);
    if (!settings.hasDataSource || settings.dataSource.isEmpty())
        Raise(adErrInvalidArgument, ConnectionSource(),
              QStringLiteral("La chaîne de connexion ne nomme aucun fichier de base de données."));

    // The provider versions on offer are asked at every attempt, but the
    // file is judged first, so that every version tried reports what is
    // really wrong with the file.
    const ProviderCheck& check = ProviderCheckSlot();
    const bool accepted = check ? check(settings.provider) : DefaultProviderAccepted(settings.provider);

    const QString& path = settings.dataSource;
    switch (ProbeFile(path)) {
    case FileKind::Missing:
        Raise(adErrEngine, EngineSource(), Messages::MissingFile());
    case FileKind::Folder:
        Raise(adErrEngine, EngineSource(), Messages::NotAFile());
    case FileKind::Unreadable:
        Raise(adErrEngine, EngineSource(), Messages::NoReadAccess());
    case FileKind::Access:
        Raise(adErrEngine, EngineSource(), Messages::AccessFile());
    case FileKind::Other:
        Raise(adErrEngine, EngineSource(), Messages::NotADatabase());
    case FileKind::SQLite:
        break;
    }

    OpenEngine(path, accepted);
    if (!accepted)
        Raise(adErrProviderNotFound, ConnectionSource(), Messages::ProviderNotFound(settings.provider));
}

void Connection::OpenEngine(const QString& path, bool keep)
{
    sqlite3* db = nullptr;
    // The name is a plain file name, never a URI, and the file is never
    // created.
    const QByteArray name = path.toUtf8();
    int rc = sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    auto fail = [&](int code) {
        const QString description = EngineDescription(db, code);
        sqlite3_close_v2(db);
        Raise(adErrEngine, EngineSource(), description);
    };
    if (rc != SQLITE_OK)
        fail(rc);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    // Reading the schema proves the file is a readable database now, not
    // at the first statement.
    rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
    if (!keep) {
        // Only looked at, for a provider version that is not on offer.
        sqlite3_close_v2(db);
        return;
    }

    // Write-ahead journal, synced at checkpoints only: a statement's commit
    // costs no disk sync, yet a committed change is in the file's journal
    // before the statement returns, so it survives the program being
    // killed. On a read-only file the journal mode cannot change; reading
    // still works and writing reports the read-only file.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);

    db_ = db;
    path_ = path;
    FileIdentity(path_, fileDevice_, fileInode_);
    lastFileCheck_ = std::chrono::steady_clock::now();
}

void Connection::Close()
{
    if (!db_)
        Raise(adErrObjectClosed, ConnectionSource(),
              QStringLiteral("Opération impossible : la connexion est fermée."));
    cache_->Clear();
    const int rc = sqlite3_close(db_);
    if (rc != SQLITE_OK) {
        // Nothing is left unfinished by the layer, so this is not expected;
        // the handle is released in any case.
        const QString description = EngineDescription(db_, rc);
        sqlite3_close_v2(db_);
        db_ = nullptr;
        Raise(adErrEngine, EngineSource(), description);
    }
    db_ = nullptr;
}

Connection::Prepared& Connection::Prepare(const QByteArray& sql)
{
    auto& entries = cache_->entries;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].first == sql) {
            if (i != 0)
                std::rotate(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(i),
                            entries.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            return entries.front().second;
        }
    }

    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db_, sql.constData(), static_cast<int>(sql.size()), &stmt, &tail);
    if (rc != SQLITE_OK)
        RaiseEngineError(db_, rc);
    if (!stmt)
        Raise(adErrInvalidArgument, QStringLiteral("ADODB.Recordset"),
              QStringLiteral("L'instruction est vide."));
    // One statement per call: anything after it but blanks and a ';' is refused.
    for (const char* rest = tail; rest && *rest; ++rest) {
        if (*rest != ' ' && *rest != ';' && *rest != '\n' && *rest != '\r' && *rest != '\t') {
            sqlite3_finalize(stmt);
            Raise(adErrInvalidArgument, QStringLiteral("ADODB.Recordset"),
                  QStringLiteral("Le texte contient plus d'une instruction."));
        }
    }

    if (entries.size() >= Cache::kCapacity) {
        sqlite3_finalize(entries.back().second.stmt);
        entries.pop_back();
    }
    entries.insert(entries.begin(), {sql, Prepared{stmt, 0}});
    return entries.front().second;
}

void Connection::CheckFileStillThere()
{
    const auto now = std::chrono::steady_clock::now();
    if (now - lastFileCheck_ < kFileCheckInterval)
        return;
    unsigned long long device = 0;
    unsigned long long inode = 0;
    if (!FileIdentity(path_, device, inode) || device != fileDevice_ || inode != fileInode_)
        Raise(adErrEngine, EngineSource(), Messages::FileGoneOrReplaced());
    lastFileCheck_ = now;
}

}  // namespace ADODB
