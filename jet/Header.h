#pragma once
// The first page of a Jet file: its version, page size and code page, the
// key of a database that Access encrypted, and the database password. Part
// of the page is masked with a keystream every Jet file shares; in Jet 4 the
// password is masked again with the file's date of creation.

#include "PageSource.h"

#include <QByteArray>

#include <cstdint>

namespace Jet {

enum class Format {
    NotJet,  // no Jet header: another kind of file, or too short to be one
    Jet3,    // Access 97
    Jet4,    // Access 2000, 2002, 2003
    Newer,   // Access 2007 and later (ACE), whose pages may follow the Jet 4 layout
};

struct Header {
    Format format = Format::NotJet;
    int versionByte = 0;
    std::size_t pageSize = 0;
    int codePage = 0;
    std::uint32_t key = 0;  // non-zero: every page but the first is encrypted with it
    // The password as stored, unmasked, without its padding: bytes in the
    // code page for Jet 3, UTF-16LE for later files.
    QByteArray password;

    bool Jet3() const { return format == Format::Jet3; }
    bool PasswordSet() const { return !password.isEmpty(); }
};

// Header bytes a reader needs: the masked part ends before them.
inline constexpr std::size_t kHeaderBytes = 0x98;

// The header of the bytes `head`, the first kHeaderBytes of a file (or fewer).
Header ParseHeader(const unsigned char* head, std::size_t size);

// The header of the file `source`.
Header ReadHeader(const PageSource& source);

}  // namespace Jet
