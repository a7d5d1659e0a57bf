#pragma once
// The rows of a table: every live row of every page its usage map lists,
// a moved row read where it now lies, and each row's values decoded from
// its fixed part, its variable part and its null mask.

#include "Pages.h"
#include "TableDefinition.h"
#include "Value.h"

#include <functional>
#include <vector>

namespace Jet {

// Calls `row` with the bytes of each live row of `table`, in the order of
// its pages and of the rows on each page.
void WalkRows(const Pages& pages, const TableDefinition& table, const std::function<void(Bytes row)>& row);

// Decodes the columns `wanted` of the rows of one table, each row once.
class RowDecoder {
public:
    RowDecoder(const Pages& pages, const TableDefinition& table, std::vector<Column> wanted, CodePageDecoder decode);

    // The values of the wanted columns in `row`, in their order.
    void Decode(Bytes row, std::vector<Value>& values) const;

private:
    Value DecodeColumn(const Column& column, Bytes row, std::size_t columnsStored, Bytes mask,
                       const std::vector<std::size_t>& variable) const;
    Value Decoded(const Column& column, Bytes bytes) const;
    QString Text(Bytes bytes) const;
    std::vector<unsigned char> LongValue(Bytes field) const;

    const Pages& pages_;
    bool jet3_;
    bool hasVariable_;
    std::vector<Column> wanted_;
    CodePageDecoder decode_;
    mutable std::uint64_t longValueBytesLeft_;
};

// Whether values of this kind are decoded (else they are Unusable).
bool Decodable(unsigned char type);

}  // namespace Jet
