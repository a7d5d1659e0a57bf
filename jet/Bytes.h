#pragma once
// A bounded view of bytes read from a Jet file, and the one way the reader
// gives up on a file that breaks a rule of the format: every read outside
// the view throws Damaged, which the reader's callers turn into « abîmé ».

#include <cstddef>
#include <cstdint>

namespace Jet {

// Thrown wherever the file breaks a rule: a number, offset, length or
// count that does not fit the page or the file, a chain that does not end.
struct Damaged {};

[[noreturn]] inline void Fail() { throw Damaged{}; }
inline void Require(bool holds)
{
    if (!holds)
        Fail();
}

class Bytes {
public:
    Bytes() = default;
    Bytes(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}

    const unsigned char* Data() const { return data_; }
    std::size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }

    // Whether `length` bytes from `at` lie inside the view.
    bool Holds(std::size_t at, std::size_t length) const { return at <= size_ && length <= size_ - at; }

    std::uint8_t U8(std::size_t at) const
    {
        Require(Holds(at, 1));
        return data_[at];
    }
    std::uint16_t U16(std::size_t at) const
    {
        Require(Holds(at, 2));
        return static_cast<std::uint16_t>(data_[at] | (data_[at + 1] << 8));
    }
    std::uint32_t U32(std::size_t at) const
    {
        Require(Holds(at, 4));
        return static_cast<std::uint32_t>(data_[at]) | (static_cast<std::uint32_t>(data_[at + 1]) << 8)
            | (static_cast<std::uint32_t>(data_[at + 2]) << 16) | (static_cast<std::uint32_t>(data_[at + 3]) << 24);
    }
    std::uint64_t U64(std::size_t at) const
    {
        return static_cast<std::uint64_t>(U32(at)) | (static_cast<std::uint64_t>(U32(at + 4)) << 32);
    }
    Bytes Mid(std::size_t at, std::size_t length) const
    {
        Require(Holds(at, length));
        return Bytes(data_ + at, length);
    }

private:
    const unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace Jet
