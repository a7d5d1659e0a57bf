/*
 * Reads tab-separated word lists and writes such words into a new SQLite file. ReadWordList hands
 * ParseListLine's verdict on each line back to ReadListLines, which does the file handling and
 * words the error. CreateWordFile fills a database under a temporary name in one transaction,
 * closes it, then renames it; a failure after building has begun removes the temporary file and
 * its journals. The functions returning bool give false on failure and put the reason in `error`,
 * which may be null.
 */
#include "NewWordFile.h"

#include "EngineErrors.h"
#include "Files.h"
#include "FrenchText.h"
#include "SystemError.h"
#include "WordTable.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cerrno>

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
        // Skipped lines are counted too, so the number in an error matches the line in the file.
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

qint16 TypeNamed(const QString& text)
{
    const QString name = text.trimmed().toLower();
    if (name == QLatin1String("1") || name == QLatin1String("nom") || name == QLatin1String("noms"))
        return Nom;
    if (name == QLatin1String("2") || name == QLatin1String("adjectif") || name == QLatin1String("adjectifs"))
        return Adjectif;
    if (name == QLatin1String("3") || name == QLatin1String("verbe") || name == QLatin1String("verbes"))
        return Verbe;
    return 0;
}

ListLine ParseListLine(const QString& line, ListedWord& word)
{
    if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
        return ListLine::Blank;
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    // `tab` is -1 without a tab and 0 when the line starts with one; both leave the type at 0, and
    // the line is Malformed. "2", a tab and "grand" give Adjectif and "grand"; the type is
    // trimmed, the word is kept as written.
    const qint16 type = tab > 0 ? TypeNamed(line.left(tab)) : qint16(0);
    const QString rest = line.mid(tab + 1);
    if (type == 0 || rest.isEmpty())
        return ListLine::Malformed;
    // A word holds no tab: what follows a second one is a field no list has.
    if (rest.contains(QLatin1Char('\t')))
        return ListLine::ExtraField;
    word = {type, rest};
    return ListLine::Word;
}

bool ReadWordList(const QString& path, std::vector<ListedWord>& words, QString* error)
{
    return ReadListLines(
        path,
        [&words](const QString& line) {
            ListedWord word;
            // Blank and comment lines were already dropped by ReadListLines, so anything but a
            // Word here is an error. Words taken before the bad line stay in `words`.
            if (ParseListLine(line, word) != ListLine::Word)
                return QStringLiteral("<type 1-3><TAB><word>");
            words.push_back(word);
            return QString();
        },
        error);
}

namespace {

// Returns false in every case so that callers can return its result directly. It must run before
// another call on `db` replaces the error code.
bool Refused(sqlite3* db, QString* error)
{
    if (error)
        *error = ADODB::EngineReason(sqlite3_extended_errcode(db));
    return false;
}

bool Exec(sqlite3* db, const char* sql, QString* error)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK || Refused(db, error);
}

// On failure the transaction is left open: closing the connection rolls it back, and
// CreateWordFile then deletes the file. A single transaction also spares a separate commit for
// each word.
bool Fill(sqlite3* db, const std::vector<ListedWord>& words, QString* error)
{
    if (!Exec(db, "BEGIN", error) || !Exec(db, WordTable::CreateLayout().toUtf8().constData(), error))
        return false;
    sqlite3_stmt* insert = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT INTO tblMots (Mot, IDType) VALUES (?, ?)", -1, &insert, nullptr) != SQLITE_OK)
        return Refused(db, error);
    bool ok = true;
    for (const ListedWord& entry : words) {
        const QByteArray word = entry.word.toUtf8();
        sqlite3_bind_text(insert, 1, word.constData(), static_cast<int>(word.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, entry.type);
        if (sqlite3_step(insert) != SQLITE_DONE) {
            ok = Refused(db, error);
            break;
        }
        // The statement must be reset before it can be bound and stepped again for the next word.
        sqlite3_reset(insert);
    }
    // Finalized on failure too, because sqlite3_close refuses to close a connection that still has
    // a prepared statement.
    sqlite3_finalize(insert);
    return ok && Exec(db, "COMMIT", error);
}

}  // namespace

bool CreateWordFile(const QString& path, const std::vector<ListedWord>& words, QString* error)
{
    if (QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("le fichier %1 existe déjà").arg(path);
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
    // An interrupted run may have left this file; SQLITE_OPEN_CREATE would open it as it stands
    // instead of starting empty.
    QFile::remove(building);
    for (const QString& journal : journals)
        QFile::remove(building + journal);

    sqlite3* db = nullptr;
    const int opened =
        sqlite3_open_v2(building.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    bool ok = opened == SQLITE_OK;
    // SQLite leaves the handle null when it cannot allocate one; only the return code then tells
    // the reason.
    if (!ok && error)
        *error = ADODB::EngineReason(db ? sqlite3_extended_errcode(db) : opened);
    ok = ok && Fill(db, words, error);
    // Runs after a failed open as well, since SQLite usually still hands out a handle, and closing
    // a null one does nothing. It comes before the rename so that no connection is still using the
    // temporary name.
    sqlite3_close(db);
    // Never over a file made meanwhile: a word list of someone's.
    if (ok) {
        switch (Platform::RenameWithoutReplacing(building, path)) {
        case Platform::NameResult::Done:
            break;
        case Platform::NameResult::Taken:
            if (error)
                *error = QStringLiteral("le fichier %1 existe déjà").arg(path);
            ok = false;
            break;
        case Platform::NameResult::Unsupported:
        case Platform::NameResult::Failed:
            if (error)
                *error = FrenchText::Punctuated(QStringLiteral("impossible de nommer le fichier %1 : %2"))
                             .arg(path, SystemErrorText(errno));
            ok = false;
            break;
        }
    }
    if (!ok) {
        QFile::remove(building);
        for (const QString& journal : journals)
            QFile::remove(building + journal);
    }
    return ok;
}
