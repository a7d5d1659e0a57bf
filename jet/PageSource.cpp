#include "PageSource.h"

#include <cstring>

namespace Jet {

bool MemorySource::Read(std::uint64_t offset, std::size_t length, unsigned char* out) const
{
    if (offset > size_ || length > size_ - offset)
        return false;
    if (length > 0)
        std::memcpy(out, data_ + offset, length);
    return true;
}

}  // namespace Jet
