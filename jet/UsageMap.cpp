/*
 * Expands a table's usage map into page numbers. The first byte of the map's row selects the form:
 * a bitmap in the row, with its starting page stored beside it, or a list of bitmap pages that
 * each cover a fixed run of the file. Both forms go through AddSetBits.
 */
#include "UsageMap.h"

namespace Jet {

namespace {

// Adds the pages `first` + b for every bit b set in `bitmap`.
void AddSetBits(Bytes bitmap, std::uint64_t first, std::uint32_t pageCount, std::vector<std::uint32_t>& out)
{
    for (std::size_t i = 0; i < bitmap.Size(); ++i) {
        const unsigned char byte = bitmap.Data()[i];
        if (byte == 0)
            continue;
        for (unsigned bit = 0; bit < 8; ++bit) {
            const std::uint64_t page = first + 8 * static_cast<std::uint64_t>(i) + bit;
            if ((byte >> bit) & 1) {
                // Page numbers only rise from here, so the first one past the end finishes the
                // bitmap.
                if (page >= pageCount)
                    return;
                out.push_back(static_cast<std::uint32_t>(page));
            }
        }
    }
}

}  // namespace

std::vector<std::uint32_t> MappedPages(const Pages& pages, RowPointer map)
{
    const DataPage page(pages, map.page);
    const Bytes row = page.Row(map.row);
    std::vector<std::uint32_t> out;
    switch (row.U8(0)) {
    case 0:
        AddSetBits(row.Mid(5, row.Size() - std::min<std::size_t>(row.Size(), 5)), row.U32(1), pages.Count(), out);
        break;
    case 1: {
        const std::uint64_t perPage = 8 * static_cast<std::uint64_t>(pages.PageSize() - 4);
        for (std::size_t k = 0; 1 + 4 * k + 4 <= row.Size(); ++k) {
            const std::uint32_t bitmapPage = row.U32(1 + 4 * k);
            // An empty slot still stands for its run of pages: `k` advances, so later slots keep
            // their starting page.
            if (bitmapPage == 0)
                continue;
            if (k * perPage >= pages.Count())
                break;
            const auto bitmap = pages.Page(bitmapPage);
            Require(View(*bitmap).U8(0) == kMapPage);
            AddSetBits(View(*bitmap).Mid(4, bitmap->size() - 4), k * perPage, pages.Count(), out);
        }
        break;
    }
    default:
        Fail();
    }
    return out;
}

}  // namespace Jet
