#pragma once
// A table's definition: its columns and where its usage map is. The
// definition may run over several pages, chained from the first; it is put
// back together before any of it is read.

#include "DataPage.h"
#include "Pages.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace Jet {

// Column kinds, as the definition codes them.
enum ColumnType : unsigned char {
    kYesNo = 0x01,
    kByte = 0x02,
    kInteger = 0x03,
    kLong = 0x04,
    kCurrency = 0x05,
    kSingle = 0x06,
    kDouble = 0x07,
    kDate = 0x08,
    kBinary = 0x09,
    kText = 0x0A,
    kOle = 0x0B,
    kMemo = 0x0C,
    kGuid = 0x0F,
    kDecimal = 0x10,
};

struct Column {
    unsigned char type = 0;
    unsigned number = 0;         // its bit in the null mask
    unsigned variableIndex = 0;  // its entry in the row's table of variable offsets
    unsigned fixedOffset = 0;    // its place in the row's fixed part
    unsigned length = 0;         // its declared size in bytes
    unsigned char flags = 0;
    unsigned char scale = 0;  // Decimal: digits after the point
    QString name;

    bool Fixed() const { return (flags & 0x01) != 0; }
};

// Turns Jet 3 text, in the file's code page, into Unicode.
using CodePageDecoder = std::function<QString(const QByteArray&)>;

struct TableDefinition {
    std::uint32_t page = 0;
    std::uint32_t rowCount = 0;  // the live rows the definition counts
    unsigned variableColumns = 0;
    std::vector<Column> columns;  // in the order the definition lists them
    RowPointer usedPages;
};

// The definition whose first page is `page`; Damaged when it cannot be read
// whole. Jet 3 names are decoded with `decode`.
TableDefinition ReadDefinition(const Pages& pages, std::uint32_t page, const CodePageDecoder& decode);

}  // namespace Jet
