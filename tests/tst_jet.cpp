// The reader of Jet files on its own: real files written by Microsoft
// Access (a definition over two pages, long rows with a jump table, memo
// chains, moved rows, deleted columns, compressed text, type 1 usage maps)
// and the project's word lists, then the same files damaged in the ways the
// format invites, each of which is refused whole, never read in part.

#include "AccessFixture.h"
#include "Catalog.h"
#include "Header.h"
#include "LongValue.h"
#include "Pages.h"
#include "Rc4.h"
#include "Rows.h"
#include "UsageMap.h"

#include <QFile>
#include <QTest>

#include <cstring>
#include <optional>

namespace {

QByteArray Bytes(const QString& fixture)
{
    QFile file(AccessFixturePath(fixture));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString Latin1(const QByteArray& bytes) { return QString::fromLatin1(bytes); }

struct Table {
    std::vector<Jet::Column> columns;  // the decodable ones
    std::vector<std::vector<Jet::Value>> rows;
};

// Every user table of the file, every decodable column of every row; none
// when the reader finds the file damaged.
std::optional<std::vector<std::pair<QString, Table>>> ReadAll(const QByteArray& file)
{
    const Jet::MemorySource source(reinterpret_cast<const unsigned char*>(file.constData()),
                                   static_cast<std::size_t>(file.size()));
    const Jet::Header header = Jet::ReadHeader(source);
    if (header.format == Jet::Format::NotJet)
        return std::nullopt;
    try {
        const Jet::Pages pages(source, header);
        std::vector<std::pair<QString, Table>> tables;
        for (const Jet::CatalogTable& entry : Jet::ReadCatalog(pages, Latin1)) {
            if (!entry.user)
                continue;
            const Jet::TableDefinition definition = Jet::ReadDefinition(pages, entry.definitionPage, Latin1);
            Table table;
            for (const Jet::Column& column : definition.columns)
                if (Jet::Decodable(column.type) || column.type == Jet::kOle)
                    table.columns.push_back(column);
            const Jet::RowDecoder decoder(pages, definition, table.columns, Latin1);
            Jet::WalkRows(pages, definition, [&](Jet::Bytes row) {
                table.rows.emplace_back();
                decoder.Decode(row, table.rows.back());
            });
            if (table.rows.size() != definition.rowCount)
                return std::nullopt;
            tables.emplace_back(entry.name, std::move(table));
        }
        return tables;
    } catch (const Jet::Damaged&) {
        return std::nullopt;
    }
}

const Table* Find(const std::vector<std::pair<QString, Table>>& tables, const QString& name)
{
    for (const auto& [tableName, table] : tables)
        if (tableName == name)
            return &table;
    return nullptr;
}

QString Text(const Jet::Value& value)
{
    switch (value.kind) {
    case Jet::ValueKind::Null:
        return QStringLiteral("NULL");
    case Jet::ValueKind::Boolean:
        return value.boolean ? QStringLiteral("true") : QStringLiteral("false");
    case Jet::ValueKind::Integer:
        return QString::number(value.integer);
    case Jet::ValueKind::Real:
        return QString::number(value.real);
    case Jet::ValueKind::Decimal:
    case Jet::ValueKind::Text:
        return value.text;
    case Jet::ValueKind::Unusable:
        break;
    }
    return QStringLiteral("?");
}

// The values of column `name` of every row, as text.
QStringList Column(const Table& table, const QString& name)
{
    QStringList values;
    for (std::size_t c = 0; c < table.columns.size(); ++c)
        if (table.columns[c].name == name)
            for (const auto& row : table.rows)
                values << Text(row[c]);
    return values;
}

void PutU32(QByteArray& file, qsizetype at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        file[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

void PutU16(QByteArray& file, qsizetype at, quint16 value)
{
    file[at] = static_cast<char>(value & 0xFF);
    file[at + 1] = static_cast<char>(value >> 8);
}

}  // namespace

class JetTest : public QObject {
    Q_OBJECT

private slots:
    void header_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("codePage");
        QTest::addColumn<QByteArray>("password");
        QTest::newRow("Access 97") << "access97_words.mdb" << int(Jet::Format::Jet3) << 1252 << QByteArray();
        QTest::newRow("Access 97, 1250") << "access97_cp1250.mdb" << int(Jet::Format::Jet3) << 1250 << QByteArray();
        QTest::newRow("Access 97, password")
            << "access97_password.mdb" << int(Jet::Format::Jet3) << 1252 << QByteArray("secret");
        QTest::newRow("Access 2000") << "access2000_words.mdb" << int(Jet::Format::Jet4) << 1252 << QByteArray();
        QTest::newRow("Access 2000, password")
            << "access2000_password.mdb" << int(Jet::Format::Jet4) << 1252 << QByteArray("s\0e\0c\0r\0e\0t\0", 12);
        QTest::newRow("real, password") << "real/mdbreader_V2003_with-password.mdb" << int(Jet::Format::Jet4) << 1252
                                        << QByteArray("p\0a\0s\0s\0w\0o\0r\0d\0", 16);
        QTest::newRow("real Access 2000")
            << "real/overflowTestV2000.mdb" << int(Jet::Format::Jet4) << 1252 << QByteArray();
    }

    void header()
    {
        QFETCH(QString, fixture);
        QFETCH(int, format);
        QFETCH(int, codePage);
        QFETCH(QByteArray, password);
        const QByteArray file = Bytes(fixture);
        const Jet::Header header =
            Jet::ParseHeader(reinterpret_cast<const unsigned char*>(file.constData()), std::size_t(file.size()));
        QCOMPARE(int(header.format), format);
        QCOMPARE(header.codePage, codePage);
        QCOMPARE(header.password, password);
        QCOMPARE(header.key, 0u);
    }

    // The version byte: 0 and 1 are Jet 3 and Jet 4; from 2 on, a later
    // Access, whose pages are those of Jet 4. Not Jet: no header at all.
    void versions_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QByteArray>("engine");
        QTest::addColumn<int>("format");
        QTest::newRow("2, ACE") << 2 << QByteArray("Standard ACE DB") << int(Jet::Format::Newer);
        QTest::newRow("5, ACE") << 5 << QByteArray("Standard ACE DB") << int(Jet::Format::Newer);
        QTest::newRow("1, ACE engine") << 1 << QByteArray("Standard ACE DB") << int(Jet::Format::NotJet);
        QTest::newRow("0, another engine") << 0 << QByteArray("MSISAM Database") << int(Jet::Format::NotJet);
    }

    void versions()
    {
        QFETCH(int, version);
        QFETCH(QByteArray, engine);
        QFETCH(int, format);
        QByteArray file = Bytes(QStringLiteral("access2000_words.mdb"));
        file.replace(4, 16, engine + QByteArray(16 - engine.size(), '\0'));
        file[0x14] = static_cast<char>(version);
        const Jet::Header header =
            Jet::ParseHeader(reinterpret_cast<const unsigned char*>(file.constData()), std::size_t(file.size()));
        QCOMPARE(int(header.format), format);
        QCOMPARE(int(Jet::ParseHeader(reinterpret_cast<const unsigned char*>(file.constData()), 0x97).format),
                 int(Jet::Format::NotJet));
    }

    // Each real file read whole: its tables, and in each the rows its
    // definition counts.
    void realFiles_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QStringList>("tables");
        QTest::addColumn<QList<int>>("rows");
        QTest::newRow("74 columns, two definition pages, memo chain")
            << "real/test2V1997.mdb" << QStringList{QStringLiteral("MSP_PROJECTS")} << QList<int>{1};
        QTest::newRow("moved rows, a deleted column, older rows")
            << "real/overflowTestV2000.mdb" << QStringList{QStringLiteral("Table1")} << QList<int>{7};
        QTest::newRow("compressed and plain text")
            << "real/testUnicodeCompV2003.mdb" << QStringList{QStringLiteral("Table")} << QList<int>{8};
        QTest::newRow("password") << "real/mdbreader_V2003_with-password.mdb" << QStringList{QStringLiteral("Table1")}
                                  << QList<int>{3};
        QTest::newRow("tblMots added") << "real/real_indexTestV2000_with_words.mdb"
                                       << QStringList{QStringLiteral("Table1"), QStringLiteral("Table2"),
                                                      QStringLiteral("Table3"), QStringLiteral("tblMots")}
                                       << QList<int>{-1, -1, -1, 218};
    }

