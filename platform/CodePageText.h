#pragma once
// Text of an Access 97 (Jet 3) file, stored in the Windows code page the
// file names in its header, turned into Unicode: those of one byte per
// character by the program's own tables (SingleByteCodePages.h), the others
// by the system's (iconv on Linux, the code pages of Windows there).

#include <QByteArray>
#include <QString>

class CodePageText {
public:
    // The Windows code page `codePage` (1252, 1250, 932…); the Western one
    // (1252) for 0 or one the system cannot convert.
    explicit CodePageText(int codePage);
    ~CodePageText();
    CodePageText(const CodePageText&) = delete;
    CodePageText& operator=(const CodePageText&) = delete;

    int CodePage() const { return codePage_; }

    // The bytes as text. A byte the code page leaves undefined stays a
    // character of its own, so that two words differing by it stay two:
    // 0x80 to 0x9F become the control characters U+0080 to U+009F, any
    // other one U+F700 plus its value (in the private use area).
    QString Decode(const QByteArray& bytes) const;

private:
    int codePage_ = 1252;
    void* convert_;  // the system's converter, if it needs one
};
