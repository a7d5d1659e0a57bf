/*
 * Turns text lists into word entries and writes such entries to a new SQLite file. ReadListLines
 * owns the line loop and hands each content line to a callback: an empty answer accepts the line,
 * any other describes the expected format and ends the reading. ReadWordList plugs ParseListLine
 * into it. CreateWordFile has Fill load a temporary file in one transaction, closes it, then
 * renames it to the requested path.
 */
#include "WordFile.h"

#include "WordTable.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

bool ReadListLines(const QString& path, const std::function<QString(const QString& line)>& take, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (error)
            *error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    int lineNumber = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        // Skipped lines count too, so the number in an error matches the file: after a comment and
        // a blank line, a bad third line is reported as 3.
        ++lineNumber;
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QString expected = take(line);
        if (!expected.isEmpty()) {
            if (error)
                *error = QStringLiteral("%1:%2: expected %3").arg(path).arg(lineNumber).arg(expected);
            return false;
        }
    }
    return true;
}

ListLine ParseListLine(const QString& line, ListedWord& word)
{
    if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
        return ListLine::Blank;
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    bool ok = false;
    const int type = tab > 0 ? line.left(tab).toInt(&ok) : 0;
    // Without a tab, or with one at the very start, ok stays false. Type 2 with "grand" passes;
    // type 4 or an empty word does not. Later tabs stay in the word.
    if (!ok || type < 1 || type > 3 || line.mid(tab + 1).isEmpty())
        return ListLine::Malformed;
    word = {static_cast<qint16>(type), line.mid(tab + 1)};
    return ListLine::Word;
}

bool ReadWordList(const QString& path, std::vector<ListedWord>& words, QString* error)
{
    return ReadListLines(
        path,
        [&words](const QString& line) {
            ListedWord word;
            if (ParseListLine(line, word) != ListLine::Word)
                return QStringLiteral("<type 1-3><TAB><word>");
            // Entries are appended without clearing the caller's vector, and those read before a
            // bad line stay in it.
            words.push_back(word);
            return QString();
        },
        error);
}

namespace {

bool Exec(sqlite3* db, const char* sql, QString* error)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    if (error)
        *error = QString::fromUtf8(message ? message : sqlite3_errmsg(db));
    sqlite3_free(message);
    return false;
}

bool Fill(sqlite3* db, const std::vector<ListedWord>& words, QString* error)
{
    // The layout must exist before the INSERT is prepared, since SQLite looks up the table while
    // compiling it. After a failure the transaction stays open until CreateWordFile closes the
    // connection, which rolls it back.
    if (!Exec(db, "BEGIN", error) || !Exec(db, WordTable::CreateLayout().toUtf8().constData(), error))
        return false;
    sqlite3_stmt* insert = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT INTO tblMots (Mot, IDType) VALUES (?, ?)", -1, &insert, nullptr) != SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    bool ok = true;
    for (const ListedWord& entry : words) {
        const QByteArray word = entry.word.toUtf8();
        // The binding outlives this pass's byte array, so SQLite is told to take its own copy.
        sqlite3_bind_text(insert, 1, word.constData(), static_cast<int>(word.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, entry.type);
        if (sqlite3_step(insert) != SQLITE_DONE) {
            if (error)
                *error = QString::fromUtf8(sqlite3_errmsg(db));
            ok = false;
            break;
        }
        // A stepped statement has to be reset before it accepts the next word's bindings.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    return ok && Exec(db, "COMMIT", error);
}

}  // namespace

bool CreateWordFile(const QString& path, const std::vector<ListedWord>& words, QString* error)
{
    if (QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("%1 already exists").arg(path);
        return false;
    }
    // Journals left beside a file that is gone belong to no file now; the
    // engine would apply them to the new one.
    const QStringList journals{QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};
    for (const QString& journal : journals)
        QFile::remove(path + journal);

    // Built under a temporary name, then renamed: a half-made file never
    // carries the real name.
    const QString building = path + QStringLiteral(".new");
    QFile::remove(building);
    for (const QString& journal : journals)
        QFile::remove(building + journal);

    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(building.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        == SQLITE_OK;
    if (!ok && error)
        *error = QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory");
    ok = ok && Fill(db, words, error);
    // Runs after a failed open too, because SQLite usually hands back a handle even then; closing
    // null does nothing.
    sqlite3_close(db);
    // QFile::rename does not overwrite, so a file that appeared at path since the first check is
    // kept and the call fails.
    if (ok && !QFile::rename(building, path)) {
        if (error)
            *error = QStringLiteral("cannot create %1").arg(path);
        ok = false;
    }
    if (!ok) {
        QFile::remove(building);
        for (const QString& journal : journals)
            QFile::remove(building + journal);
    }
    return ok;
}
