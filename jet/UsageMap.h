#pragma once
// The pages a table owns, as its usage map lists them: a bitmap kept in
// the map's row itself (type 0), or in pages the row names (type 1).

#include "DataPage.h"
#include "Pages.h"

#include <cstdint>
#include <vector>

namespace Jet {

// The pages of the map at `map`, in ascending order. Pages the map names
// past the end of the file are left out; a map that cannot be read is
// Damaged.
std::vector<std::uint32_t> MappedPages(const Pages& pages, RowPointer map);

}  // namespace Jet
