/*
 * Copies Access fixtures into a temporary folder and reads back what a folder or an SQLite word
 * file holds afterwards. The row, integrity and layout readers share one read-only query helper
 * that yields a list of texts, so they raise no error of their own when a file cannot be opened.
 * Rows can then be flattened to lines and compared with the literal lists kept here.
 */
#include "AccessFixture.h"

#include "TestPlace.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>

#include <stdexcept>

QString AccessFixturePath(const QString& name)
{
    return QDir(TestAsset(QStringLiteral(TAMBERLUNE_ACCESS_FIXTURES))).filePath(name);
}

// dir_ must stay declared before folder_, since members are initialised in declaration order and
// folder_ takes its path from dir_.
AccessFolder::AccessFolder() : folder_(dir_.path()) {}

QString AccessFolder::PathOf(const QString& name) const { return QDir(folder_).filePath(name); }

QString AccessFolder::Place(const QString& fixture, const QString& name) const
{
    const QString target = PathOf(name);
    // QFile::copy never overwrites, so placing two fixtures under one name in the same folder
    // throws.
    if (!QFile::copy(AccessFixturePath(fixture), target))
        throw std::runtime_error("cannot copy the fixture " + fixture.toStdString());
    // The copy inherits the fixture's permissions, so a read-only fixture would otherwise stay
    // unwritable here.
    QFile::setPermissions(
        target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    return target;
}

QMap<QString, QByteArray> AccessFolder::Snapshot() const
{
    QMap<QString, QByteArray> files;
    const QDir dir(folder_);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile file(dir.filePath(name));
        // A file that cannot be read still gets an entry, so its presence shows in the comparison.
        files.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArrayLiteral("(unreadable)"));
    }
    return files;
}

namespace {

// The texts of the first column of every row of a query.
QStringList Column(const QString& path, const char* sql)
{
    // A failed open or prepare gives an empty list, which callers cannot tell from a query without
    // rows.
    sqlite3* db = nullptr;
    QStringList values;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW)
                values << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        }
        sqlite3_finalize(stmt);
    }
    // SQLite usually hands back a handle even when opening fails, so it is closed on both paths;
    // closing null does nothing.
    sqlite3_close(db);
    return values;
}

}  // namespace

std::vector<StoredRow> RowsOf(const QString& path)
{
    std::vector<StoredRow> rows;
    // Column returns one text per row, so four values travel in it, separated by tabs. Mot comes
    // last so that a tab inside it survives: "7, 1, 1, a, b" split at tabs gives id 7 and mot "a",
    // tab, "b".
    const QStringList lines = Column(
        path, "SELECT ID || char(9) || IDType || char(9) || Disponible || char(9) || Mot FROM tblMots ORDER BY ID");
    for (const QString& line : lines) {
        const QStringList parts = line.split(QLatin1Char('\t'));
        StoredRow row;
        row.id = parts.value(0).toLongLong();
        row.idType = parts.value(1).toLongLong();
        row.disponible = parts.value(2).toLongLong();
        row.mot = parts.mid(3).join(QLatin1Char('\t'));
        rows.push_back(row);
    }
    return rows;
}

// A sound file gives "ok", several problems are joined by spaces, and a file that cannot be opened
// gives the empty text.
QString IntegrityOf(const QString& path) { return Column(path, "PRAGMA integrity_check").join(QLatin1Char(' ')); }

QStringList LayoutOf(const QString& path)
{
    // Indexes that SQLite makes by itself have a NULL sql and are left out.
    QStringList layout = Column(path, "SELECT sql FROM sqlite_master WHERE sql IS NOT NULL");
    layout.sort();
    return layout;
}

QStringList Described(const std::vector<StoredRow>& rows)
{
    QStringList lines;
    for (const StoredRow& row : rows)
        lines << QStringLiteral("%1|%2|%3|%4").arg(row.id).arg(row.mot).arg(row.idType).arg(row.disponible);
    return lines;
}

QStringList ThreeThousandWordRows()
{
    QStringList rows;
    // IDs start at 1 but the numbers in the words at 0, and the types cycle 1, 2, 3: i = 4 gives
    // "5|Mot0004|2|1".
    for (int i = 0; i < 3000; ++i)
        rows << QStringLiteral("%1|Mot%2|%3|1").arg(i + 1).arg(i, 4, 10, QLatin1Char('0')).arg(1 + i % 3);
    return rows;
}

QStringList WordListRows()
{
    return {QStringLiteral("1|Chat|1|1"),        QStringLiteral("2|Éléphant|1|0"),
            QStringLiteral("3|Cœur|1|1"),        QStringLiteral("4|Pomme de terre|1|1"),
            QStringLiteral("5|Aujourd'hui|1|1"), QStringLiteral("6|Rouge|2|1"),
            QStringLiteral("7|Âgé|2|0"),         QStringLiteral("8|Naïf|2|1"),
            QStringLiteral("9|Mange|3|1"),       QStringLiteral("10|Hésite|3|1"),
            QStringLiteral("11|Ça|3|1")};
}

QString Shown(QString text)
{
    const QChar joiner(u'\u2060');
    // The order matters: a no-break space between two joiners stands for a space within a name and
    // becomes a plain one first. Once the joiners were removed, it would look like the one before
    // a colon and turn into "_".
    return text.replace(QString(joiner) + QChar(u'\u00A0') + joiner, QStringLiteral(" "))
        .remove(joiner)
        .replace(QChar(u'\u00A0'), u'_')
        .replace(QChar(u'\u202F'), u'~');
}
