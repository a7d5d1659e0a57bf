#include "AccessWords.h"

#include "AccessHeader.h"
#include "ChildWork.h"
#include "CodePageText.h"

#include <QDataStream>
#include <QFile>

// glib must come before the library's header, which includes it inside an
// extern "C" block.
#include <glib.h>
#include <mdbtools.h>

#include <cmath>
#include <memory>

namespace {

const QString kWordTable = QStringLiteral("tblMots");
const QString kCatalogTable = QStringLiteral("MSysObjects");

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
// 97 files from the file's header. Jet 4 text is UTF-16 (UCS-2 would lose
// the characters beyond the Basic Multilingual Plane). Access 97 text comes
// out of the library byte for byte, each byte as the character of the same
// number, and is decoded here in the file's own code page, which keeps a
// byte that the code page leaves undefined apart from every other.
bool SetTextCodePages(MdbHandle* mdb)
{
    const char* stored = mdb->f->jet_version == MDB_VER_JET3 ? "ISO-8859-1" : "UTF-16LE";
    mdb_iconv_close(mdb);
    mdb->iconv_in = iconv_open("UTF-8", stored);
    mdb->iconv_out = iconv_open(stored, "UTF-8");
    return mdb->iconv_in != reinterpret_cast<iconv_t>(-1) && mdb->iconv_out != reinterpret_cast<iconv_t>(-1);
}

// Text as the library gives it (UTF-8), made the program's own: Jet 4
// text as it is, Access 97 text decoded in the file's code page.
class TextReader {
public:
    TextReader(bool jet3, int codePage) : jet3_(jet3), codePage_(jet3 ? codePage : 0) {}
    QString operator()(const char* text, int length) const
    {
        if (length <= 0)
            return QString();
        const QString read = QString::fromUtf8(text, length);
        return jet3_ ? codePage_.Decode(read.toLatin1()) : read;
    }
    int CodePage() const { return jet3_ ? codePage_.CodePage() : 0; }

private:
    bool jet3_;
    CodePageText codePage_;
};

bool WholeNumber(const QString& text, qint64& value)
{
    bool ok = false;
    value = text.trimmed().toLongLong(&ok);
    return ok;
}

// A key: a whole number in digits, or in a decimal or exponent form whose
// value is whole ("12.0", "3e+09"), as a key may come from a decimal
// column.
bool WholeKey(const QString& text, qint64& value)
{
    if (WholeNumber(text, value))
        return true;
    bool ok = false;
    const double decimal = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(decimal) || std::floor(decimal) != decimal || std::fabs(decimal) >= 9e18)
        return false;
    value = static_cast<qint64>(decimal);
    return true;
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
    result.codePage = read.codePage;
    result.tables = read.tables;
    return result;
}

