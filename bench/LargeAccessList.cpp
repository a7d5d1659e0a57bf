#include "LargeAccessList.h"

#include <vector>

namespace {

constexpr int kPageSize = 4096;
constexpr int kDefinitionPage = 24;  // tblMots
constexpr int kBitmapPage = 28;      // its usage map's bitmap
constexpr int kRowsInFixture = 3000;

void PutU32(QByteArray& bytes, qsizetype at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

quint32 U32(const QByteArray& bytes, qsizetype at)
{
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes.at(at + i));
    return value;
}

}  // namespace

QByteArray LargeAccessList(const QByteArray& fixture, int words)
{
    const int copies = (words + kRowsInFixture - 1) / kRowsInFixture - 1;
    if (fixture.size() % kPageSize != 0 || words < kRowsInFixture || copies > 700)
        return QByteArray();
    // The table's data pages, and on each the place of every row.
    struct Page {
        int number;
        std::vector<std::pair<qsizetype, qsizetype>> rows;  // offset and length on the page
    };
    std::vector<Page> dataPages;
    int rowsFound = 0;
    for (int number = 0; number < fixture.size() / kPageSize; ++number) {
        const qsizetype start = qsizetype(number) * kPageSize;
        if (fixture.at(start) != 0x01 || U32(fixture, start + 4) != quint32(kDefinitionPage))
            continue;
        // Rows fill the page from its end: each ends where the one before
        // it starts.
        Page found{number, {}};
        const int count = static_cast<unsigned char>(fixture.at(start + 0x0C));
        qsizetype end = kPageSize;
        for (int i = 0; i < count; ++i) {
            const qsizetype at = (U32(fixture, start + 0x0E + 2 * i) & 0x1FFF);
            found.rows.emplace_back(at, end - at);
            end = at;
        }
        rowsFound += int(found.rows.size());
        dataPages.push_back(std::move(found));
    }
    if (rowsFound != kRowsInFixture)
        return QByteArray();

    QByteArray list = fixture;
    list.reserve(fixture.size() + qsizetype(copies) * qsizetype(dataPages.size()) * kPageSize);
    int surplus = (copies + 1) * kRowsInFixture - words;
    for (int copy = 1; copy <= copies; ++copy) {
        QByteArray name("?\0?\0t\0", 6);
        name[0] = static_cast<char>('A' + copy / 26);
        name[2] = static_cast<char>('a' + copy % 26);
        for (const Page& page : dataPages) {
            QByteArray bytes = fixture.mid(qsizetype(page.number) * kPageSize, kPageSize);
            for (std::size_t i = 0; i < page.rows.size(); ++i) {
                const auto [at, length] = page.rows[i];
                // The key, a Long at the start of the fixed part.
                PutU32(bytes, at + 2, U32(bytes, at + 2) + quint32(copy * kRowsInFixture));
                // The word, in UTF-16.
                const qsizetype mot = bytes.indexOf(QByteArray("M\0o\0t\0", 6), at);
                if (mot < 0 || mot >= at + length)
                    return QByteArray();
                bytes.replace(mot, name.size(), name);
                // The last copy gives up rows down to the size asked,
                // marked deleted as Access marks them (0xC000).
                if (copy == copies && surplus > 0) {
                    const qsizetype entry = 0x0E + 2 * qsizetype(i);
                    bytes[entry + 1] = static_cast<char>(bytes.at(entry + 1) | 0xC0);
                    --surplus;
                }
            }
            const qsizetype number = list.size() / kPageSize;
            list += bytes;
            const qsizetype bit = qsizetype(kBitmapPage) * kPageSize + 4 + number / 8;
            list[bit] = static_cast<char>(list.at(bit) | (1 << (number % 8)));
        }
    }
    PutU32(list, qsizetype(kDefinitionPage) * kPageSize + 0x10, quint32(words));
    return list;
}
