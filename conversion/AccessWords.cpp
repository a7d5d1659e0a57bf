#include "AccessWords.h"

#include "ChildWork.h"

#include <QDataStream>
#include <QFile>

// glib must come before the library's header, which includes it inside an
// extern "C" block.
#include <glib.h>
#include <mdbtools.h>

#include <memory>

namespace {

const QString kWordTable = QStringLiteral("tblMots");

// More rows than any word list holds: a damaged page chain that seems to
// go on for ever is taken for a damaged file.
constexpr qint64 kMostRows = 50'000'000;

struct HandleCloser {
    void operator()(MdbHandle* mdb) const { mdb_close(mdb); }
};
struct TableFreer {
    void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};

// The library chooses its code pages from the environment, and for Access
// 97 files from the file's header. The text of an Access 97 word list is
// the Windows Western code page whatever these say; later files hold
// UCS-2. Either way the program takes UTF-8.
bool SetTextCodePages(MdbHandle* mdb)
{
    const char* stored = mdb->f->jet_version == MDB_VER_JET3 ? "CP1252" : "UCS-2LE";
    mdb_iconv_close(mdb);
    mdb->iconv_in = iconv_open("UTF-8", stored);
    mdb->iconv_out = iconv_open(stored, "UTF-8");
    return mdb->iconv_in != reinterpret_cast<iconv_t>(-1) && mdb->iconv_out != reinterpret_cast<iconv_t>(-1);
}

QString Utf8(const char* text, int length) { return length > 0 ? QString::fromUtf8(text, length) : QString(); }

bool WholeNumber(const QString& text, qint64& value)
{
    bool ok = false;
    value = text.trimmed().toLongLong(&ok);
    return ok;
}

// A yes/no value given as a number (Access stores true as -1) or a word.
bool Truth(const QString& text)
{
    const QString value = text.trimmed();
    qint64 number = 0;
    if (WholeNumber(value, number))
        return number != 0;
    return value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
        || value.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
}

// One bound column: its buffer and the length of the value of the row.
struct Bound {
    int number = 0;  // 1-based; 0 when the table has no such column
    std::vector<char> buffer;
    int length = 0;
};

AccessWordTable Damaged(const AccessWordTable& read)
{
    AccessWordTable result;
    result.jetVersion = read.jetVersion;
    result.tables = read.tables;
    return result;
}

AccessWordTable ReadWithLibrary(const QString& path)
{
    AccessWordTable result;
    const QByteArray name = QFile::encodeName(path);
    std::unique_ptr<MdbHandle, HandleCloser> mdb(mdb_open(name.constData(), MDB_NOFLAGS));
    if (!mdb || !mdb->f || !SetTextCodePages(mdb.get()))
        return result;
    result.jetVersion = mdb->f->jet_version == MDB_VER_JET3 ? 3 : 4;
    mdb_set_boolean_fmt_numbers(mdb.get());

    if (!mdb_read_catalog(mdb.get(), MDB_TABLE))
        return result;
    MdbCatalogEntry* wordTable = nullptr;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type != MDB_TABLE || !mdb_is_user_table(entry))
            continue;
        const QString tableName = QString::fromUtf8(entry->object_name);
        result.tables << tableName;
        if (!wordTable && tableName.compare(kWordTable, Qt::CaseInsensitive) == 0)
            wordTable = entry;
    }
    if (!wordTable) {
        result.outcome = AccessReadOutcome::NoWordTable;
        return result;
    }

    std::unique_ptr<MdbTableDef, TableFreer> table(mdb_read_table(wordTable));
    if (!table || !mdb_read_columns(table.get())) {
        result.outcome = AccessReadOutcome::Unreadable;
        return result;
    }
    Bound id, mot, idType, disponible;
    const std::pair<const char*, Bound*> wanted[] = {
        {"ID", &id}, {"Mot", &mot}, {"IDType", &idType}, {"Disponible", &disponible}};
    for (unsigned i = 0; i < table->num_cols; ++i) {
        const auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
        for (const auto& [columnName, bound] : wanted) {
            if (bound->number == 0
                && QString::fromUtf8(column->name).compare(QLatin1String(columnName), Qt::CaseInsensitive) == 0)
                bound->number = static_cast<int>(i) + 1;
        }
    }
    for (const auto& [columnName, bound] : {wanted[1], wanted[2]}) {
        if (bound->number == 0) {
            result.outcome = AccessReadOutcome::MissingColumn;
            result.missingColumn = QString::fromLatin1(columnName);
            return result;
        }
    }
    result.hasDisponible = disponible.number != 0;

    for (const auto& entry : wanted) {
        Bound& bound = *entry.second;
        if (bound.number == 0)
            continue;
        bound.buffer.assign(mdb->bind_size + 1, '\0');
        if (mdb_bind_column(table.get(), bound.number, bound.buffer.data(), &bound.length) == -1) {
            result.outcome = AccessReadOutcome::Unreadable;
            return result;
        }
    }

    mdb_rewind_table(table.get());
    while (mdb_fetch_row(table.get())) {
        if (static_cast<qint64>(result.rows.size()) >= kMostRows)
            return Damaged(result);
        AccessRow row;
        if (id.number != 0)
            row.hasId = id.length > 0 && WholeNumber(Utf8(id.buffer.data(), id.length), row.id);
        row.mot = Utf8(mot.buffer.data(), mot.length);
        row.hasType = idType.length > 0 && WholeNumber(Utf8(idType.buffer.data(), idType.length), row.idType);
        if (disponible.number != 0)
            row.disponible = Truth(Utf8(disponible.buffer.data(), disponible.length));
        result.rows.push_back(std::move(row));
    }
    // A damaged page is skipped by the reader without a word: the count kept
    // in the table's definition tells that rows are missing.
    if (result.rows.size() != table->num_rows)
        return Damaged(result);
    result.outcome = AccessReadOutcome::Read;
    return result;
}

