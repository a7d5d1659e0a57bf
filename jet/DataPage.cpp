#include "DataPage.h"

namespace Jet {

DataPage::DataPage(const Pages& pages, std::uint32_t number) : page_(pages.Page(number))
{
    const Bytes page = View(*page_);
    Require(page.U8(0) == kDataPage);
    const std::size_t countAt = pages.Jet3() ? 0x08 : 0x0C;
    rows_ = page.U16(countAt);
    entriesAt_ = countAt + 2;
    // At most 256 rows: a row pointer names its row in one byte.
    Require(rows_ <= 256 && page.Holds(entriesAt_, 2 * static_cast<std::size_t>(rows_)));
}

std::uint16_t DataPage::Entry(unsigned row) const
{
    Require(row < rows_);
    return View(*page_).U16(entriesAt_ + 2 * static_cast<std::size_t>(row));
}

Bytes DataPage::Row(unsigned row) const
{
    const Bytes page = View(*page_);
    const std::size_t start = Entry(row) & 0x1FFF;
    const std::size_t end = row == 0 ? page.Size() : (Entry(row - 1) & 0x1FFF);
    Require(start >= entriesAt_ + 2 * static_cast<std::size_t>(rows_) && start <= end && end <= page.Size());
    return page.Mid(start, end - start);
}

}  // namespace Jet
