/*
 * Reads a table's definition in two steps: the chained pages are first joined into one buffer,
 * then the header fields, the column entries and the column names are read from it, at offsets
 * that depend on whether the file is Jet 3. The first page is kept whole, so offsets count from
 * its start and run on across page boundaries.
 */
#include "TableDefinition.h"

#include <vector>

namespace Jet {

namespace {

// The definition's pages, put end to end: the first whole, each next one
// from its 8th byte. A chain that comes back to a page is Damaged.
std::vector<unsigned char> Assembled(const Pages& pages, std::uint32_t first)
{
    std::vector<unsigned char> bytes;
    std::vector<bool> seen(pages.Count(), false);
    std::uint32_t number = first;
    for (bool firstPage = true; number != 0; firstPage = false) {
        // The range test comes first because it guards the index into `seen`.
        Require(number < pages.Count() && !seen[number]);
        seen[number] = true;
        const auto page = pages.Page(number);
        const Bytes view = View(*page);
        Require(view.U8(0) == kDefinitionPage);
        // The bytes dropped from later pages include the kind byte and the link at offset 4, so an
        // entry that straddles two pages becomes contiguous.
        bytes.insert(bytes.end(), page->begin() + (firstPage ? 0 : 8), page->end());
        number = view.U32(4);
    }
    return bytes;
}

QString Utf16(Bytes bytes)
{
    Require(bytes.Size() % 2 == 0);
    QString text(static_cast<qsizetype>(bytes.Size() / 2), Qt::Uninitialized);
    for (std::size_t i = 0; i < bytes.Size() / 2; ++i)
        text[static_cast<qsizetype>(i)] = QChar(bytes.U16(2 * i));
    return text;
}

}  // namespace

TableDefinition ReadDefinition(const Pages& pages, std::uint32_t page, const CodePageDecoder& decode)
{
    const std::vector<unsigned char> assembled = Assembled(pages, page);
    const Bytes bytes(assembled.data(), assembled.size());
    const bool jet3 = pages.Jet3();

    TableDefinition table;
    table.page = page;
    table.rowCount = bytes.U32(jet3 ? 0x0C : 0x10);
    table.variableColumns = bytes.U16(jet3 ? 0x17 : 0x2B);
    const unsigned columnCount = bytes.U16(jet3 ? 0x19 : 0x2D);
    const std::uint64_t realIndexes = bytes.U32(jet3 ? 0x1F : 0x33);
    table.usedPages = RowPointer::From(bytes.U32(jet3 ? 0x23 : 0x37));

    // With 2 real indexes the entries start at 0x2B + 2 * 8 = 59 in Jet 3, else at 0x3F + 2 * 12 =
    // 87. The sum is 64-bit so that a huge index count cannot wrap and pass the check below.
    const std::uint64_t entriesAt = (jet3 ? 0x2B : 0x3F) + realIndexes * (jet3 ? 8 : 12);
    const std::size_t entrySize = jet3 ? 18 : 25;
    Require(entriesAt + static_cast<std::uint64_t>(columnCount) * entrySize <= bytes.Size());
    table.columns.resize(columnCount);
    for (unsigned i = 0; i < columnCount; ++i) {
        const Bytes entry = bytes.Mid(static_cast<std::size_t>(entriesAt) + i * entrySize, entrySize);
        Column& column = table.columns[i];
        column.type = entry.U8(0);
        column.number = entry.U16(jet3 ? 0x01 : 0x05);
        column.variableIndex = entry.U16(jet3 ? 0x03 : 0x07);
        column.flags = entry.U8(jet3 ? 0x0D : 0x0F);
        column.fixedOffset = entry.U16(jet3 ? 0x0E : 0x15);
        column.length = entry.U16(jet3 ? 0x10 : 0x17);
        column.scale = jet3 ? 0 : entry.U8(0x0C);
    }
    // Names start right after the last entry and have no offsets of their own: each begins where
    // the one before ends, so they must be walked in column order. The length prefix counts bytes,
    // not characters.
    std::size_t at = static_cast<std::size_t>(entriesAt) + columnCount * entrySize;
    for (Column& column : table.columns) {
        const std::size_t length = jet3 ? bytes.U8(at) : bytes.U16(at);
        at += jet3 ? 1 : 2;
        const Bytes name = bytes.Mid(at, length);
        at += length;
        column.name = jet3
            ? decode(QByteArray(reinterpret_cast<const char*>(name.Data()), static_cast<qsizetype>(name.Size())))
            : Utf16(name);
    }
    return table;
}

}  // namespace Jet
