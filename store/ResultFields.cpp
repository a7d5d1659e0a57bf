#include "ResultFields.h"

#include "AdoError.h"
#include "FrenchText.h"

#include <algorithm>

namespace ADODB {

namespace {

// Whether the bytes are well-formed UTF-8 (each sequence as the Unicode
// standard's table of them allows: no overlong form, no surrogate, nothing
// above U+10FFFF) that does not begin with a byte order mark: such bytes
// decode to the same characters alone as within a longer text. Kept small
// and here, beside the draw's other work, rather than a call into the
// library for every word.
bool PlainUtf8(const unsigned char* bytes, size_t size)
{
    if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        return false;
    size_t i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        size_t length = 0;
        unsigned char low = 0x80;  // the range of the second byte
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        if (size - i < length || bytes[i + 1] < low || bytes[i + 1] > high)
            return false;
        for (size_t k = 2; k < length; ++k) {
            if (bytes[i + k] < 0x80 || bytes[i + k] > 0xBF)
                return false;
        }
        i += length;
    }
    return true;
}

// The names of columns are short, and compared at every draw.
bool SameName(const QString& a, const QString& b)
{
    return a.size() == b.size() && std::equal(a.cbegin(), a.cend(), b.cbegin());
}

}  // namespace

int FieldIndex(const QStringList& names, int columns, const QString& name)
{
    // Most callers spell the name as the statement does.
    for (int i = 0; i < columns; ++i) {
        if (SameName(names.at(i), name))
            return i;
    }
    for (int i = 0; i < columns; ++i) {
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    Raise(adErrItemNotFound, FieldSource(),
          FrenchText::Punctuated(QStringLiteral("Le champ « %1 » n'existe pas dans le résultat.")).arg(name));
}

Value ValueOf(const ResultRows& rows, const ResultRows::Cell& cell)
{
    Value value;
    value.kind_ = cell.kind;
    value.integer_ = cell.integer;
    value.real_ = cell.real;
    if (cell.kind == Value::Kind::Text)
        value.text_ = QString::fromUtf8(rows.text.data() + cell.offset, cell.size);
    return value;
}

void AppendCellUtf8(const ResultRows& rows, const ResultRows::Cell& cell, std::string& utf8)
{
    if (cell.kind == Value::Kind::Text) {
        const char* bytes = rows.text.data() + cell.offset;
        const auto size = static_cast<size_t>(cell.size);
        // The decoding of a text alone drops a byte order mark at its start
        // and puts a replacement character for bytes that are no UTF-8;
        // such a text goes through its decoding.
        if (PlainUtf8(reinterpret_cast<const unsigned char*>(bytes), size)) {
            utf8.append(bytes, size);
            return;
        }
    }
    const QByteArray text = ValueOf(rows, cell).toText().toUtf8();
    utf8.append(text.constData(), static_cast<size_t>(text.size()));
}

}  // namespace ADODB
