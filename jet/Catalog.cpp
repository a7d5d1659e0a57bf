#include "Catalog.h"

#include "Rows.h"

namespace Jet {

namespace {

constexpr std::uint32_t kCatalogPage = 2;
constexpr std::int64_t kLocalTable = 1;
constexpr std::uint32_t kSystemFlags = 0x80000002;

}  // namespace

const Column* FindColumn(const TableDefinition& table, const QString& name)
{
    for (const Column& column : table.columns)
        if (column.name.compare(name, Qt::CaseInsensitive) == 0)
            return &column;
    return nullptr;
}

std::vector<CatalogTable> ReadCatalog(const Pages& pages, const CodePageDecoder& decode)
{
    const TableDefinition catalog = ReadDefinition(pages, kCatalogPage, decode);
    std::vector<Column> wanted;
    for (const char* name : {"Id", "Name", "Type", "Flags"}) {
        const Column* column = FindColumn(catalog, QString::fromLatin1(name));
        Require(column != nullptr);
        wanted.push_back(*column);
    }
    Require(wanted[0].type == kLong && wanted[1].type == kText && wanted[2].type == kInteger
            && wanted[3].type == kLong);
    const RowDecoder decoder(pages, catalog, wanted, decode);
    std::vector<CatalogTable> tables;
    std::vector<Value> values;
    std::uint64_t rows = 0;
    WalkRows(pages, catalog, [&](Bytes row) {
        ++rows;
        decoder.Decode(row, values);
        if (values[2].kind != ValueKind::Integer || values[2].integer != kLocalTable)
            return;
        Require(values[0].kind == ValueKind::Integer && values[1].kind == ValueKind::Text);
        CatalogTable table;
        table.name = values[1].text;
        table.definitionPage = static_cast<std::uint32_t>(values[0].integer) & 0xFFFFFF;
        const auto flags = static_cast<std::uint32_t>(values[3].kind == ValueKind::Integer ? values[3].integer : 0);
        table.user = (flags & kSystemFlags) == 0;
        tables.push_back(std::move(table));
    });
    Require(rows == catalog.rowCount);
    return tables;
}

const CatalogTable* FindTable(const std::vector<CatalogTable>& tables, const QString& name)
{
    for (const CatalogTable& table : tables)
        if (table.user && table.name.compare(name, Qt::CaseInsensitive) == 0)
            return &table;
    return nullptr;
}

}  // namespace Jet
