#include "Connection.h"

#include "ConnectionString.h"
#include "EngineErrors.h"
#include "FileProbe.h"
#include "FrenchText.h"
#include "SessionEnd.h"
#include "StatementActivity.h"
#include "WriteGate.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <thread>
#include <utility>
#include <vector>

namespace ADODB {

namespace {

using Clock = std::chrono::steady_clock;
using StatementActivity::Event;

QString ConnectionSource() { return QStringLiteral("ADODB.Connection"); }
QString RecordsetSource() { return QStringLiteral("ADODB.Recordset"); }

Connection::ProviderCheck& ProviderCheckSlot()
{
    static Connection::ProviderCheck check;
    return check;
}

bool& RowKeepingSlot()
{
    static bool on = true;
    return on;
}

Connection::CommitObserver& CommitObserverSlot()
{
    static Connection::CommitObserver observer;
    return observer;
}

// The engine takes full paths of at most 512 bytes, the name of the
// journal beside the file ("-journal" added) included. On Windows it opens
// files by their wide names, which the system takes up to 259 characters
// (MAX_PATH) in the form that the engine uses, journal included.
#ifdef Q_OS_WIN
constexpr qsizetype kLongestPath = 259 - 8;
#else
constexpr qsizetype kLongestPath = 504;
#endif
// A statement tells that it runs long once it has run this long, and then
// again every so often.
constexpr auto kLongStatement = std::chrono::milliseconds(100);
constexpr auto kRunningInterval = std::chrono::milliseconds(20);
// Virtual machine steps between two looks at the clock.
constexpr int kProgressSteps = 1000;

bool PathTooLong(const QString& path)
{
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).size() > kLongestPath;
#else
    return QFile::encodeName(QFileInfo(path).absoluteFilePath()).size() > kLongestPath;
#endif
}

// Tells the windows, and never lets anything they throw reach the engine.
void Tell(Event event) noexcept
{
    try {
        StatementActivity::Notify(event);
    } catch (...) {
    }
}

}  // namespace

// The connection's prepared statements; the one used least recently
// makes room for a new one. The program runs few distinct texts again and
// again (the three selections of the draw above all), so a handful of
// entries saves most preparing.
struct Connection::Cache {
    static constexpr size_t kCapacity = 10;
    struct Entry {
        QString sql;
        sqlite3_stmt* stmt;
        int lastRows;       // rows it gave the last time it ran
        QStringList names;  // of its columns, once it has run
        quint64 lastUse;    // the `uses` count when it was last found
        Keeping keeping = Keeping::Unknown;
    };
    std::vector<Entry> entries;
    quint64 uses = 0;

    ~Cache() { Clear(); }
    void Clear()
    {
        for (Entry& entry : entries)
            sqlite3_finalize(entry.stmt);
        entries.clear();
    }

    Entry* Find(const QString& sql)
    {
        // The texts the program runs most are built once and handed over
        // again and again: the very same text is found without reading it.
        for (Entry& entry : entries) {
            if (entry.sql.constData() == sql.constData() && entry.sql.size() == sql.size())
                return Used(entry);
        }
        for (Entry& entry : entries) {
            if (entry.sql == sql)
                return Used(entry);
        }
        return nullptr;
    }

    Entry* Used(Entry& entry)
    {
        entry.lastUse = ++uses;
        return &entry;
    }