    void realFiles()
    {
        QFETCH(QString, fixture);
        QFETCH(QStringList, tables);
        QFETCH(QList<int>, rows);
        const auto read = ReadAll(Bytes(fixture));
        QVERIFY(read);
        QStringList names;
        for (const auto& [name, table] : *read)
            names << name;
        QCOMPARE(names, tables);
        for (qsizetype i = 0; i < rows.size(); ++i)
            if (rows[i] >= 0)
                QCOMPARE(int((*read)[std::size_t(i)].second.rows.size()), rows[i]);
    }

    // Table14 holds one row per byte value of CP1252 text; every table of
    // that file reads whole.
    void manyTables()
    {
        const auto read = ReadAll(Bytes(QStringLiteral("real/testIndexCodesV1997.mdb")));
        QVERIFY(read);
        QCOMPARE(int(read->size()), 29);
        const Table* table = Find(*read, QStringLiteral("Table14"));
        QVERIFY(table);
        QVERIFY(table->rows.size() > 200);
    }

    void values()
    {
        const auto read = ReadAll(Bytes(QStringLiteral("access2000_words.mdb")));
        QVERIFY(read);
        const Table* words = Find(*read, QStringLiteral("tblMots"));
        QVERIFY(words);
        QCOMPARE(Column(*words, QStringLiteral("ID")), QString("1 2 3 4 5 6 7 8 9 10 11").split(QLatin1Char(' ')));
        QCOMPARE(Column(*words, QStringLiteral("Disponible")),
                 QString("true false true true true true false true true true true").split(QLatin1Char(' ')));
        QCOMPARE(Column(*words, QStringLiteral("Mot")).value(1), QStringLiteral("Éléphant"));
        QVERIFY(!Column(*words, QStringLiteral("Mot")).contains(QStringLiteral("Effacé")));

        const auto unicode = ReadAll(Bytes(QStringLiteral("real/testUnicodeCompV2003.mdb")));
        QVERIFY(unicode);
        const Table* texts = Find(*unicode, QStringLiteral("Table"));
        QVERIFY(texts);
        bool compressedSeen = false, beyondLatin1Seen = false;
        for (const auto& row : texts->rows)
            for (const Jet::Value& value : row)
                for (const QChar c : value.text) {
                    compressedSeen = compressedSeen || c == QChar(0xE9);
                    beyondLatin1Seen = beyondLatin1Seen || c.unicode() > 0xFF;
                }
        QVERIFY(compressedSeen);
        QVERIFY(beyondLatin1Seen);

        const auto many = ReadAll(Bytes(QStringLiteral("access2000_3000_words.mdb")));
        QVERIFY(many);
        const QStringList mots = Column(*Find(*many, QStringLiteral("tblMots")), QStringLiteral("Mot"));
        QCOMPARE(mots.size(), 3000);
        QCOMPARE(mots.first(), QStringLiteral("Mot0000"));
        QCOMPARE(mots.last(), QStringLiteral("Mot2999"));
    }

