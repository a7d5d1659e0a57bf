#include "LongValue.h"

#include "DataPage.h"

#include <algorithm>
#include <unordered_set>

namespace Jet {

std::vector<unsigned char> LongValueData(const Pages& pages, Bytes field)
{
    const std::uint32_t head = field.U32(0);
    const std::size_t length = head & 0x3FFFFFFF;
    const unsigned kind = (head >> 24) & 0xC0;
    // No value is longer than the file.
    Require(length <= static_cast<std::uint64_t>(pages.Count()) * pages.PageSize());
    std::vector<unsigned char> data;
    if (kind == 0x80) {
        const Bytes inline_ = field.Mid(12, length);
        data.assign(inline_.Data(), inline_.Data() + inline_.Size());
        return data;
    }
    const RowPointer first = RowPointer::From(field.U32(4));
    if (kind == 0x40) {
        const DataPage page(pages, first.page);
        const Bytes row = page.Row(first.row);
        const Bytes bytes = row.Mid(0, length);
        data.assign(bytes.Data(), bytes.Data() + bytes.Size());
        return data;
    }
    Require(kind == 0);
    data.reserve(length);
    RowPointer at = first;
    // A chain that comes back to a piece is a loop, however long the value.
    std::unordered_set<std::uint32_t> reached;
    // Each piece is a row of its own and holds a part of the value: no
    // chain has more pieces than the file has rows, or the value bytes.
    const std::uint64_t mostPieces =
        std::min<std::uint64_t>(static_cast<std::uint64_t>(pages.Count()) * 256, length + 1);
    for (std::uint64_t pieces = 0; data.size() < length; ++pieces) {
        Require(pieces < mostPieces && (at.page != 0 || pieces == 0) && reached.insert(at.page << 8 | at.row).second);
        const DataPage page(pages, at.page);
        const Bytes row = page.Row(at.row);
        const std::uint32_t next = row.U32(0);
        const std::size_t taken = std::min(row.Size() - 4, length - data.size());
        data.insert(data.end(), row.Data() + 4, row.Data() + 4 + taken);
        at = RowPointer::From(next);
        if (next == 0)
            break;
    }
    Require(data.size() == length);
    return data;
}

}  // namespace Jet
