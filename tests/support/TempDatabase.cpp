/*
 * Makes a word file in a temporary folder and inspects or alters it through short-lived SQLite
 * handles, separate from the program's own connection. Each such call opens the file, does its
 * work and closes it again, so no lock outlasts the call. Open is the exception: it connects the
 * program itself, and that connection is let go by the releasing destructors at the end.
 */
#include "TempDatabase.h"

#include "BD_Access97_Lib.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>

#include <stdexcept>

TempDatabase::TempDatabase(const std::vector<ListedWord>& words, const QString& folderName)
{
    if (!dir_.isValid())
        throw std::runtime_error("no temporary folder");
    folder_ = dir_.path();
    // A folder name puts the file one level down, so paths with unusual names can be tried; an
    // empty one leaves it directly in the temporary folder.
    if (!folderName.isEmpty()) {
        folder_ = QDir(dir_.path()).filePath(folderName);
        if (!QDir().mkpath(folder_))
            throw std::runtime_error("cannot make the folder");
    }
    path_ = QDir(folder_).filePath(QStringLiteral("BD.mdb"));
    QString error;
    if (!CreateWordFile(path_, words, &error))
        throw std::runtime_error(error.toStdString());
}

namespace {

// Without SQLITE_OPEN_CREATE, a missing file is an error rather than a new empty database. The
// caller owns the handle and must close it.
sqlite3* OpenDirect(const QString& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // The handle has to be closed even after a failed open.
        sqlite3_close(db);
        throw std::runtime_error("cannot open the test file");
    }
    // Waits up to ten seconds for a lock held by another connection instead of failing at once.
    sqlite3_busy_timeout(db, 10000);
    return db;
}

}  // namespace

std::vector<StoredRow> TempDatabase::Rows() const
{
    sqlite3* db = OpenDirect(path_);
    sqlite3_stmt* stmt = nullptr;
    std::vector<StoredRow> rows;
    // A statement that cannot be prepared, for instance because tblMots is gone, gives no rows
    // rather than an exception.
    if (sqlite3_prepare_v2(db, "SELECT ID, Mot, IDType, Disponible FROM tblMots ORDER BY ID", -1, &stmt, nullptr)
        == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            StoredRow row;
            row.id = sqlite3_column_int64(stmt, 0);
            // Passing the byte count keeps a text that contains a NUL character whole.
            row.mot = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)),
                                        sqlite3_column_bytes(stmt, 1));
            row.idType = sqlite3_column_int64(stmt, 2);
            row.disponible = sqlite3_column_int64(stmt, 3);
            rows.push_back(row);
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

void TempDatabase::Exec(const QString& sql) const
{
    sqlite3* db = OpenDirect(path_);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    // The message belongs to SQLite and is null on success, so it is copied before being freed.
    // The throw waits until the handle is closed.
    const std::string text = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw std::runtime_error(text);
}

// Only the first row is read: "ok" for a sound file, otherwise the first report, or the empty text
// if the check could not run.
QString TempDatabase::IntegrityCheck() const
{
    sqlite3* db = OpenDirect(path_);
    sqlite3_stmt* stmt = nullptr;
    QString result;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK
        && sqlite3_step(stmt) == SQLITE_ROW)
        result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return result;
}

QByteArray TempDatabase::Bytes() const
{
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

void TempDatabase::Open() const
{
    const QString error = BD_Access97_Lib::TryConnect(path_, QStringLiteral("4.0"));
    if (!error.isEmpty())
        throw std::runtime_error(error.toStdString());
}

// Six nouns, six adjectives and three verbs, all different.
std::vector<ListedWord> SmallWordList()
{
    return {
        {Nom, QStringLiteral("Chat")},       {Nom, QStringLiteral("Chien")},      {Nom, QStringLiteral("Maison")},
        {Nom, QStringLiteral("Arbre")},      {Nom, QStringLiteral("Lune")},       {Nom, QStringLiteral("Pomme")},
        {Adjectif, QStringLiteral("Rouge")}, {Adjectif, QStringLiteral("Grand")}, {Adjectif, QStringLiteral("Doux")},
        {Adjectif, QStringLiteral("Vert")},  {Adjectif, QStringLiteral("Calme")}, {Adjectif, QStringLiteral("Vif")},
        {Verbe, QStringLiteral("Mange")},    {Verbe, QStringLiteral("Voit")},     {Verbe, QStringLiteral("Prend")},
    };
}

// Each type is numbered from 1, in the order nouns, adjectives, verbs: (2, 1, 0) gives Nom1, Nom2,
// Adj1.
std::vector<ListedWord> NumberedWords(int nouns, int adjectives, int verbs)
{
    std::vector<ListedWord> words;
    for (int i = 1; i <= nouns; ++i)
        words.push_back({Nom, QStringLiteral("Nom%1").arg(i)});
    for (int i = 1; i <= adjectives; ++i)
        words.push_back({Adjectif, QStringLiteral("Adj%1").arg(i)});
    for (int i = 1; i <= verbs; ++i)
        words.push_back({Verbe, QStringLiteral("Verbe%1").arg(i)});
    return words;
}

// A destructor's body runs before its members and bases are destroyed, so the connection is
// released ahead of them.
OpenWordFile::~OpenWordFile() { BD_Access97_Lib::ReleaseConnection(); }

ConnectionReleaser::~ConnectionReleaser() { BD_Access97_Lib::ReleaseConnection(); }
