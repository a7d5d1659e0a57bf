// The decoding of Access 97 text in its code page, and the look at an
// Access file's header for a password, on any bytes. The first byte chooses
// the code page. Every byte gives text: none is lost, and in a code page of
// one byte per character each byte gives exactly one character, so that two
// words of different bytes never read alike.

#include "CodePageText.h"
#include "Header.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

struct CodePage {
    int number;
    bool oneBytePerCharacter;
};

// Western, Central European, Cyrillic, Greek, Hebrew, Baltic, Japanese,
// Simplified and Traditional Chinese, Korean, Vietnamese; Hebrew and
// Vietnamese compose a letter with its marks.
constexpr CodePage kCodePages[] = {{1252, true}, {1250, true}, {1251, true}, {1253, true}, {1255, false}, {1257, true},
                                   {932, false}, {936, false}, {950, false}, {949, false}, {1258, false}, {0, true}};

[[noreturn]] void Fault(const char* what, const QByteArray& bytes, int codePage)
{
    std::fprintf(stderr, "%s: code page %d, bytes %s\n", what, codePage, bytes.toHex(' ').constData());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const CodePage& page = kCodePages[data[0] % (sizeof kCodePages / sizeof kCodePages[0])];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));

    const CodePageText decoder(page.number);
    const QString text = decoder.Decode(bytes);
    if (text.isEmpty() != bytes.isEmpty())
        Fault(text.isEmpty() ? "text lost" : "text out of nothing", bytes, page.number);
    if (page.oneBytePerCharacter && text.size() != bytes.size())
        Fault("not one character per byte", bytes, page.number);
    if (decoder.Decode(bytes) != text)
        Fault("decoded differently a second time", bytes, page.number);

    Jet::ParseHeader(data, size);
    return 0;
}
