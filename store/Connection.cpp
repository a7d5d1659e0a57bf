#include "Connection.h"

#include "AdoError.h"
#include "ConnectionString.h"
#include "EngineErrors.h"
#include "FileProbe.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <cstring>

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
// Changes to the availability flags between two foldings of the journal
// into the file.
constexpr int kChangesPerCheckpoint = 1000;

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
    if (db_)
        ReleaseHandle();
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
    MatchJournalsToFile(path);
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

    // While the program runs, a write-ahead journal synced at checkpoints
    // only: a statement's commit costs no disk sync, yet a committed change
    // is in the journal before the statement returns, so it survives the
    // program being killed, and a power cut cannot damage the file. Words
    // added or deleted are copied into the file itself at once (see
    // AfterChange), and closing returns the file to a plain rollback
    // journal, so that a closed BD.mdb is whole on its own. On a read-only
    // file or folder the mode cannot change: reading still works and
    // writing reports the read-only file.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    // The journal is folded into the file only when the file is known to be
    // still the one opened (AfterChange, ReleaseHandle).
    sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);

    db_ = db;
    path_ = path;
    FileIdentity(path_, fileDevice_, fileInode_);
    // The journals now stand beside the file (a read is the first use of
    // them); they are known by their own identity from here on.
    sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    walKnown_ = FileIdentity(WalPath(path_), walDevice_, walInode_);
    shmKnown_ = FileIdentity(ShmPath(path_), shmDevice_, shmInode_);
    lastFileCheck_ = std::chrono::steady_clock::now();
}

void Connection::Close()
{
    if (!db_)
        Raise(adErrObjectClosed, ConnectionSource(),
              QStringLiteral("Opération impossible : la connexion est fermée."));
    const int rc = ReleaseHandle();
    if (rc != SQLITE_OK)
        Raise(adErrEngine, EngineSource(), EngineDescription(nullptr, rc));
}

int Connection::ReleaseHandle()
{
    cache_->Clear();
    if (FileIsStillOurs()) {
        // Back to a rollback journal, which folds the write-ahead journal
        // into the file and removes it. Another copy of the program still
        // using the file keeps the journal; the last one to close does this.
        sqlite3_busy_timeout(db_, 0);
        sqlite3_exec(db_, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
        return CloseEngine();
    }
    // Whatever now stands at the path is not ours to write into, and pages
    // left in the journal of the file that was there must not be applied to
    // it: a journal that still holds some is removed, if it is still the one
    // this connection used. An empty one is left, as another copy of the
    // program may be using it with the new file.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    const int rc = CloseEngine();
    unsigned long long device = 0;
    unsigned long long inode = 0;
    const QString wal = WalPath(path_);
    if (walKnown_ && FileIdentity(wal, device, inode) && device == walDevice_ && inode == walInode_
        && QFileInfo(wal).size() > 0) {
        QFile::remove(wal);
        if (shmKnown_ && FileIdentity(ShmPath(path_), device, inode) && device == shmDevice_ && inode == shmInode_)
            QFile::remove(ShmPath(path_));
    }
    return rc;
}

int Connection::CloseEngine()
{
    const int rc = sqlite3_close(db_);
    if (rc != SQLITE_OK) {
        // Nothing is left unfinished by the layer, so this is not expected;
        // the handle is released in any case.
        sqlite3_close_v2(db_);
    }
    db_ = nullptr;
    return rc;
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

void Connection::AfterChange(const QByteArray& sql)
{
    // Added and deleted words reach the file itself at once, so that a copy
    // of BD.mdb alone holds them even when the program is ended without
    // closing. The availability flags of the draw need not: the next batch
    // sets them all again, and they are folded in every so many changes to
    // keep the journal small. A checkpoint that cannot run now (another copy
    // reading) runs at a later change or at closing.
    if (!ChangesWords(sql) && ++changesSinceCheckpoint_ < kChangesPerCheckpoint) {
        FoldWhenIdle();
        return;
    }
    FoldJournal();
}

void Connection::FoldJournal()
{
    changesSinceCheckpoint_ = 0;
    if (db_ && FileIsStillOurs())
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

void Connection::FoldWhenIdle()
{
    // Once the program waits for the user again, after a whole batch, the
    // journal is folded in and emptied: BD.mdb then stands alone even if the
    // program is ended without closing, and a journal left beside it can
    // never hold pages to be applied to another file put in its place.
    if (foldScheduled_ || !QCoreApplication::instance())
        return;
    foldScheduled_ = true;
    std::weak_ptr<int> alive = alive_;
    QTimer::singleShot(0, QCoreApplication::instance(), [this, alive] {
        if (alive.expired())
            return;
        foldScheduled_ = false;
        FoldJournal();
    });
}

bool Connection::ChangesWords(const QByteArray& sql)
{
    // Runs after every change of a batch: no copy of the text is made.
    qsizetype start = 0;
    while (start < sql.size() && (sql.at(start) == ' ' || sql.at(start) == '\t' || sql.at(start) == '\n'))
        ++start;
    if (sql.size() - start < 6)
        return false;
    const char* verb = sql.constData() + start;
    return qstrnicmp(verb, "insert", 6) == 0 || qstrnicmp(verb, "delete", 6) == 0;
}

bool Connection::FileIsStillOurs() const
{
    unsigned long long device = 0;
    unsigned long long inode = 0;
    if (!FileIdentity(path_, device, inode) || device != fileDevice_ || inode != fileInode_)
        return false;
    // The header is read through the engine's own handle on the file: opening
    // and closing another handle would drop the engine's locks on it.
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file
        || !file->pMethods)
        return false;
    char header[16] = {};
    if (file->pMethods->xRead(file, header, sizeof header, 0) != SQLITE_OK)
        return false;
    return std::memcmp(header, "SQLite format 3", 16) == 0;
}

void Connection::CheckFileStillThere(bool now)
{
    const auto time = std::chrono::steady_clock::now();
    if (!now && time - lastFileCheck_ < kFileCheckInterval)
        return;
    if (!FileIsStillOurs())
        Raise(adErrEngine, EngineSource(), Messages::FileGoneOrReplaced());
    lastFileCheck_ = time;
}

}  // namespace ADODB
