#include "Rows.h"

#include "DataPage.h"
#include "LongValue.h"
#include "Text.h"
#include "UsageMap.h"

#include <array>
#include <cstring>
#include <unordered_set>

namespace Jet {

namespace {

// A moved row may be moved again; more hops than this is a loop.
constexpr int kMostHops = 8;

// The bytes of the row that the moved row at `pointer` stands for. Each
// row is reached so only once: `reached` holds those already reached.
Bytes MovedRow(const Pages& pages, std::uint32_t owner, Bytes pointer, std::vector<DataPage>& held,
               std::unordered_set<std::uint32_t>& reached)
{
    for (int hop = 0; hop < kMostHops; ++hop) {
        const std::uint32_t place = pointer.U32(0);
        Require(reached.insert(place).second);
        const RowPointer at = RowPointer::From(place);
        held.emplace_back(pages, at.page);
        const DataPage& page = held.back();
        Require(page.Owner() == owner);
        const Bytes row = page.Row(at.row);
        // The row where it now lies is marked deleted, so that a walk of
        // its page does not meet it twice: it is taken all the same.
        if (!page.Moved(at.row))
            return row;
        pointer = row;
    }
    Fail();
}

// The magnitude of a Decimal, 16 bytes of four 32-bit words, the most
// significant first, as decimal digits with `scale` of them after the point.
QString DecimalText(Bytes bytes, unsigned scale)
{
    std::array<std::uint32_t, 4> words{};
    for (std::size_t i = 0; i < 4; ++i)
        words[i] = bytes.U32(1 + 4 * i);
    std::string digits;
    for (bool zero = false; !zero;) {
        std::uint64_t remainder = 0;
        zero = true;
        for (std::uint32_t& word : words) {
            const std::uint64_t current = (remainder << 32) | word;
            word = static_cast<std::uint32_t>(current / 10);
            remainder = current % 10;
            zero = zero && word == 0;
        }
        digits.insert(digits.begin(), static_cast<char>('0' + remainder));
    }
    if (scale > 0) {
        if (digits.size() <= scale)
            digits.insert(digits.begin(), scale + 1 - digits.size(), '0');
        digits.insert(digits.end() - scale, '.');
    }
    const bool negative = (bytes.U8(0) & 0x80) != 0;
    return QString::fromLatin1((negative ? "-" : "") + digits);
}

QString CurrencyText(std::int64_t value)
{
    const bool negative = value < 0;
    const std::uint64_t magnitude = negative ? static_cast<std::uint64_t>(0) - static_cast<std::uint64_t>(value)
                                             : static_cast<std::uint64_t>(value);
    std::string text = std::to_string(magnitude / 10000);
    std::string fraction = std::to_string(magnitude % 10000);
    fraction.insert(fraction.begin(), 4 - fraction.size(), '0');
    return QString::fromLatin1((negative ? "-" : "") + text + "." + fraction);
}

// The size of a fixed value of this kind; 0 for kinds kept elsewhere.
std::size_t FixedSize(const Column& column)
{
    switch (column.type) {
    case kYesNo:
        return 0;
    case kByte:
        return 1;
    case kInteger:
        return 2;
    case kLong:
    case kSingle:
        return 4;
    case kCurrency:
    case kDouble:
    case kDate:
        return 8;
    case kGuid:
        return 16;
    case kDecimal:
        return 17;
    default:
        return column.length;
    }
}

}  // namespace

bool Decodable(unsigned char type)
{
    switch (type) {
    case kYesNo:
    case kByte:
    case kInteger:
    case kLong:
    case kCurrency:
    case kSingle:
    case kDouble:
    case kText:
    case kMemo:
    case kDecimal:
        return true;
    default:
        return false;
    }
}

void WalkRows(const Pages& pages, const TableDefinition& table, const std::function<void(Bytes row)>& row)
{
    std::unordered_set<std::uint32_t> reached;
    for (const std::uint32_t number : MappedPages(pages, table.usedPages)) {
        // A page the map lists that is no longer one of the table's holds
        // none of its rows.
        const auto bytes = pages.Page(number);
        if (View(*bytes).U8(0) != kDataPage || View(*bytes).U32(4) != table.page)
            continue;
        const DataPage page(pages, number);
        for (unsigned i = 0; i < page.Rows(); ++i) {
            if (page.Deleted(i))
                continue;
            if (page.Moved(i)) {
                std::vector<DataPage> held;
                row(MovedRow(pages, table.page, page.Row(i), held, reached));
            } else {
                row(page.Row(i));
            }
        }
    }
}

RowDecoder::RowDecoder(const Pages& pages, const TableDefinition& table, std::vector<Column> wanted,
                       CodePageDecoder decode)
    : pages_(pages), jet3_(pages.Jet3()), hasVariable_(table.variableColumns > 0), wanted_(std::move(wanted)),
      decode_(std::move(decode)), longValueBytesLeft_(static_cast<std::uint64_t>(pages.Count()) * pages.PageSize())
{
}

std::vector<unsigned char> RowDecoder::LongValue(Bytes field) const
{
    std::vector<unsigned char> data = LongValueData(pages_, field);
    // Each piece of a long value belongs to one value only: together, a
    // table's long values are no longer than the file.
    Require(data.size() <= longValueBytesLeft_);
    longValueBytesLeft_ -= data.size();
    return data;
}

void RowDecoder::Decode(Bytes row, std::vector<Value>& values) const
{
    const std::size_t unit = jet3_ ? 1 : 2;
    const std::size_t stored = jet3_ ? row.U8(0) : row.U16(0);
    const std::size_t maskSize = (stored + 7) / 8;
    Require(row.Size() >= unit + maskSize);
    const Bytes mask = row.Mid(row.Size() - maskSize, maskSize);
    const std::size_t beforeMask = row.Size() - maskSize;

    // The offsets of the variable values, the end of the last one after
    // them; read only when the table has variable columns.
    std::vector<std::size_t> variable;
    std::size_t fixedEnd = beforeMask;
    if (hasVariable_) {
        if (jet3_) {
            Require(beforeMask >= 2);
            const std::size_t count = row.U8(beforeMask - 1);
            const std::size_t jumps = (row.Size() - 1) / 256;
            Require(beforeMask >= 2 + jumps + count + unit);
            const std::size_t entriesEnd = beforeMask - 1 - jumps;  // entry k at entriesEnd - 1 - k
            variable.resize(count + 1);
            for (std::size_t k = 0; k <= count; ++k) {
                std::size_t high = 0;
                for (std::size_t j = 0; j < jumps; ++j)
                    if (row.U8(beforeMask - 2 - j) <= k)
                        high += 256;
                variable[k] = row.U8(entriesEnd - 1 - k) + high;
            }
            fixedEnd = entriesEnd - 1 - count;
        } else {
            Require(beforeMask >= 4);
            const std::size_t count = row.U16(beforeMask - 2);
            Require(beforeMask >= 4 + 2 * count + unit);
            variable.resize(count + 1);
            for (std::size_t k = 0; k <= count; ++k)
                variable[k] = row.U16(beforeMask - 4 - 2 * k);
            fixedEnd = beforeMask - 4 - 2 * count;
        }
        // Each value lies between the fixed part and the offsets, after the
        // one before it.
        for (std::size_t k = 0; k < variable.size(); ++k)
            Require(variable[k] >= unit && variable[k] <= fixedEnd && (k == 0 || variable[k] >= variable[k - 1]));
    }

    values.resize(wanted_.size());
    for (std::size_t i = 0; i < wanted_.size(); ++i)
        values[i] = DecodeColumn(wanted_[i], row.Mid(0, fixedEnd), stored, mask, variable);
}

Value RowDecoder::DecodeColumn(const Column& column, Bytes row, std::size_t columnsStored, Bytes mask,
                               const std::vector<std::size_t>& variable) const
{
    // A column added after the row was written has no bit in its mask.
    const bool present =
        column.number < columnsStored && ((mask.U8(column.number / 8) >> (column.number % 8)) & 1) != 0;
    Value value;
    if (column.type == kYesNo) {
        value.kind = ValueKind::Boolean;
        value.boolean = present;
        return value;
    }
    if (!present)
        return value;
    if (!Decodable(column.type) && column.type != kOle) {
        value.kind = ValueKind::Unusable;
        return value;
    }
    const bool fixed = column.Fixed() && column.type != kMemo;
    if (fixed) {
        const std::size_t unit = jet3_ ? 1 : 2;
        return Decoded(column, row.Mid(unit + column.fixedOffset, FixedSize(column)));
    }
    if (column.variableIndex + 1 >= variable.size())
        return value;
    const std::size_t start = variable[column.variableIndex];
    const std::size_t end = variable[column.variableIndex + 1];
    return Decoded(column, row.Mid(start, end - start));
}

QString RowDecoder::Text(Bytes bytes) const
{
    if (jet3_)
        return decode_(QByteArray(reinterpret_cast<const char*>(bytes.Data()), static_cast<qsizetype>(bytes.Size())));
    return Jet4Text(bytes);
}

Value RowDecoder::Decoded(const Column& column, Bytes bytes) const
{
    Value value;
    // An empty text, or memo, takes no bytes.
    if ((column.type == kText || column.type == kMemo || column.type == kOle) && bytes.Empty()) {
        value.kind = column.type == kOle ? ValueKind::Unusable : ValueKind::Text;
        return value;
    }
    switch (column.type) {
    case kByte:
        value.kind = ValueKind::Integer;
        value.integer = bytes.U8(0);
        break;
    case kInteger:
        value.kind = ValueKind::Integer;
        value.integer = static_cast<std::int16_t>(bytes.U16(0));
        break;
    case kLong:
        value.kind = ValueKind::Integer;
        value.integer = static_cast<std::int32_t>(bytes.U32(0));
        break;
    case kSingle: {
        const std::uint32_t bits = bytes.U32(0);
        float real = 0;
        std::memcpy(&real, &bits, sizeof real);
        value.kind = ValueKind::Real;
        value.real = real;
        break;
    }
    case kDouble: {
        const std::uint64_t bits = bytes.U64(0);
        std::memcpy(&value.real, &bits, sizeof value.real);
        value.kind = ValueKind::Real;
        break;
    }
    case kCurrency:
        value.kind = ValueKind::Decimal;
        value.text = CurrencyText(static_cast<std::int64_t>(bytes.U64(0)));
        break;
    case kDecimal:
        value.kind = ValueKind::Decimal;
        value.text = DecimalText(bytes.Mid(0, 17), column.scale);
        break;
    case kText:
        value.kind = ValueKind::Text;
        value.text = Text(bytes);
        break;
    case kMemo: {
        const std::vector<unsigned char> data = LongValue(bytes);
        value.kind = ValueKind::Text;
        value.text = Text(Bytes(data.data(), data.size()));
        break;
    }
    case kOle:
        // Not a value a list can use, but its data is reached all the same:
        // its length is given.
        value.kind = ValueKind::Unusable;
        value.integer = static_cast<std::int64_t>(LongValue(bytes).size());
        break;
    default:
        value.kind = ValueKind::Unusable;
        break;
    }
    return value;
}

}  // namespace Jet
