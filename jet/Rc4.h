#pragma once
// RC4, the stream cipher Jet masks its header page with, and with which a
// database "encrypted" by Access scrambles every other page.

#include <cstddef>

namespace Jet {

// XORs `data` in place with the keystream of `key`.
void Rc4(const unsigned char* key, std::size_t keyLength, unsigned char* data, std::size_t length);

}  // namespace Jet