    // A text not found: prepared, checked and kept.
    Q_NEVER_INLINE Entry& Prepare(sqlite3* db, const QString& sql, const QString& path)
    {
        sqlite3_stmt* stmt = nullptr;
        const char* tail = nullptr;
        const QByteArray text = sql.toUtf8();
        const int rc = sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &stmt, &tail);
        if (rc != SQLITE_OK)
            RaiseEngineError(db, rc, path);
        if (!stmt)
            Raise(adErrInvalidArgument, RecordsetSource(), QStringLiteral("L'instruction est vide."));
        // One statement per call: anything after it but blanks and a ';' is
        // refused.
        for (const char* rest = tail; rest && *rest; ++rest) {
            if (*rest != ' ' && *rest != ';' && *rest != '\n' && *rest != '\r' && *rest != '\t') {
                sqlite3_finalize(stmt);
                Raise(adErrInvalidArgument, RecordsetSource(),
                      QStringLiteral("Le texte contient plus d'une instruction."));
            }
        }
        return Add(sql, stmt);
    }

    Entry& Add(const QString& sql, sqlite3_stmt* stmt)
    {
        if (entries.size() >= kCapacity) {
            const auto oldest = std::min_element(entries.begin(), entries.end(),
                                                 [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
            sqlite3_finalize(oldest->stmt);
            entries.erase(oldest);
        }
        entries.push_back(Entry{sql, stmt, 0, {}, 0});
        return *Used(entries.back());
    }
};

struct Connection::Binding {
    const QStringList* texts = nullptr;
    bool hasNumber = false;
    qint64 number = 0;
};

namespace {

// A statement whose start is not taken yet. Most statements end before
// the engine first calls back, and reading the clock for each of them
// would cost a good part of a short statement: the first call back, for
// a wait or for progress, takes it instead.
constexpr Clock::time_point kNotStarted = Clock::time_point::min();

void TakeStart(Clock::time_point& start, Clock::time_point now)
{
    if (start == kNotStarted)
        start = now;
}

// The span of one statement: what it tells the windows ends with it.
class StatementSpan {
public:
    StatementSpan(Clock::time_point& start, bool& reported) : reported_(reported)
    {
        start = kNotStarted;
        reported_ = false;
    }
    ~StatementSpan()
    {
        if (reported_)
            Tell(Event::Finished);
        reported_ = false;
    }
    StatementSpan(const StatementSpan&) = delete;
    StatementSpan& operator=(const StatementSpan&) = delete;

private:
    bool& reported_;
};

}  // namespace

Connection::Connection() : cache_(std::make_unique<Cache>()) {}

Connection::~Connection()
{
    if (!db_)
        return;
    RollbackTransaction();
    cache_->Clear();
    sqlite3_close_v2(db_);
}

void Connection::SetProviderCheck(ProviderCheck check) { ProviderCheckSlot() = std::move(check); }

void Connection::SetRowKeeping(bool on) { RowKeepingSlot() = on; }

void Connection::SetKeeping(KeepingRule rule)
{
    keeping_ = std::move(rule);
    for (Cache::Entry& entry : cache_->entries)
        entry.keeping = Keeping::Unknown;
    DropKept();
}

Connection::Keeping Connection::KeepingOf(const QString& sql, sqlite3_stmt* stmt) const
{
    const bool readOnly = sqlite3_stmt_readonly(stmt) != 0;
    const int markers = sqlite3_bind_parameter_count(stmt);
    if (readOnly && markers == 0 && sqlite3_column_count(stmt) > 0 && keeping_.isKeptSelection
        && keeping_.isKeptSelection(sql))
        return Keeping::Selection;
    if (!readOnly && markers == 1 && !keeping_.marking.isEmpty() && sql == keeping_.marking)
        return Keeping::Marking;
    return Keeping::None;
}

bool Connection::KeepingAllowed()
{
    if (keepable_ < 0) {
        // A trigger may change rows that no statement names, or leave
        // unchanged a row that the marking names.
        sqlite3_stmt* stmt = nullptr;
        keepable_ = 0;
        if (sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_master WHERE type = 'trigger'", -1, &stmt, nullptr)
                == SQLITE_OK
            && sqlite3_step(stmt) == SQLITE_DONE)
            keepable_ = 1;
        sqlite3_finalize(stmt);
    }
    return keepable_ == 1;
}

void Connection::DropKept() noexcept
{
    kept_.Clear();
    keepable_ = -1;
}

bool Connection::DefaultProviderAccepted(const QString& provider)
{
    return provider.compare(QLatin1String("Microsoft.Jet.OLEDB.4.0"), Qt::CaseInsensitive) == 0;
}

void Connection::Open(const QString& connectionString, const QString& userId, const QString& password, long options)
{
    Q_UNUSED(userId);
    Q_UNUSED(password);
    Q_UNUSED(options);
    if (db_)
        Raise(adErrObjectOpen, ConnectionSource(), QStringLiteral("La connexion est déjà ouverte."));

    const ConnectionSettings settings = ParseConnectionString(connectionString);
    if (!settings.hasDataSource || settings.dataSource.isEmpty())
        Raise(adErrInvalidArgument, ConnectionSource(),
              QStringLiteral("La chaîne de connexion ne nomme aucun fichier de base de données."));

    // The provider versions on offer are asked at every attempt, but the
    // file is judged first, so that every version tried reports what is
    // really wrong with the file.
    const ProviderCheck& check = ProviderCheckSlot();
    const bool accepted = check ? check(settings.provider) : DefaultProviderAccepted(settings.provider);
    if (busyVerdict_)
        Raise(*busyVerdict_);

    const QString& path = settings.dataSource;
    switch (ProbeFile(path)) {
    case FileKind::Missing:
        RaiseKind(ErrorKind::Missing);
    case FileKind::Folder:
        RaiseKind(ErrorKind::Folder);
    case FileKind::Special:
        RaiseKind(ErrorKind::NotAFile);
    case FileKind::Unreadable:
        RaiseKind(ErrorKind::Unreadable);
    case FileKind::Access:
        RaiseKind(ErrorKind::AccessFile);
    case FileKind::Other:
        RaiseKind(ErrorKind::NotADatabase);
    case FileKind::SQLite:
        break;
    }
    if (PathTooLong(path))
        RaiseKind(ErrorKind::PathTooLong);

    OpenEngine(path, accepted);
    if (!accepted)
        Raise(adErrProviderNotFound, ConnectionSource(), Describe(ErrorKind::ProviderNotFound, settings.provider),
              ErrorKind::ProviderNotFound);
}

void Connection::OpenEngine(const QString& path, bool keep)
{
    sqlite3* db = OpenHandle(path, keep);
    if (!db)
        return;
    path_ = path;
    Watch(db);
}

void Connection::Watch(sqlite3* db)
{
    db_ = db;
    lost_ = false;
    guard_.Attach(db_, path_);
    sqlite3_commit_hook(db_, &Connection::OnCommit, this);
    gate_.shut = false;
    gate_.armed = false;
    gate_.mayWrite = [this] {
        refusedCommit_ = ChangeBeforeCommit();
        return refusedCommit_ == ErrorKind::None;
    };
    SetWriteGate(db_, &gate_);
}

void Connection::Recover()
{
    if (gate_.shut && db_) {
        // Stopped at the gate: the handle goes, and its undoing of the
        // commit can write nothing. The file is opened anew.
        cache_->Clear();
        sqlite3_close_v2(db_);
        db_ = nullptr;
        lost_ = true;
    }
    if (lost_)
        Watch(OpenHandle(path_, true));
}

sqlite3* Connection::OpenHandle(const QString& path, bool keep)
{
    sqlite3* db = nullptr;
    // The name is a plain file name, never a URI, and the file is never
    // created. The engine takes names in UTF-8 on every system (on Windows
    // it turns them into wide names; the toolkit's 8-bit names there are
    // the ANSI code page, which would lose accents).
    int rc =
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, GatedFileLayer());
    auto fail = [&](int code) {
        const AdoError error = EngineError(db, code, path);
        sqlite3_close_v2(db);
        Raise(error);
    };
    if (rc != SQLITE_OK)
        fail(rc);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_handler(db, &Connection::OnBusy, this);
    sqlite3_progress_handler(db, kProgressSteps, &Connection::OnProgress, this);
    const StatementSpan span(statementStart_, reported_);

    // Reading the schema proves the file is a readable database now, not
    // at the first statement; it waits once for a program that holds it.
    rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
    if (!keep) {
        // Only looked at, for a provider version that is not on offer.
        sqlite3_close_v2(db);
        return nullptr;
    }

    // A rollback journal, synced at every commit: once a change is
    // committed it is in BD.mdb itself, so a file closed, killed or copied
    // always stands alone, and it opens from read-only media and folders.
    // A file left in write-ahead mode by another program is switched back
    // when it can be written; one that cannot is only read.
    if (!sqlite3_db_readonly(db, "main"))
        sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    // A transaction's changes stay in memory until it commits, however
    // many. Written into the file earlier, they would need the file for this
    // connection alone, so that each time another program reads it the
    // batch would wait for it, five seconds at a time, with nothing to show;
    // and the guard could no longer tell a copy put over the file from the
    // transaction's own pages just before the commit.
    sqlite3_exec(db, "PRAGMA cache_spill=OFF", nullptr, nullptr, nullptr);
    return db;
}

