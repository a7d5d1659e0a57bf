#pragma once
// The pages of a Jet file, each read whole and checked to lie inside the
// file; those of a database Access encrypted are decrypted as they are read.
// A few recently read pages are kept, as rows, long values and maps come
// back to the same pages.

#include "Bytes.h"
#include "Header.h"
#include "PageSource.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Jet {

class Pages {
public:
    Pages(const PageSource& source, const Header& header);

    std::size_t PageSize() const { return pageSize_; }
    // Whole pages in the file: a trailing part of a page holds nothing.
    std::uint32_t Count() const { return count_; }
    bool Jet3() const { return jet3_; }

    // Page `number`; Damaged when the file has no such page. The bytes stay
    // valid as long as the returned handle is kept.
    std::shared_ptr<const std::vector<unsigned char>> Page(std::uint32_t number) const;

private:
    const PageSource& source_;
    std::size_t pageSize_;
    std::uint32_t count_;
    bool jet3_;
    std::uint32_t key_;
    static constexpr std::size_t kKept = 64;
    mutable std::vector<std::pair<std::uint32_t, std::shared_ptr<const std::vector<unsigned char>>>> kept_;
    mutable std::size_t next_ = 0;
};

// A page's bytes as a bounded view.
inline Bytes View(const std::vector<unsigned char>& page) { return Bytes(page.data(), page.size()); }

}  // namespace Jet
