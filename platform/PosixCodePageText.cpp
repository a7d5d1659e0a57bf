#include "CodePageText.h"

#include "SingleByteCodePages.h"

#include <cerrno>

#include <iconv.h>

namespace {

const iconv_t kNone = reinterpret_cast<iconv_t>(-1);

iconv_t Open(int codePage) { return iconv_open("UTF-16LE", ("CP" + QByteArray::number(codePage)).constData()); }

}  // namespace

CodePageText::CodePageText(int codePage) : convert_(kNone)
{
    // The code pages of one byte per character go by the program's own
    // tables; iconv serves the others (932, 936, 949, 950).
    iconv_t convert = kNone;
    if (codePage > 0 && SingleByteCodePage(codePage))
        codePage_ = codePage;
    else if (codePage > 0 && (convert = Open(codePage)) != kNone)
        codePage_ = codePage;
    convert_ = convert;
}

CodePageText::~CodePageText()
{
    if (convert_ != kNone)
        iconv_close(static_cast<iconv_t>(convert_));
}

QString CodePageText::Decode(const QByteArray& bytes) const
{
    const auto convert = static_cast<iconv_t>(convert_);
    if (convert == kNone)
        return DecodeSingleByte(codePage_, bytes);
    QString text;
    text.reserve(bytes.size());
    iconv(convert, nullptr, nullptr, nullptr, nullptr);
    char16_t units[256];
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = static_cast<size_t>(bytes.size());
    for (bool flushed = false; !flushed;) {
        char* out = reinterpret_cast<char*>(units);
        size_t outLeft = sizeof units;
        // Once the input is used up, a last call hands what a code page
        // that composes characters still holds.
        const bool last = inLeft == 0;
        const size_t done =
            last ? iconv(convert, nullptr, nullptr, &out, &outLeft) : iconv(convert, &in, &inLeft, &out, &outLeft);
        const int error = done == static_cast<size_t>(-1) ? errno : 0;
        text.append(reinterpret_cast<const QChar*>(units),
                    static_cast<qsizetype>((sizeof units - outLeft) / sizeof(char16_t)));
        if (error == E2BIG)
            continue;
        if ((error == EILSEQ || error == EINVAL) && inLeft > 0) {
            // A byte with no character, or the first of a pair cut short.
            text.append(UndefinedCodePageByte(static_cast<unsigned char>(*in)));
            ++in;
            --inLeft;
            iconv(convert, nullptr, nullptr, nullptr, nullptr);
            continue;
        }
        flushed = last || error != 0;
    }
    return text;
}
