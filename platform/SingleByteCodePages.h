#pragma once
// The Windows code pages of one byte per character that an Access 97 file
// can name (874 and 1250 to 1258), decoded by the program's own tables, a
// byte at a time: the same text on every system, whatever the system's
// converter would make of a byte the code page leaves undefined, or of a
// letter followed by an accent it could compose.

#include <QByteArray>
#include <QChar>
#include <QString>

// The character kept for a byte the code page leaves undefined: 0x80 to
// 0x9F become U+0080 to U+009F, any other one U+F700 plus its value.
QChar UndefinedCodePageByte(unsigned char byte);

// Whether `codePage` is one of these tables.
bool SingleByteCodePage(int codePage);

// The bytes as text in `codePage`, which must be one of these tables.
QString DecodeSingleByte(int codePage, const QByteArray& bytes);
