#include "CodePageText.h"

#include "SingleByteCodePages.h"

#include <windows.h>

namespace {

// The character of the `length` bytes at `bytes`, when the code page has
// exactly one for them.
bool OneCharacter(UINT codePage, const char* bytes, int length, QChar& character)
{
    wchar_t units[2];
    const int got = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes, length, units, 2);
    if (got != 1)
        return false;
    character = QChar(char16_t(units[0]));
    return true;
}

}  // namespace

CodePageText::CodePageText(int codePage) : convert_(nullptr)
{
    // The code pages of one byte per character go by the program's own
    // tables (Windows would give a byte they leave undefined a character
    // of its private use area); Windows serves the others (932, 936, 949,
    // 950).
    if (codePage > 0 && (SingleByteCodePage(codePage) || IsValidCodePage(static_cast<UINT>(codePage))))
        codePage_ = codePage;
}

CodePageText::~CodePageText() = default;

QString CodePageText::Decode(const QByteArray& bytes) const
{
    if (SingleByteCodePage(codePage_))
        return DecodeSingleByte(codePage_, bytes);
    const auto codePage = static_cast<UINT>(codePage_);
    QString text;
    text.reserve(bytes.size());
    // A character at a time, so that a byte with no character, or the first
    // of a pair cut short, stays a character of its own.
    for (qsizetype i = 0; i < bytes.size();) {
        const auto value = static_cast<unsigned char>(bytes.at(i));
        QChar character;
        if (value < 0x80) {
            text.append(QChar(char16_t(value)));
            ++i;
        } else if (IsDBCSLeadByteEx(codePage, value) && i + 1 < bytes.size()
                   && OneCharacter(codePage, bytes.constData() + i, 2, character)) {
            text.append(character);
            i += 2;
        } else if (!IsDBCSLeadByteEx(codePage, value) && OneCharacter(codePage, bytes.constData() + i, 1, character)) {
            text.append(character);
            ++i;
        } else {
            text.append(UndefinedCodePageByte(value));
            ++i;
        }
    }
    return text;
}
