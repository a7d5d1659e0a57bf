#include "AccessHeader.h"

#include <QFile>

#include <array>
#include <cmath>
#include <cstring>

namespace {

// Where the scrambled part of the first page starts, and its length: 126
// bytes in Access 97 (Jet 3), 128 in later files.
constexpr int kScrambledStart = 0x18;
constexpr int kVersionAt = 0x14;
constexpr int kPasswordAt = 0x42;
constexpr int kCreatedAt = 0x72;

// RC4, the stream cipher the engine scrambles the page with.
QByteArray Unscrambled(const QByteArray& bytes)
{
    static constexpr unsigned char key[] = {0xC7, 0xDA, 0x39, 0x6B};
    std::array<unsigned char, 256> state{};
    for (int i = 0; i < 256; ++i)
        state[static_cast<size_t>(i)] = static_cast<unsigned char>(i);
    unsigned j = 0;
    for (unsigned i = 0; i < 256; ++i) {
        j = (j + state[i] + key[i % sizeof key]) & 0xFF;
        std::swap(state[i], state[j]);
    }
    QByteArray out(bytes.size(), '\0');
    unsigned a = 0, b = 0;
    for (qsizetype n = 0; n < bytes.size(); ++n) {
        a = (a + 1) & 0xFF;
        b = (b + state[a]) & 0xFF;
        std::swap(state[a], state[b]);
        const unsigned char stream = state[(state[a] + state[b]) & 0xFF];
        out[n] = static_cast<char>(static_cast<unsigned char>(bytes.at(n)) ^ stream);
    }
    return out;
}

}  // namespace

bool HeaderHasPassword(const QByteArray& head)
{
    if (head.size() <= kVersionAt)
        return false;
    const bool jet3 = head.at(kVersionAt) == 0;
    const int scrambled = jet3 ? 126 : 128;
    const int passwordLength = jet3 ? 20 : 40;
    if (head.size() < kScrambledStart + scrambled)
        return false;
    const QByteArray page = head.left(kScrambledStart) + Unscrambled(head.mid(kScrambledStart, scrambled));

    // Later files mask each group of four bytes of the password with the
    // whole days of the creation date (a double), as a 32-bit number.
    std::array<unsigned char, 4> mask{};
    if (!jet3) {
        double created = 0;
        std::memcpy(&created, page.constData() + kCreatedAt, sizeof created);
        const qint32 days =
            std::isfinite(created) && std::fabs(created) < 2e9 ? static_cast<qint32>(created) : qint32(0);
        const auto bits = static_cast<quint32>(days);
        for (unsigned i = 0; i < 4; ++i)
            mask[i] = static_cast<unsigned char>((bits >> (8 * i)) & 0xFF);
    }
    for (int i = 0; i < passwordLength; ++i) {
        const auto byte = static_cast<unsigned char>(page.at(kPasswordAt + i));
        if ((byte ^ mask[static_cast<size_t>(i % 4)]) != 0)
            return true;
    }
    return false;
}

bool HasPassword(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return HeaderHasPassword(file.read(kAccessHeaderBytes));
}
