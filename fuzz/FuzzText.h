#pragma once
// The text a fuzz input stands for. The first byte chooses how the rest is
// read: bit 0 clear, as UTF-8 (a malformed sequence becomes U+FFFD, as in a
// paste); bit 0 set, as raw UTF-16 code units, little-endian, so that NUL,
// lone surrogates and every other unit can appear. The other bits of the
// first byte are left to the target.

#include <QString>

#include <cstddef>
#include <cstdint>

namespace fuzz {

struct Input {
    unsigned options = 0;  // the first byte, shifted past the encoding bit
    QString text;
};

inline Input Read(const uint8_t* data, size_t size)
{
    Input input;
    if (size == 0)
        return input;
    const bool utf16 = (data[0] & 1u) != 0;
    input.options = static_cast<unsigned>(data[0]) >> 1;
    const uint8_t* rest = data + 1;
    const size_t restSize = size - 1;
    if (!utf16) {
        input.text = QString::fromUtf8(reinterpret_cast<const char*>(rest), static_cast<qsizetype>(restSize));
        return input;
    }
    input.text.reserve(static_cast<qsizetype>(restSize / 2));
    for (size_t i = 0; i + 1 < restSize; i += 2)
        input.text += QChar(static_cast<char16_t>(rest[i] | (rest[i + 1] << 8)));
    return input;
}

}  // namespace fuzz
