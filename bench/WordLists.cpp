/*
 * Prepares the word files for the benchmarks and reads back their state. MakeWordFile has the
 * project create the file, then uses Column and Exec to bring its indexes to the wanted layout and
 * compacts it. CopyWordFile puts a fresh copy in place before a run, and FlagsOf turns the rows
 * into one string that can be compared between runs. A failure that is detected ends the process
 * through Fail, so callers get no error to handle.
 */
#include "WordLists.h"

#include "Files.h"
#include "WordTable.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const QString& what)
{
    std::fprintf(stderr, "bench: %s\n", qPrintable(what));
    std::exit(2);
}

void Exec(sqlite3* db, const std::string& sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK)
        Fail(QStringLiteral("%1: %2").arg(QString::fromStdString(sql), QString::fromUtf8(message)));
}

// Reads the whole result and finalizes the statement before returning. Callers can therefore
// change the schema while looping over the values, which an open query on it would block.
std::vector<std::string> Column(sqlite3* db, const std::string& sql, int column)
{
    std::vector<std::string> values;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        Fail(QString::fromUtf8(sqlite3_errmsg(db)));
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, column);
        // NULL becomes an empty string, since a std::string cannot be made from a null pointer.
        values.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    sqlite3_finalize(stmt);
    return values;
}

// Whether some index of the table begins with these columns, in order.
bool HasIndexStartingWith(sqlite3* db, const std::vector<std::string>& columns)
{
    // Column 1 of index_list is the index's name; column 2 of index_info is the name of an indexed
    // column, in index order.
    for (const std::string& index : Column(db, "PRAGMA index_list(tblMots)", 1)) {
        const std::vector<std::string> indexed = Column(db, "PRAGMA index_info(\"" + index + "\")", 2);
        // The size is tested first because std::equal reads as many entries from the index as
        // there are columns asked for. An index on (IDType, Disponible, Mot, ID) passes, one on
        // (Disponible, IDType, Mot) does not.
        if (indexed.size() >= columns.size() && std::equal(columns.begin(), columns.end(), indexed.begin()))
            return true;
    }
    return false;
}

}  // namespace

const char* LayoutName(Layout layout) { return layout == Layout::Indexed ? "index" : "table only"; }

std::vector<ListedWord> GeneratedWords(int perType)
{
    std::vector<ListedWord> words;
    words.reserve(static_cast<size_t>(perType) * 3);
    // A number after the stem makes each word distinct: two per type give fenêtre0, fenêtre1,
    // élégant0 and so on, grouped by type.
    const std::pair<qint16, QString> stems[] = {
        {Nom, QStringLiteral("fenêtre")}, {Adjectif, QStringLiteral("élégant")}, {Verbe, QStringLiteral("répète")}};
    for (const auto& [type, stem] : stems)
        for (int i = 0; i < perType; ++i)
            words.push_back({type, stem + QString::number(i)});
    return words;
}

void MakeWordFile(const QString& path, const std::vector<ListedWord>& words, Layout layout)
{
    QString error;
    if (!CreateWordFile(path, words, &error))
        Fail(QStringLiteral("cannot create %1: %2").arg(path, error));
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        Fail(QStringLiteral("cannot open %1").arg(path));
    if (layout == Layout::Indexed) {
        // Added only when no index already serves the draw, as a second one would make each update
        // of a flag dearer.
        if (!HasIndexStartingWith(db, {"IDType", "Disponible", "Mot"}))
            Exec(db, "CREATE INDEX idxBenchDraw ON tblMots (IDType, Disponible, Mot)");
    } else {
        // Indexes that come from constraints have no text and cannot go;
        // the project's layout has none.
        for (const std::string& index :
             Column(db, "SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL", 0))
            Exec(db, "DROP INDEX \"" + index + "\"");
        // index_list also names indexes made by constraints, so one that could not be dropped
        // stops the benchmark instead of being measured as a bare table.
        if (!Column(db, "PRAGMA index_list(tblMots)", 1).empty())
            Fail(QStringLiteral("%1 keeps an index").arg(path));
    }
    // Rebuilds the file, so that pages freed by dropped indexes do not stay in it and weigh on the
    // table-only figures.
    Exec(db, "VACUUM");
    sqlite3_close(db);
}

void CopyWordFile(const QString& source, const QString& target)
{
    // QFile::copy does not overwrite, so the old target must go. A journal left from it would
    // belong to other contents, and SQLite could play it back into the new copy. Removing a name
    // that is absent does no harm.
    for (const QString& name : {target, target + QStringLiteral("-wal"), target + QStringLiteral("-shm"),
                                target + QStringLiteral("-journal")})
        QFile::remove(name);
    if (!QFile::copy(source, target))
        Fail(QStringLiteral("cannot copy %1 to %2").arg(source, target));
    // The file's sync covers its contents, the folder's covers its name.
    if (!Platform::FlushFile(target) || !Platform::FlushFolder(QFileInfo(target).absolutePath()))
        Fail(QStringLiteral("cannot sync %1").arg(target));
}

std::string FlagsOf(const QString& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        Fail(QStringLiteral("cannot open %1").arg(path));
    std::string flags;
    // Key 7 of type 2, marked used, gives "7:2:0 ". quote() turns a NULL flag into the word NULL;
    // joined bare, it would make the whole row NULL.
    for (const std::string& row :
         Column(db, "SELECT ID || ':' || IDType || ':' || quote(Disponible) FROM tblMots ORDER BY ID", 0))
        flags += row + ' ';
    sqlite3_close(db);
    return flags;
}
