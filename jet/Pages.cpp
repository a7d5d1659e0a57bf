#include "Pages.h"

#include "Rc4.h"

#include <algorithm>

namespace Jet {

Pages::Pages(const PageSource& source, const Header& header)
    : source_(source), pageSize_(header.pageSize),
      count_(static_cast<std::uint32_t>(
          std::min<std::uint64_t>(header.pageSize == 0 ? 0 : source.Size() / header.pageSize, 0x1000000))),
      jet3_(header.Jet3()), key_(header.key)
{
    Require(pageSize_ > 0);
}

std::shared_ptr<const std::vector<unsigned char>> Pages::Page(std::uint32_t number) const
{
    Require(number < count_);
    for (const auto& [kept, bytes] : kept_)
        if (kept == number)
            return bytes;
    auto page = std::make_shared<std::vector<unsigned char>>(pageSize_);
    Require(source_.Read(static_cast<std::uint64_t>(number) * pageSize_, pageSize_, page->data()));
    if (key_ != 0 && number > 0) {
        const std::uint32_t pageKey = key_ ^ number;
        const unsigned char key[] = {
            static_cast<unsigned char>(pageKey & 0xFF), static_cast<unsigned char>((pageKey >> 8) & 0xFF),
            static_cast<unsigned char>((pageKey >> 16) & 0xFF), static_cast<unsigned char>((pageKey >> 24) & 0xFF)};
        Rc4(key, sizeof key, page->data(), page->size());
    }
    std::shared_ptr<const std::vector<unsigned char>> result = std::move(page);
    if (kept_.size() < kKept)
        kept_.emplace_back(number, result);
    else
        kept_[next_++ % kKept] = {number, result};
    return result;
}

}  // namespace Jet
