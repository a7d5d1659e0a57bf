/*
 * Turns the bytes of a Jet 4 text value into a QString, choosing between the compressed and the
 * plain form by the first two bytes alone.
 */
#include "Text.h"

namespace Jet {

QString Jet4Text(Bytes bytes)
{
    const std::size_t size = bytes.Size();
    const unsigned char* data = bytes.Data();
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
        QString text;
        text.reserve(static_cast<qsizetype>(size - 2));
        bool compressed = true;
        for (std::size_t i = 2; i < size;) {
            // The zero itself adds no character: FF FE 41 00 42 01 gives "A", then U+0142.
            if (data[i] == 0) {
                compressed = !compressed;
                ++i;
            } else if (compressed) {
                text.append(QChar(char16_t(data[i])));
                ++i;
            } else {
                // A two-byte character cut after its first byte fails here instead of reading past
                // the end.
                Require(i + 1 < size);
                text.append(QChar(char16_t(data[i] | (data[i + 1] << 8))));
                i += 2;
            }
        }
        return text;
    }
    Require(size % 2 == 0);
    QString text(static_cast<qsizetype>(size / 2), Qt::Uninitialized);
    QChar* out = text.data();
    for (std::size_t i = 0; i < size / 2; ++i)
        out[i] = QChar(char16_t(data[2 * i] | (data[2 * i + 1] << 8)));
    return text;
}

}  // namespace Jet