void Connection::CheckFile()
{
    switch (guard_.Check()) {
    case FileGuard::Seen::Gone:
        RaiseKind(ErrorKind::FileGone);
    case FileGuard::Seen::Unchanged:
        return;
    case FileGuard::Seen::Changed:
        break;
    }
    // Changed outside the connection: another program wrote it, or a copy
    // was put over it. The file is read anew from its start, tables and
    // all, through a new handle; the old one goes once the new one is open,
    // so that a failure leaves the connection as it was. No transaction is
    // open here, so the old handle holds no lock.
    Reopen();
}

void Connection::Reopen()
{
    sqlite3* fresh = OpenHandle(path_, true);
    cache_->Clear();
    sqlite3_close_v2(db_);
    Watch(fresh);
}

void Connection::Close()
{
    if (lost_ && !db_) {
        lost_ = false;
        return;
    }
    if (!db_)
        Raise(adErrObjectClosed, ConnectionSource(),
              FrenchText::Punctuated(QStringLiteral("Opération impossible : la connexion est fermée.")));
    RollbackTransaction();
    DropKept();
    cache_->Clear();
    guard_.Detach();
    const int rc = sqlite3_close(db_);
    if (rc != SQLITE_OK) {
        // Nothing is left unfinished by the layer, so this is not expected;
        // the handle is released in any case.
        sqlite3_close_v2(db_);
    }
    db_ = nullptr;
    if (rc != SQLITE_OK)
        RaiseEngineError(nullptr, rc);
}

