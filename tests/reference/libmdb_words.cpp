// The reference the tests compare the program's reader of Access files
// with: the word table of an Access file as libmdb (mdbtools) reads it,
// turned into the rows a conversion takes in the same way as the program
// does. It runs as a process of its own, as libmdb can crash on a damaged
// file.
//
//   libmdb_words <file.mdb> <answer>
//
// writes into the file <answer> (libmdb writes on the standard output) the
// outcome on its first line (Read, Damaged, PasswordProtected,
// NoWordTable, MissingColumn), then for Read one row a line:
// hasId<TAB>id<TAB>mot as UTF-8 in hex<TAB>hasType<TAB>idType<TAB>disponible.

#include "CodePageText.h"
#include "Header.h"

#include <QFile>
#include <QString>

// glib must come before the library's header, which includes it inside an
// extern "C" block.
#include <glib.h>
#include <mdbtools.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

struct HandleCloser {
    void operator()(MdbHandle* mdb) const { mdb_close(mdb); }
};
struct TableFreer {
    void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};

// Jet 4 text as UTF-16 (UCS-2 would lose the characters beyond the Basic
// Multilingual Plane); Access 97 text byte for byte, each byte as the
// character of the same number, decoded here in the file's code page.
bool SetTextCodePages(MdbHandle* mdb)
{
    const char* stored = mdb->f->jet_version == MDB_VER_JET3 ? "ISO-8859-1" : "UTF-16LE";
    mdb_iconv_close(mdb);
    mdb->iconv_in = iconv_open("UTF-8", stored);
    mdb->iconv_out = iconv_open(stored, "UTF-8");
    return mdb->iconv_in != reinterpret_cast<iconv_t>(-1) && mdb->iconv_out != reinterpret_cast<iconv_t>(-1);
}

bool WholeNumber(const QString& text, qint64& value)
{
    bool ok = false;
    value = text.trimmed().toLongLong(&ok);
    return ok;
}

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

bool Truth(const QString& text)
{
    const QString value = text.trimmed();
    qint64 number = 0;
    if (WholeNumber(value, number))
        return number != 0;
    return value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
        || value.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
}

struct Bound {
    int number = 0;
    std::vector<char> buffer;
    int length = 0;
};

QFile answer;

int Say(const char* outcome)
{
    answer.write(outcome);
    answer.write("\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    answer.setFileName(QString::fromLocal8Bit(argv[2]));
    if (!answer.open(QIODevice::WriteOnly))
        return 2;
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
        return Say("Damaged");
    const QByteArray head = file.read(static_cast<qint64>(Jet::kHeaderBytes));
    const Jet::Header header = Jet::ParseHeader(reinterpret_cast<const unsigned char*>(head.constData()),
                                                static_cast<std::size_t>(head.size()));
    if (header.PasswordSet())
        return Say("PasswordProtected");

    std::unique_ptr<MdbHandle, HandleCloser> mdb(mdb_open(argv[1], MDB_NOFLAGS));
    if (!mdb || !mdb->f || !SetTextCodePages(mdb.get()))
        return Say("Damaged");
    const bool jet3 = mdb->f->jet_version == MDB_VER_JET3;
    const CodePageText codePage(jet3 ? mdb->f->code_page : 0);
    auto text = [&](const char* bytes, int length) {
        if (length <= 0)
            return QString();
        const QString read = QString::fromUtf8(bytes, length);
        return jet3 ? codePage.Decode(read.toLatin1()) : read;
    };
    mdb_set_boolean_fmt_numbers(mdb.get());
    if (!mdb_read_catalog(mdb.get(), MDB_TABLE))
        return Say("Damaged");
    MdbCatalogEntry* wordTable = nullptr;
    bool catalogListed = false;
    QStringList tables;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type != MDB_TABLE)
            continue;
        const QString name = text(entry->object_name, static_cast<int>(qstrlen(entry->object_name)));
        if (name.compare(QLatin1String("MSysObjects"), Qt::CaseInsensitive) == 0)
            catalogListed = true;
        if (!mdb_is_user_table(entry))
            continue;
        tables << name;
        if (!wordTable && name.compare(QLatin1String("tblMots"), Qt::CaseInsensitive) == 0)
            wordTable = entry;
    }
    if (!catalogListed)
        return Say("Damaged");
    if (!wordTable) {
        Say("NoWordTable");
        return Say(tables.join(QLatin1Char('\t')).toUtf8().constData());
    }
    std::unique_ptr<MdbTableDef, TableFreer> table(mdb_read_table(wordTable));
    if (!table || !mdb_read_columns(table.get()))
        return Say("Damaged");
    Bound id, mot, idType, disponible;
    const std::pair<const char*, Bound*> wanted[] = {
        {"ID", &id}, {"Mot", &mot}, {"IDType", &idType}, {"Disponible", &disponible}};
    for (unsigned i = 0; i < table->num_cols; ++i) {
        const auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
        const QString name = text(column->name, static_cast<int>(qstrlen(column->name)));
        for (const auto& [wantedName, bound] : wanted)
            if (bound->number == 0 && name.compare(QLatin1String(wantedName), Qt::CaseInsensitive) == 0)
                bound->number = static_cast<int>(i) + 1;
    }
    if (mot.number == 0 || idType.number == 0)
        return Say("MissingColumn");
    for (const auto& entry : wanted) {
        Bound& bound = *entry.second;
        if (bound.number == 0)
            continue;
        bound.buffer.assign(mdb->bind_size + 1, '\0');
        if (mdb_bind_column(table.get(), bound.number, bound.buffer.data(), &bound.length) == -1)
            return Say("Damaged");
    }
    QByteArray out;
    unsigned rows = 0;
    mdb_rewind_table(table.get());
    while (mdb_fetch_row(table.get())) {
        if (++rows > 50'000'000)
            return Say("Damaged");
        qint64 key = 0, type = 0;
        const bool hasId = id.number != 0 && id.length > 0 && WholeKey(text(id.buffer.data(), id.length), key);
        const bool hasType = idType.length > 0 && WholeNumber(text(idType.buffer.data(), idType.length), type);
        const bool available = disponible.number == 0 || Truth(text(disponible.buffer.data(), disponible.length));
        out += QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\n")
                   .arg(hasId)
                   .arg(key)
                   .arg(QString::fromLatin1(text(mot.buffer.data(), mot.length).toUtf8().toHex()))
                   .arg(hasType)
                   .arg(type)
                   .arg(available)
                   .toUtf8();
    }
    if (rows != table->num_rows)
        return Say("Damaged");
    Say("Read");
    answer.write(out);
    return 0;
}
