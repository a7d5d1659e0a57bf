#include "AccessWords.h"

#include "AccessValues.h"
#include "Catalog.h"
#include "ChildWork.h"
#include "CodePageText.h"
#include "Header.h"
#include "Pages.h"
#include "Rows.h"

#include <QDataStream>
#include <QFile>
#include <QSysInfo>

#include <algorithm>

namespace {

const QString kWordTable = QStringLiteral("tblMots");
const QString kCatalogTable = QStringLiteral("MSysObjects");

// The Access file, read a page at a time.
class FileSource final : public Jet::PageSource {
public:
    explicit FileSource(const QString& path) : file_(path) { open_ = file_.open(QIODevice::ReadOnly); }
    bool IsOpen() const { return open_; }
    std::uint64_t Size() const override { return open_ ? static_cast<std::uint64_t>(file_.size()) : 0; }
    bool Read(std::uint64_t offset, std::size_t length, unsigned char* out) const override
    {
        return open_ && file_.seek(static_cast<qint64>(offset))
            && file_.read(reinterpret_cast<char*>(out), static_cast<qint64>(length)) == static_cast<qint64>(length);
    }

private:
    mutable QFile file_;
    bool open_ = false;
};

// A kind of column as Access names it.
QString KindName(unsigned char type)
{
    switch (type) {
    case Jet::kDate:
        return QStringLiteral("Date/Heure");
    case Jet::kBinary:
        return QStringLiteral("Binaire");
    case Jet::kOle:
        return QStringLiteral("Objet OLE");
    case Jet::kGuid:
        return QStringLiteral("N° de réplication");
    case 0x11:
        return QStringLiteral("Pièce jointe");
    case 0x12:
        return QStringLiteral("Valeurs multiples");
    case 0x13:
        return QStringLiteral("Grand nombre");
    case 0x14:
        return QStringLiteral("Date/Heure étendue");
    default:
        break;
    }
    return QStringLiteral("inconnu (code %1)").arg(type);
}

AccessWordTable Damaged(const AccessWordTable& read)
{
    AccessWordTable result;
    result.jetVersion = read.jetVersion;
    result.codePage = read.codePage;
    result.tables = read.tables;
    return result;
}

// The reading proper; Jet::Damaged when the file breaks a rule.
void ReadWords(const Jet::Pages& pages, const Jet::CodePageDecoder& decode, AccessWordTable& result)
{
    const std::vector<Jet::CatalogTable> catalog = Jet::ReadCatalog(pages, decode);
    bool catalogListed = false;
    for (const Jet::CatalogTable& table : catalog) {
        if (table.name.compare(kCatalogTable, Qt::CaseInsensitive) == 0)
            catalogListed = true;
        if (table.user)
            result.tables << table.name;
    }
    // Every sound file lists its own catalog among its tables.
    Jet::Require(catalogListed);
    const Jet::CatalogTable* wordTable = Jet::FindTable(catalog, kWordTable);
    if (!wordTable) {
        result.outcome = AccessReadOutcome::NoWordTable;
        return;
    }
    const Jet::TableDefinition table = Jet::ReadDefinition(pages, wordTable->definitionPage, decode);
    const Jet::Column* id = Jet::FindColumn(table, QStringLiteral("ID"));
    const Jet::Column* mot = Jet::FindColumn(table, QStringLiteral("Mot"));
    const Jet::Column* idType = Jet::FindColumn(table, QStringLiteral("IDType"));
    const Jet::Column* disponible = Jet::FindColumn(table, QStringLiteral("Disponible"));
    for (const auto& [name, column] : {std::pair{"Mot", mot}, std::pair{"IDType", idType}}) {
        if (!column) {
            result.outcome = AccessReadOutcome::MissingColumn;
            result.missingColumn = QString::fromLatin1(name);
            return;
        }
    }
    for (const auto& [name, column] : {std::pair{"ID", id}, std::pair{"Mot", mot}, std::pair{"IDType", idType},
                                       std::pair{"Disponible", disponible}}) {
        if (column && !Jet::Decodable(column->type)) {
            result.outcome = AccessReadOutcome::UnusableColumn;
            result.missingColumn = QString::fromLatin1(name);
            result.columnKind = KindName(column->type);
            return;
        }
    }
    result.hasDisponible = disponible != nullptr;

    std::vector<Jet::Column> wanted{*mot, *idType};
    if (id)
        wanted.push_back(*id);
    if (disponible)
        wanted.push_back(*disponible);
    const std::size_t idAt = 2, disponibleAt = id ? 3 : 2;
    const Jet::RowDecoder decoder(pages, table, wanted, decode);
    std::vector<Jet::Value> values;
    result.rows.reserve(table.rowCount);
    Jet::WalkRows(pages, table, [&](Jet::Bytes bytes) {
        decoder.Decode(bytes, values);
        AccessRow row;
        row.mot = AccessValues::AsText(values[0]);
        row.hasType = AccessValues::Type(values[1], row.idType);
        if (id)
            row.hasId = AccessValues::Key(values[idAt], row.id);
        if (disponible)
            row.disponible = AccessValues::Available(values[disponibleAt]);
        result.rows.push_back(std::move(row));
    });
    // The count kept in the table's definition tells whether rows are
    // missing, or more than there should be.
    Jet::Require(result.rows.size() == table.rowCount);
    result.outcome = AccessReadOutcome::Read;
}

AccessWordTable ReadWithJet(const QString& path, const QString& password)
{
    AccessWordTable result;
    const FileSource source(path);
    const Jet::Header header = Jet::ReadHeader(source);
    if (header.format == Jet::Format::NotJet)
        return result;
    const bool jet3 = header.Jet3();
    result.jetVersion = jet3 ? 3 : 4;
    const CodePageText codePage(jet3 ? header.codePage : 0);
    result.codePage = jet3 ? codePage.CodePage() : 0;
    const Jet::CodePageDecoder decode = [&codePage](const QByteArray& bytes) { return codePage.Decode(bytes); };

    // Access asks for the password before it opens the file, and so does
    // this reader, although the password guards no page. Access 2007 and
    // later keep no password there: a file they protect is encrypted.
    if (header.PasswordSet() && header.format != Jet::Format::Newer) {
        if (password.isEmpty()) {
            result.outcome = AccessReadOutcome::PasswordProtected;
            return result;
        }
        const QString kept = jet3
            ? codePage.Decode(header.password)
            : QString(reinterpret_cast<const QChar*>(header.password.constData()), header.password.size() / 2);
        if (kept != password) {
            result.outcome = AccessReadOutcome::WrongPassword;
            return result;
        }
    }
    try {
        const Jet::Pages pages(source, header);
        ReadWords(pages, decode, result);
        return result;
    } catch (const Jet::Damaged&) {
    } catch (const std::bad_alloc&) {
    }
    // A file of a later Access whose pages are not those of Jet 4, or one
    // encrypted in a way the key in the header does not undo.
    AccessWordTable failed = Damaged(result);
    if (header.format == Jet::Format::Newer)
        failed.outcome = header.key != 0 ? AccessReadOutcome::Encrypted : AccessReadOutcome::NewerFormat;
    else if (header.key != 0)
        failed.outcome = AccessReadOutcome::Encrypted;
    return failed;
}

// The child is a copy of this very program: its bytes are read in the
// order of this machine, so that a text goes across as it is held, without
// a swap of each character's bytes.
constexpr QDataStream::ByteOrder kChildOrder =
    QSysInfo::ByteOrder == QSysInfo::LittleEndian ? QDataStream::LittleEndian : QDataStream::BigEndian;

// The bytes a row takes at least: its flags and numbers, and its word's
// length.
constexpr quint64 kLeastRowBytes = 3 + 8 + 8 + 4;

// What the child hands back: the whole result, field by field.
QByteArray Serialised(const AccessWordTable& table)
{
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(64 + table.rows.size() * (kLeastRowBytes + 16)));
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(kChildOrder);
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
    in.setByteOrder(kChildOrder);
    qint32 outcome = 0, jetVersion = 0, codePage = 0;
    quint64 rows = 0;
    in >> outcome >> jetVersion >> codePage >> table.tables >> table.missingColumn >> table.columnKind
        >> table.hasDisponible >> rows;
    if (in.status() != QDataStream::Ok || outcome < 0
        || outcome > static_cast<qint32>(AccessReadOutcome::MissingColumn))
        return false;
    table.outcome = static_cast<AccessReadOutcome>(outcome);
    table.jetVersion = jetVersion;
    table.codePage = codePage;
    // No more rows than the bytes can hold, whatever the count says.
    table.rows.reserve(
        static_cast<size_t>(std::min<quint64>(rows, static_cast<quint64>(bytes.size()) / kLeastRowBytes)));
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
    return Serialised(ReadWithJet(path, password));
}

[[maybe_unused]] const bool kReadWorkRegistered = RegisterChildWork(kReadWork, ReadApart);

}  // namespace

AccessWordTable ReadAccessWords(const QString& path, const QString& password)
{
    // The reader checks every number the file gives it; it still reads in a
    // child process, with a time limit, so that no file can ever take the
    // program down or hold it.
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
    return ReadWithJet(path, password);
}