AccessWordTable ReadWithLibrary(const QString& path, const QString& password)
{
    AccessWordTable result;
    // The library reads a protected file as any other: the password is
    // looked at first.
    if (HasPassword(path) && password.isEmpty()) {
        result.outcome = AccessReadOutcome::PasswordProtected;
        return result;
    }
    const QByteArray name = QFile::encodeName(path);
    std::unique_ptr<MdbHandle, HandleCloser> mdb(mdb_open(name.constData(), MDB_NOFLAGS));
    if (!mdb || !mdb->f || !SetTextCodePages(mdb.get()))
        return result;
    const bool jet3 = mdb->f->jet_version == MDB_VER_JET3;
    result.jetVersion = jet3 ? 3 : 4;
    const TextReader text(jet3, mdb->f->code_page);
    result.codePage = text.CodePage();
    mdb_set_boolean_fmt_numbers(mdb.get());

    if (!mdb_read_catalog(mdb.get(), MDB_TABLE))
        return result;
    MdbCatalogEntry* wordTable = nullptr;
    bool catalogListed = false;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type != MDB_TABLE)
            continue;
        const QString tableName = text(entry->object_name, static_cast<int>(qstrlen(entry->object_name)));
        if (tableName.compare(kCatalogTable, Qt::CaseInsensitive) == 0)
            catalogListed = true;
        if (!mdb_is_user_table(entry))
            continue;
        result.tables << tableName;
        if (!wordTable && tableName.compare(kWordTable, Qt::CaseInsensitive) == 0)
            wordTable = entry;
    }
    // Every sound file lists its own catalog among its tables: without it,
    // the catalog was not read, and the tables found say nothing.
    if (!catalogListed)
        return Damaged(result);
    if (!wordTable) {
        result.outcome = AccessReadOutcome::NoWordTable;
        return result;
    }

    std::unique_ptr<MdbTableDef, TableFreer> table(mdb_read_table(wordTable));
    if (!table || !mdb_read_columns(table.get()))
        return Damaged(result);
    Bound id, mot, idType, disponible;
    const std::pair<const char*, Bound*> wanted[] = {
        {"ID", &id}, {"Mot", &mot}, {"IDType", &idType}, {"Disponible", &disponible}};
    for (unsigned i = 0; i < table->num_cols; ++i) {
        const auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
        const QString columnName = text(column->name, static_cast<int>(qstrlen(column->name)));
        for (const auto& [wantedName, bound] : wanted) {
            if (bound->number == 0 && columnName.compare(QLatin1String(wantedName), Qt::CaseInsensitive) == 0)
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
        if (mdb_bind_column(table.get(), bound.number, bound.buffer.data(), &bound.length) == -1)
            return Damaged(result);
    }

    mdb_rewind_table(table.get());
    while (mdb_fetch_row(table.get())) {
        if (static_cast<qint64>(result.rows.size()) >= kMostRows)
            return Damaged(result);
        AccessRow row;
        if (id.number != 0)
            row.hasId = id.length > 0 && WholeKey(text(id.buffer.data(), id.length), row.id);
        row.mot = text(mot.buffer.data(), mot.length);
        row.hasType = idType.length > 0 && WholeNumber(text(idType.buffer.data(), idType.length), row.idType);
        if (disponible.number != 0)
            row.disponible = Truth(text(disponible.buffer.data(), disponible.length));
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
    out << static_cast<qint32>(table.outcome) << static_cast<qint32>(table.jetVersion)
        << static_cast<qint32>(table.codePage) << table.tables << table.missingColumn << table.columnKind
        << table.hasDisponible << static_cast<quint64>(table.rows.size());
    for (const AccessRow& row : table.rows)
        out << row.hasId << row.id << row.mot << row.hasType << row.idType << row.disponible;
    return bytes;
}

bool Deserialised(const QByteArray& bytes, AccessWordTable& table)
{
    QDataStream in(bytes);
    qint32 outcome = 0, jetVersion = 0, codePage = 0;
    quint64 rows = 0;
    in >> outcome >> jetVersion >> codePage >> table.tables >> table.missingColumn >> table.columnKind
        >> table.hasDisponible >> rows;
    if (in.status() != QDataStream::Ok || outcome < 0 || outcome > static_cast<qint32>(AccessReadOutcome::NoReader))
        return false;
    table.outcome = static_cast<AccessReadOutcome>(outcome);
    table.jetVersion = jetVersion;
    table.codePage = codePage;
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
    QString path, password;
    in >> path >> password;
    return Serialised(ReadWithLibrary(path, password));
}

[[maybe_unused]] const bool kReadWorkRegistered = RegisterChildWork(kReadWork, ReadApart);

}  // namespace

bool AccessReaderAvailable() { return true; }

AccessWordTable ReadAccessWords(const QString& path, const QString& password)
{
    // libmdb trusts the page numbers and maps it finds in the file: a
    // damaged file can make it read out of bounds and crash. It reads in a
    // child process, so that such a file is told as damaged instead of
    // ending the program.
    QByteArray bytes;
    QByteArray input;
    {
        QDataStream out(&input, QIODevice::WriteOnly);
        out << path << password;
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
    return ReadWithLibrary(path, password);
}