ResultRows Connection::Execute(const QString& sql, const QStringList& texts)
{
    Binding binding;
    binding.texts = &texts;
    return Run(sql, binding);
}

ResultRows Connection::Execute(const QString& sql, qint64 number)
{
    Binding binding;
    binding.hasNumber = true;
    binding.number = number;
    return Run(sql, binding);
}

void Connection::BindTexts(sqlite3_stmt* stmt, int markers, const QStringList* texts, std::vector<QByteArray>& bound)
{
    const int given = texts ? static_cast<int>(texts->size()) : 0;
    if (markers != given)
        Raise(adErrInvalidArgument, RecordsetSource(),
              QStringLiteral("L'instruction attend %1 valeur(s), %2 donnée(s).").arg(markers).arg(given));
    bound.reserve(static_cast<size_t>(given));
    for (int i = 0; i < given; ++i) {
        bound.push_back(texts->at(i).toUtf8());
        const QByteArray& value = bound.back();
        const int rc = sqlite3_bind_text(stmt, i + 1, value.constData(), static_cast<int>(value.size()), SQLITE_STATIC);
        if (rc != SQLITE_OK)
            RaiseEngineError(db_, rc, path_);
    }
}

ResultRows Connection::Run(const QString& sql, const Binding& binding)
{
    Recover();
    if (!db_)
        Raise(adErrInvalidConnection, RecordsetSource(), QStringLiteral("La connexion n'est pas ouverte."));

    // Outside a transaction each statement is one; a transaction was
    // checked when it began.
    if (depth_ == 0)
        CheckFile();

    Cache::Entry* entry = cache_->Find(sql);
    if (!entry)
        entry = &cache_->Prepare(db_, sql, path_);
    sqlite3_stmt* stmt = entry->stmt;
    if (entry->keeping == Keeping::Unknown)
        entry->keeping = KeepingOf(sql, stmt);

    // In a write transaction a selection that ran before is answered from
    // what it gave then. The engine must still hold the transaction: a
    // failing statement may have undone it and let the file go.
    const bool bindsNothing = !binding.hasNumber && (!binding.texts || binding.texts->isEmpty());
    const bool keep = depth_ > 0 && entry->keeping == Keeping::Selection && bindsNothing && RowKeepingSlot()
        && !sqlite3_get_autocommit(db_) && KeepingAllowed();
    if (keep) {
        bool found = false;
        ResultRows answer = kept_.Answer(sql, found);
        if (found)
            return answer;
    }
    // After a statement in the transaction: the rows that the marking
    // statement marked leave what is kept; any other statement that writes,
    // and any that fails, drops it all.
    struct Upkeep {
        Connection* connection;  // nullptr outside a transaction
        bool writes;
        bool marking;
        qint64 key;
        bool done = false;
        ~Upkeep()
        {
            if (!connection || (done && !writes))
                return;
            if (done && marking)
                connection->kept_.TakeOut(key);
            else
                connection->DropKept();
        }
    } upkeep{depth_ > 0 ? this : nullptr, !sqlite3_stmt_readonly(stmt),
             entry->keeping == Keeping::Marking && binding.hasNumber, binding.number};

    struct ResetOnExit {
        sqlite3_stmt* stmt;
        int markers;
        FileGuard* written;  // a statement that was its own transaction and may have written
        bool done = false;   // it ran to its end, committed
        ~ResetOnExit()
        {
            sqlite3_reset(stmt);
            if (markers > 0)
                sqlite3_clear_bindings(stmt);
            if (written && done)
                written->NoteCommitted();
        }
    } reset{stmt, sqlite3_bind_parameter_count(stmt), depth_ == 0 && !sqlite3_stmt_readonly(stmt) ? &guard_ : nullptr};

    const int markers = reset.markers;
    std::vector<QByteArray> bound;  // outlives the statement's use of it
    if (binding.hasNumber) {
        if (markers != 1)
            Raise(adErrInvalidArgument, RecordsetSource(),
                  QStringLiteral("L'instruction attend %1 valeur(s), 1 donnée(s).").arg(markers));
        sqlite3_bind_int64(stmt, 1, binding.number);
    } else if (markers > 0 || (binding.texts && !binding.texts->isEmpty())) {
        BindTexts(stmt, markers, binding.texts, bound);
    }

    const StatementSpan span(statementStart_, reported_);
    const int columns = sqlite3_column_count(stmt);
    ResultRows result = columns > 0 ? ResultRows::Spare() : ResultRows();
    // As many rows as the last time this statement ran, as a first guess.
    result.cells.reserve(static_cast<size_t>(entry->lastRows) * static_cast<size_t>(columns));
    int rows = 0;
    for (;;) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) {
            upkeep.done = true;
            break;
        }
        if (rc != SQLITE_ROW)
            RaiseStepError(rc);
        ++rows;
        for (int c = 0; c < columns; ++c) {
            // The value is read at once on this thread, while the row is
            // current: each column is looked up once, not once for its type
            // and again for its content.
            sqlite3_value* value = sqlite3_column_value(stmt, c);
            ResultRows::Cell& cell = result.cells.emplace_back();
            cell.size = 0;
            switch (sqlite3_value_type(value)) {
            case SQLITE_INTEGER:
                cell.kind = ValueKind::Integer;
                cell.integer = sqlite3_value_int64(value);
                break;
            case SQLITE_FLOAT:
                cell.kind = ValueKind::Real;
                cell.real = sqlite3_value_double(value);
                break;
            case SQLITE_NULL:
                cell.kind = ValueKind::Null;
                cell.integer = 0;
                break;
            default: {
                cell.kind = ValueKind::Text;
                const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
                cell.size = sqlite3_value_bytes(value);
                cell.offset = result.text.size();
                if (cell.size > 0)
                    result.text.append(bytes, static_cast<size_t>(cell.size));
                break;
            }
            }
        }
    }
    reset.done = true;
    entry->lastRows = rows;
    result.rows = rows;
    result.columns = columns;
    if (columns == 0) {
        result.affected = sqlite3_changes(db_);
        return result;
    }
    // The same statement gives the same columns; they are named again when
    // the engine prepared it anew for a changed table.
    if (entry->names.size() != columns) {
        entry->names.clear();
        for (int c = 0; c < columns; ++c)
            entry->names.append(QString::fromUtf8(sqlite3_column_name(stmt, c)));
    }
    result.names = entry->names;
    if (keep)
        return kept_.Keep(sql, std::move(result), keeping_.keyColumn);
    return result;
}