    // A long value kept in a chain of long-value pages comes back whole.
    void longValueChain()
    {
        const auto read = ReadAll(Bytes(QStringLiteral("real/test2V1997.mdb")));
        QVERIFY(read);
        const Table& table = read->front().second;
        std::int64_t longest = 0;
        for (const auto& row : table.rows)
            for (const Jet::Value& value : row)
                longest = std::max({longest, std::int64_t(value.text.size()), value.integer});
        QVERIFY2(longest > 11 * 2032, qPrintable(QString::number(longest)));
    }

    // Decimal values: sign, magnitude most significant word first, scale.
    void decimals_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("scale");
        QTest::addColumn<QString>("text");
        auto decimal = [](bool negative, quint32 low) {
            QByteArray bytes(17, '\0');
            bytes[0] = negative ? char(0x80) : char(0);
            PutU32(bytes, 13, low);
            return bytes;
        };
        QTest::newRow("1") << decimal(false, 1) << 0 << "1";
        QTest::newRow("-1") << decimal(true, 1) << 0 << "-1";
        QTest::newRow("12.5 at scale 2") << decimal(false, 1250) << 2 << "12.50";
        QTest::newRow("0.05 at scale 3") << decimal(false, 50) << 3 << "0.050";
        QByteArray high = decimal(false, 0);
        PutU32(high, 9, 1);  // 2^32
        QTest::newRow("2^32") << high << 0 << "4294967296";
    }

    void decimals()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, scale);
        QFETCH(QString, text);
        // A one-column table whose single fixed Decimal column is decoded
        // from a row made here.
        QByteArray file(3 * 4096, '\0');
        const QByteArray header = Bytes(QStringLiteral("access2000_words.mdb")).left(4096);
        file.replace(0, 4096, header);
        const Jet::MemorySource source(reinterpret_cast<const unsigned char*>(file.constData()),
                                       std::size_t(file.size()));
        const Jet::Pages pages(source, Jet::ReadHeader(source));
        Jet::TableDefinition table;
        Jet::Column column;
        column.type = Jet::kDecimal;
        column.flags = 0x03;
        column.scale = static_cast<unsigned char>(scale);
        table.columns = {column};
        const Jet::RowDecoder decoder(pages, table, table.columns, Latin1);
        QByteArray row = QByteArray("\x01\x00", 2) + bytes + QByteArray("\x01", 1);
        std::vector<Jet::Value> values;
        decoder.Decode(Jet::Bytes(reinterpret_cast<const unsigned char*>(row.constData()), std::size_t(row.size())),
                       values);
        QCOMPARE(int(values[0].kind), int(Jet::ValueKind::Decimal));
        QCOMPARE(values[0].text, text);
    }

    // Long values on a page made here: a chain read whole, and each way a
    // chain can break refused.
    void longValues_data()
    {
        QTest::addColumn<QList<QByteArray>>("rows");  // the rows of page 1, a long-value page
        QTest::addColumn<QByteArray>("field");        // the 12-byte field, and inline data after it
        QTest::addColumn<QByteArray>("data");         // empty: refused
        auto u32 = [](quint32 value) {
            QByteArray bytes(4, '\0');
            PutU32(bytes, 0, value);
            return bytes;
        };
        auto field = [&](quint32 length, quint32 kind, quint32 pointer) {
            return u32(length | kind << 24) + u32(pointer) + u32(0);
        };
        const quint32 row0 = 1 << 8, row1 = (1 << 8) | 1;
        QTest::newRow("inline") << QList<QByteArray>{} << field(3, 0x80, 0) + "abc" << QByteArray("abc");
        QTest::newRow("inline, longer than the row")
            << QList<QByteArray>{} << field(9, 0x80, 0) + "abc" << QByteArray();
        QTest::newRow("one row") << QList<QByteArray>{"hello"} << field(4, 0x40, row0) << QByteArray("hell");
        QTest::newRow("one row, shorter than the value")
            << QList<QByteArray>{"hello"} << field(6, 0x40, row0) << QByteArray();
        QTest::newRow("chain of two") << QList<QByteArray>{u32(row1) + "abc", u32(0) + "defg"} << field(6, 0, row0)
                                      << QByteArray("abcdef");
        QTest::newRow("chain ends short")
            << QList<QByteArray>{u32(row1) + "abc", u32(0) + "d"} << field(6, 0, row0) << QByteArray();
        QTest::newRow("chain to itself") << QList<QByteArray>{u32(row0) + "abc"} << field(1000, 0, row0)
                                         << QByteArray();
        QTest::newRow("chain of empty pieces in a loop")
            << QList<QByteArray>{u32(row1), u32(row0)} << field(10, 0, row0) << QByteArray();
        QTest::newRow("chain to a row the page lacks")
            << QList<QByteArray>{u32((1 << 8) | 7) + "abc"} << field(6, 0, row0) << QByteArray();
        QTest::newRow("chain past the end of the file")
            << QList<QByteArray>{u32(0x7FFF00) + "abc"} << field(6, 0, row0) << QByteArray();
        QTest::newRow("chain into the header page")
            << QList<QByteArray>{u32(0) + "abc"} << field(6, 0, 0) << QByteArray();
        QTest::newRow("longer than the file")
            << QList<QByteArray>{"x"} << field(0x3FFFFFFF, 0x40, row0) << QByteArray();
        QTest::newRow("unknown kind") << QList<QByteArray>{"x"} << field(1, 0xC0, row0) << QByteArray();
        QTest::newRow("field cut short") << QList<QByteArray>{} << QByteArray("\x01\x00\x00", 3) << QByteArray();
    }

    void longValues()
    {
        QFETCH(QList<QByteArray>, rows);
        QFETCH(QByteArray, field);
        QFETCH(QByteArray, data);
        QByteArray file = Bytes(QStringLiteral("access2000_words.mdb")).left(4096);
        QByteArray page(4096, '\0');
        page[0] = 0x01;
        page[1] = 0x01;
        page.replace(4, 4, "LVAL");
        PutU16(page, 0x0C, quint16(rows.size()));
        qsizetype end = page.size();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            end -= rows[i].size();
            page.replace(end, rows[i].size(), rows[i]);
            PutU16(page, 0x0E + 2 * i, quint16(end));
        }
        file += page;
        const Jet::MemorySource source(reinterpret_cast<const unsigned char*>(file.constData()),
                                       std::size_t(file.size()));
        const Jet::Pages pages(source, Jet::ReadHeader(source));
        const Jet::Bytes bytes(reinterpret_cast<const unsigned char*>(field.constData()), std::size_t(field.size()));
        try {
            const std::vector<unsigned char> read = Jet::LongValueData(pages, bytes);
            QCOMPARE(QByteArray(reinterpret_cast<const char*>(read.data()), qsizetype(read.size())), data);
            QVERIFY(!data.isEmpty());
        } catch (const Jet::Damaged&) {
            QVERIFY(data.isEmpty());
        }
    }

    // A file encrypted by Access: every page but the first in RC4, keyed
    // with the database key XOR the page number; read as the plain one.
    void encrypted()
    {
        QByteArray file = Bytes(QStringLiteral("access2000_words.mdb"));
        const auto plain = ReadAll(file);
        const quint32 key = 0x1234ABCD;
        // The key at 0x3E lies in the masked part of the header.
        QByteArray keyBytes(4, '\0');
        PutU32(keyBytes, 0, key);
        unsigned char mask[0x80];
        std::memset(mask, 0, sizeof mask);
        const unsigned char headerKey[] = {0xC7, 0xDA, 0x39, 0x6B};
        Jet::Rc4(headerKey, 4, mask, sizeof mask);
        for (int i = 0; i < 4; ++i)
            file[0x3E + i] = static_cast<char>(static_cast<unsigned char>(keyBytes[i]) ^ mask[0x3E - 0x18 + i]);
        for (quint32 page = 1; page < quint32(file.size() / 4096); ++page) {
            const quint32 pageKey = key ^ page;
            const unsigned char k[] = {static_cast<unsigned char>(pageKey), static_cast<unsigned char>(pageKey >> 8),
                                       static_cast<unsigned char>(pageKey >> 16),
                                       static_cast<unsigned char>(pageKey >> 24)};
            Jet::Rc4(k, 4, reinterpret_cast<unsigned char*>(file.data()) + page * 4096, 4096);
        }
        const auto read = ReadAll(file);
        QVERIFY(plain && read);
        QCOMPARE(Column(*Find(*read, QStringLiteral("tblMots")), QStringLiteral("Mot")),
                 Column(*Find(*plain, QStringLiteral("tblMots")), QStringLiteral("Mot")));
    }

    // Cut at every page boundary, a file is refused: its catalog or a page
    // of its table is missing.
    void truncated_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("Access 97") << "access97_words.mdb";
        QTest::newRow("Access 2000") << "access2000_words.mdb";
        QTest::newRow("real, moved rows") << "real/overflowTestV2000.mdb";
        QTest::newRow("real, memo chain") << "real/test2V1997.mdb";
    }

    void truncated()
    {
        QFETCH(QString, fixture);
        const QByteArray file = Bytes(fixture);
        const qsizetype pageSize = file.at(0x14) == 0 ? 2048 : 4096;
        // Pages past the last one any table uses can go without a loss.
        qsizetype lastNeeded = 0;
        for (qsizetype cut = 0; cut < file.size(); cut += pageSize)
            if (!ReadAll(file.left(cut)))
                lastNeeded = cut;
        for (qsizetype cut = 0; cut <= lastNeeded; cut += pageSize)
            QVERIFY2(!ReadAll(file.left(cut)), qPrintable(QString::number(cut)));
        QVERIFY(lastNeeded > 0);
        QVERIFY(ReadAll(file));
    }

    // The format's traps, each made on a sound file: every one refused.
    void damage_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<qsizetype>("at");
        QTest::addColumn<QByteArray>("bytes");
        auto u32 = [](quint32 value) {
            QByteArray bytes(4, '\0');
            PutU32(bytes, 0, value);
            return bytes;
        };
        auto u16 = [](quint16 value) {
            QByteArray bytes(2, '\0');
            PutU16(bytes, 0, value);
            return bytes;
        };
        const qsizetype tdef = 24 * 4096, data = 27 * 4096;
        QTest::newRow("definition chained to itself") << "access2000_words.mdb" << tdef + 4 << u32(24);
        QTest::newRow("definition chained past the end") << "access2000_words.mdb" << tdef + 4 << u32(0x7FFFFF);
        QTest::newRow("definition chained to a data page") << "access2000_words.mdb" << tdef + 4 << u32(27);
        QTest::newRow("catalog chained to itself") << "access2000_words.mdb" << qsizetype(2 * 4096 + 4) << u32(2);
        QTest::newRow("more columns than the page") << "access2000_words.mdb" << tdef + 0x2D << u16(0xFFFF);
        QTest::newRow("more indexes than the page") << "access2000_words.mdb" << tdef + 0x33 << u32(0x10000000);
        QTest::newRow("usage map past the end") << "access2000_words.mdb" << tdef + 0x37 << u32(0x7FFFFF00);
        QTest::newRow("usage map on a definition page") << "access2000_words.mdb" << tdef + 0x37 << u32(24 << 8);
        // The usage map is row 0 of page 25.
        const QByteArray words = Bytes(QStringLiteral("access2000_words.mdb"));
        const qsizetype map = 25 * 4096
            + (static_cast<unsigned char>(words.at(25 * 4096 + 0x0E))
               | (static_cast<unsigned char>(words.at(25 * 4096 + 0x0F)) & 0x1F) << 8);
        QTest::newRow("usage map of an unknown type") << "access2000_words.mdb" << map << QByteArray("\x07", 1);
        QTest::newRow("usage map naming a page past the end") << "access2000_words.mdb" << map + 1 << u32(0x7FFFFF);
        QTest::newRow("usage map naming a data page") << "access2000_words.mdb" << map + 1 << u32(27);
        QTest::newRow("more rows than the page") << "access2000_words.mdb" << data + 0x0C << u16(0x7FFF);
        QTest::newRow("row beyond the page") << "access2000_words.mdb" << data + 0x0E << u16(0x1FFF);
        QTest::newRow("row before the row table") << "access2000_words.mdb" << data + 0x10 << u16(0x0004);
        QTest::newRow("rows out of order") << "access2000_words.mdb" << data + 0x10 << u16(0x0FF0);
        QTest::newRow("moved row pointing past the end") << "access2000_words.mdb" << data + 0x0E << u16(0x4FE9);
        QTest::newRow("row count above the rows") << "access2000_words.mdb" << tdef + 0x10 << u32(12);
        QTest::newRow("row count below the rows") << "access2000_words.mdb" << tdef + 0x10 << u32(10);
        QTest::newRow("column name past the definition")
            << "access2000_words.mdb" << tdef + 0x3F + 12 + 4 * 25 << u16(0xFFFE);
        QTest::newRow("Access 97: variable offsets past the row")
            << "access97_words.mdb" << qsizetype(31 * 2048 + 0x7F5 - 4) << QByteArray("\xF0", 1);
        QTest::newRow("Access 97: more variable columns than the row")
            << "access97_words.mdb" << qsizetype(31 * 2048 + 0x7F5 - 2) << QByteArray("\x7F", 1);
    }

    void damage()
    {
        QFETCH(QString, fixture);
        QFETCH(qsizetype, at);
        QFETCH(QByteArray, bytes);
        QByteArray file = Bytes(fixture);
        QVERIFY(ReadAll(file));
        file.replace(at, bytes.size(), bytes);
        QVERIFY(!ReadAll(file));
    }
};

QTEST_APPLESS_MAIN(JetTest)
#include "tst_jet.moc"
