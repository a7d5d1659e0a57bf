#pragma once
// One value of a row, as the column's kind gives it.

#include <QString>

#include <cstdint>

namespace Jet {

enum class ValueKind {
    Null,
    Boolean,   // Yes/No
    Integer,   // Byte, Integer, Long
    Real,      // Single, Double
    Decimal,   // Currency and Decimal, exactly, as digits in `text` ("-12.5000")
    Text,      // Text and Memo
    Unusable,  // a kind this reader does not decode (dates, OLE, GUID…); for OLE, `integer` is its length
};

struct Value {
    ValueKind kind = ValueKind::Null;
    bool boolean = false;
    std::int64_t integer = 0;
    double real = 0;
    QString text;
};

}  // namespace Jet
