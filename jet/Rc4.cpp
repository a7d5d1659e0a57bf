#include "Rc4.h"

#include <array>
#include <utility>

namespace Jet {

void Rc4(const unsigned char* key, std::size_t keyLength, unsigned char* data, std::size_t length)
{
    std::array<unsigned char, 256> state{};
    for (unsigned i = 0; i < 256; ++i)
        state[i] = static_cast<unsigned char>(i);
    unsigned j = 0;
    for (unsigned i = 0; i < 256; ++i) {
        j = (j + state[i] + key[i % keyLength]) & 0xFF;
        std::swap(state[i], state[j]);
    }
    unsigned a = 0, b = 0;
    for (std::size_t n = 0; n < length; ++n) {
        a = (a + 1) & 0xFF;
        b = (b + state[a]) & 0xFF;
        std::swap(state[a], state[b]);
        data[n] = static_cast<unsigned char>(data[n] ^ state[(state[a] + state[b]) & 0xFF]);
    }
}

}  // namespace Jet