// What the child hands back: the whole result, field by field.
QByteArray Serialised(const AccessWordTable& table)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << static_cast<qint32>(table.outcome) << static_cast<qint32>(table.jetVersion) << table.tables
        << table.missingColumn << table.hasDisponible << static_cast<quint64>(table.rows.size());
    for (const AccessRow& row : table.rows)
        out << row.hasId << row.id << row.mot << row.hasType << row.idType << row.disponible;
    return bytes;
}

bool Deserialised(const QByteArray& bytes, AccessWordTable& table)
{
    QDataStream in(bytes);
    qint32 outcome = 0, jetVersion = 0;
    quint64 rows = 0;
    in >> outcome >> jetVersion >> table.tables >> table.missingColumn >> table.hasDisponible >> rows;
    if (in.status() != QDataStream::Ok || outcome < 0
        || outcome > static_cast<qint32>(AccessReadOutcome::MissingColumn))
        return false;
    table.outcome = static_cast<AccessReadOutcome>(outcome);
    table.jetVersion = jetVersion;
    for (quint64 i = 0; i < rows && in.status() == QDataStream::Ok; ++i) {
        AccessRow row;
        in >> row.hasId >> row.id >> row.mot >> row.hasType >> row.idType >> row.disponible;
        table.rows.push_back(std::move(row));
    }
    return in.status() == QDataStream::Ok && in.atEnd();
}

// Longer than any sound word list takes to read.
constexpr int kReadLimitMs = 60000;

// The reading as a piece of work run apart: the path in, the table read
// out.
const char* const kReadWork = "access-words";

QByteArray ReadApart(const QByteArray& input)
{
    QDataStream in(input);
    QString path;
    in >> path;
    return Serialised(ReadWithLibrary(path));
}

[[maybe_unused]] const bool kReadWorkRegistered = RegisterChildWork(kReadWork, ReadApart);

}  // namespace

AccessWordTable ReadAccessWords(const QString& path)
{
    // libmdb trusts the page numbers and maps it finds in the file: a
    // damaged file can make it read out of bounds and crash. It reads in a
    // child process, so that such a file is told as damaged instead of
    // ending the program.
    QByteArray bytes;
    QByteArray input;
    {
        QDataStream out(&input, QIODevice::WriteOnly);
        out << path;
    }
    switch (RunInChild(kReadWork, input, kReadLimitMs, bytes)) {
    case ChildResult::Done: {
        AccessWordTable table;
        if (Deserialised(bytes, table))
            return table;
        return AccessWordTable();
    }
    case ChildResult::Failed:
        return AccessWordTable();
    case ChildResult::Unavailable:
        break;
    }
    return ReadWithLibrary(path);
}