void Connection::RunPlain(const char* sql)
{
    const StatementSpan span(statementStart_, reported_);
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        RaiseEngineError(db_, rc, path_);
}

void Connection::BeginTransaction()
{
    if (depth_ == 0)
        Recover();
    if (!db_)
        Raise(adErrInvalidConnection, RecordsetSource(), QStringLiteral("La connexion n'est pas ouverte."));
    if (depth_ > 0) {
        ++depth_;
        return;
    }
    CheckFile();
    RunPlain("BEGIN IMMEDIATE");
    // While it waited for the file, another program may have written it.
    // The guard's check before the commit must start from the file as this
    // transaction holds it, read anew when it changed.
    const FileGuard::Seen seen = guard_.Check();
    if (seen == FileGuard::Seen::Gone) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        RaiseKind(ErrorKind::FileGone);
    }
    if (seen == FileGuard::Seen::Changed) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        Reopen();
        RunPlain("BEGIN IMMEDIATE");
        guard_.Note();
    }
    DropKept();
    depth_ = 1;
}

void Connection::CommitTransaction()
{
    if (depth_ == 0 || !db_)
        Raise(adErrInvalidConnection, RecordsetSource(), QStringLiteral("Aucune transaction n'est en cours."));
    if (depth_ > 1) {
        --depth_;
        return;
    }
    depth_ = 0;
    DropKept();
    const StatementSpan span(statementStart_, reported_);
    const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (const CommitObserver& observer = CommitObserverSlot()) {
        facts_.refused = refusedCommit_ != ErrorKind::None;
        const bool written = gate_.lastWrite > gate_.asked;
        facts_.window = written ? gate_.lastWrite - gate_.asked : std::chrono::nanoseconds(0);
        facts_.windowFromHook = written ? gate_.lastWrite - hooked_ : std::chrono::nanoseconds(0);
        observer(facts_);
    }
    if (rc == SQLITE_OK) {
        guard_.NoteCommitted();
        return;
    }
    // Not written: nothing of it may stay, and the caller must not report
    // it done. The file is not noted: whatever the failure left in it, the
    // next statement reads it anew.
    if (!sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    RaiseStepError(rc);
}

void Connection::RaiseStepError(int rc)
{
    if (refusedCommit_ != ErrorKind::None) {
        // The guard turned the commit into a rollback, in memory only, or
        // stopped it before its first write into the file.
        const ErrorKind kind = refusedCommit_;
        refusedCommit_ = ErrorKind::None;
        // The journal holds the pages of the list that was there before:
        // it must never be applied to the file now at the path. It goes
        // while the handle still holds the file.
        if (gate_.shut)
            QFile::remove(path_ + QStringLiteral("-journal"));
        RaiseKind(kind);
    }
    RaiseEngineError(db_, rc, path_);
}

void Connection::RollbackTransaction() noexcept
{
    if (depth_ == 0)
        return;
    depth_ = 0;
    DropKept();
    // The changes were only in memory: undone, they leave the file as the
    // transaction found it, so nothing needs noting.
    if (db_ && !sqlite3_get_autocommit(db_)) {
        const StatementSpan span(statementStart_, reported_);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void Connection::SetCommitObserver(CommitObserver observer) { CommitObserverSlot() = std::move(observer); }

ErrorKind Connection::ChangeBeforeCommit() const
{
    switch (guard_.BeforeCommit()) {
    case FileGuard::Seen::Gone:
        return ErrorKind::FileGone;
    case FileGuard::Seen::Changed:
        return ErrorKind::ReplacedWhileWriting;
    case FileGuard::Seen::Unchanged:
        break;
    }
    return ErrorKind::None;
}

int Connection::OnCommit(void* self)
{
    auto* connection = static_cast<Connection*>(self);
    connection->refusedCommit_ = connection->ChangeBeforeCommit();
    // Looked at again once the journal is on the disk, just before the
    // first page goes into the file.
    connection->gate_.Arm();
    connection->gate_.asked = connection->gate_.lastWrite = {};
    if (CommitObserverSlot()) {
        connection->hooked_ = Clock::now();
        CommitFacts& facts = connection->facts_;
        int current = 0;
        int highest = 0;
        sqlite3_db_status(connection->db_, SQLITE_DBSTATUS_CACHE_SPILL, &current, &highest, 1);
        facts.pagesWrittenEarly = current;
        sqlite3_db_status(connection->db_, SQLITE_DBSTATUS_CACHE_USED, &current, &highest, 0);
        facts.cacheBytes = current;
    }
    return connection->refusedCommit_ == ErrorKind::None ? 0 : 1;
}

int Connection::OnBusy(void* self, int attempt)
{
    auto* connection = static_cast<Connection*>(self);
    const auto now = Clock::now();
    TakeStart(connection->statementStart_, now);
    if (attempt == 0)
        connection->waitStart_ = now;
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - connection->waitStart_);
    // The program asked to end waits no longer.
    if (waited >= connection->waitLimit_ || Platform::SessionEndAsked())
        return 0;
    connection->reported_ = true;
    Tell(Event::Waiting);
    static constexpr int kDelays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    constexpr int kSteps = static_cast<int>(sizeof kDelays / sizeof kDelays[0]);
    const auto delay = std::chrono::milliseconds(attempt < kSteps ? kDelays[attempt] : 100);
    std::this_thread::sleep_for(std::min(delay, connection->waitLimit_ - waited));
    return 1;
}

int Connection::OnProgress(void* self)
{
    auto* connection = static_cast<Connection*>(self);
    const auto now = Clock::now();
    TakeStart(connection->statementStart_, now);
    if (now - connection->statementStart_ >= kLongStatement && now - connection->lastRunning_ >= kRunningInterval) {
        connection->lastRunning_ = now;
        connection->reported_ = true;
        Tell(Event::Running);
    }
    return 0;
}

}  // namespace ADODB
