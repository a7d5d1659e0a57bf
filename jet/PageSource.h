#pragma once
// Where the reader of Jet files gets its bytes: a file, bytes in memory, a
// fuzzer's input. The reader itself never opens anything.

#include <cstddef>
#include <cstdint>

namespace Jet {

class PageSource {
public:
    virtual ~PageSource() = default;
    // The length of the whole file, in bytes.
    virtual std::uint64_t Size() const = 0;
    // Reads `length` bytes at `offset` into `out`; false when they cannot
    // all be read.
    virtual bool Read(std::uint64_t offset, std::size_t length, unsigned char* out) const = 0;
};

// Bytes already in memory, which must outlive the source.
class MemorySource final : public PageSource {
public:
    MemorySource(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
    std::uint64_t Size() const override { return size_; }
    bool Read(std::uint64_t offset, std::size_t length, unsigned char* out) const override;

private:
    const unsigned char* data_;
    std::size_t size_;
};

}  // namespace Jet
