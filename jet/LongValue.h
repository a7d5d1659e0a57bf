#pragma once
// The data of a Memo or OLE value: kept in the row after its 12-byte field,
// in one row of a long-value page, or in a chain of such rows.

#include "Bytes.h"
#include "Pages.h"

#include <vector>

namespace Jet {

// The data the 12-byte field `field` (and what follows it in the row)
// stands for. A chain passes through each row at most once; a length the
// file cannot hold, a chain that ends short, comes back to a piece or does
// not end are Damaged.
std::vector<unsigned char> LongValueData(const Pages& pages, Bytes field);

}  // namespace Jet
