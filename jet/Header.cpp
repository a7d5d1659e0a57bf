#include "Header.h"

#include "Bytes.h"
#include "Rc4.h"

#include <array>
#include <cmath>
#include <cstring>

namespace Jet {

namespace {

constexpr std::size_t kEngineAt = 0x04;
constexpr std::size_t kVersionAt = 0x14;
constexpr std::size_t kMaskedAt = 0x18;
constexpr std::size_t kCodePageAt = 0x3C;
constexpr std::size_t kKeyAt = 0x3E;
constexpr std::size_t kPasswordAt = 0x42;
constexpr std::size_t kCreatedAt = 0x72;

}  // namespace

Header ParseHeader(const unsigned char* head, std::size_t size)
{
    Header header;
    static constexpr unsigned char kMagic[] = {0x00, 0x01, 0x00, 0x00};
    if (size < kHeaderBytes || std::memcmp(head, kMagic, sizeof kMagic) != 0)
        return header;
    const bool jet = std::memcmp(head + kEngineAt, "Standard Jet DB", 16) == 0;
    const bool ace = std::memcmp(head + kEngineAt, "Standard ACE DB", 16) == 0;
    header.versionByte = head[kVersionAt];
    if (jet && header.versionByte == 0)
        header.format = Format::Jet3;
    else if (jet && header.versionByte == 1)
        header.format = Format::Jet4;
    else if ((jet || ace) && header.versionByte >= 2)
        header.format = Format::Newer;
    else
        return header;
    const bool jet3 = header.Jet3();
    header.pageSize = jet3 ? 2048 : 4096;

    std::array<unsigned char, kHeaderBytes> page{};
    std::memcpy(page.data(), head, kHeaderBytes);
    static constexpr unsigned char kMaskKey[] = {0xC7, 0xDA, 0x39, 0x6B};
    Rc4(kMaskKey, sizeof kMaskKey, page.data() + kMaskedAt, jet3 ? 126 : 128);

    const Bytes unmasked(page.data(), page.size());
    header.codePage = unmasked.U16(kCodePageAt);
    header.key = unmasked.U32(kKeyAt);

    // Jet 4 masks each group of four bytes of the password again with the
    // whole days of the creation date (a double), as a 32-bit number.
    std::array<unsigned char, 4> mask{};
    if (!jet3) {
        double created = 0;
        std::memcpy(&created, page.data() + kCreatedAt, sizeof created);
        const std::int32_t days =
            std::isfinite(created) && std::fabs(created) < 2e9 ? static_cast<std::int32_t>(created) : 0;
        const auto bits = static_cast<std::uint32_t>(days);
        for (unsigned i = 0; i < 4; ++i)
            mask[i] = static_cast<unsigned char>((bits >> (8 * i)) & 0xFF);
    }
    const std::size_t length = jet3 ? 20 : 40;
    QByteArray password(static_cast<qsizetype>(length), '\0');
    for (std::size_t i = 0; i < length; ++i)
        password[static_cast<qsizetype>(i)] = static_cast<char>(page[kPasswordAt + i] ^ mask[i % 4]);
    // The padding: zero bytes, or zero characters in Jet 4.
    const qsizetype unit = jet3 ? 1 : 2;
    qsizetype kept = password.size();
    while (kept >= unit && password.at(kept - 1) == '\0' && password.at(kept - unit) == '\0')
        kept -= unit;
    password.truncate(kept);
    header.password = password;
    return header;
}

Header ReadHeader(const PageSource& source)
{
    std::array<unsigned char, kHeaderBytes> head{};
    if (!source.Read(0, head.size(), head.data()))
        return Header();
    return ParseHeader(head.data(), head.size());
}

}  // namespace Jet
