#pragma once
// A data page: rows of a table, pieces of long values or usage maps, each
// found through the page's table of row offsets. Every row's bounds are
// checked against the page and the table.

#include "Bytes.h"
#include "Pages.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Jet {

inline constexpr unsigned char kDataPage = 0x01;
inline constexpr unsigned char kDefinitionPage = 0x02;
inline constexpr unsigned char kMapPage = 0x05;

// A row's place: its page and its number on that page.
struct RowPointer {
    std::uint32_t page = 0;
    unsigned row = 0;
    static RowPointer From(std::uint32_t value) { return RowPointer{value >> 8, value & 0xFF}; }
};

class DataPage {
public:
    // Page `number`, which must be a data page.
    DataPage(const Pages& pages, std::uint32_t number);

    std::uint32_t Owner() const { return View(*page_).U32(4); }
    unsigned Rows() const { return rows_; }
    bool Deleted(unsigned row) const { return (Entry(row) & 0x8000) != 0; }
    bool Moved(unsigned row) const { return (Entry(row) & 0x4000) != 0; }
    // The bytes of row `row`, from its offset to the start of the row before
    // it (the end of the page for the first).
    Bytes Row(unsigned row) const;

private:
    std::uint16_t Entry(unsigned row) const;

    std::shared_ptr<const std::vector<unsigned char>> page_;
    std::size_t entriesAt_ = 0;
    unsigned rows_ = 0;
};

}  // namespace Jet
