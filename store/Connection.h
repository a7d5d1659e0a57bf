#pragma once
// A connection of the data access layer: one open database file.

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace ADODB {

enum ConnectOption : long { adConnectUnspecified = -1 };

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the file named by the connection string's Data Source with the
    // provider it names. Never creates a file: a missing file fails.
    void Open(const QString& connectionString, const QString& userId = QString(),
              const QString& password = QString(), long options = adConnectUnspecified);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }

    // Which provider names are accepted; by default only
    // "Microsoft.Jet.OLEDB.4.0". Tests replace it to choose the versions
    // on offer; an empty function restores the default.
    using ProviderCheck = std::function<bool(const QString& provider)>;
    static void SetProviderCheck(ProviderCheck check);
    static bool DefaultProviderAccepted(const QString& provider);

    // For Recordset: a prepared statement for `sql`, reset and unbound,
    // owned by the connection. Raises the engine's error when it cannot be
    // prepared or when the text holds more than one statement.
    struct Prepared {
        sqlite3_stmt* stmt = nullptr;
        int lastRows = 0;  // rows it gave the last time it ran
    };
    Prepared& Prepare(const QByteArray& sql);
    // Whether a statement adds or deletes words (as opposed to reading them
    // or setting their availability).
    static bool ChangesWords(const QByteArray& sql);
    // For Recordset: after a statement that changed rows.
    void AfterChange(const QByteArray& sql);
    // For Recordset: raises when the file has been deleted or replaced
    // since it was opened: at once when `now`, else at most every tenth of
    // a second.
    void CheckFileStillThere(bool now);
    sqlite3* Handle() const { return db_; }

private:
    struct Cache;
    // Opens and checks the file; keeps the handle only when `keep` is set.
    void OpenEngine(const QString& path, bool keep);
    // Whether the path still names the file opened, and it is a database.
    bool FileIsStillOurs() const;
    // Folds the write-ahead journal into the file, now or once the program
    // is idle.
    void FoldJournal();
    void FoldWhenIdle();
    // Closes the engine's handle, leaving the file whole on its own, or
    // untouched when it is no longer the file opened; returns the engine's
    // result.
    int ReleaseHandle();
    int CloseEngine();

    sqlite3* db_ = nullptr;
    std::unique_ptr<Cache> cache_;
    QString path_;
    unsigned long long fileDevice_ = 0;
    unsigned long long fileInode_ = 0;
    std::chrono::steady_clock::time_point lastFileCheck_{};
    int changesSinceCheckpoint_ = 0;
    bool foldScheduled_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    bool walKnown_ = false;
    unsigned long long walDevice_ = 0;
    unsigned long long walInode_ = 0;
    bool shmKnown_ = false;
    unsigned long long shmDevice_ = 0;
    unsigned long long shmInode_ = 0;
};

}  // namespace ADODB
