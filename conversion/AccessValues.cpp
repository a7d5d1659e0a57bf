#include "AccessValues.h"

#include <QRegularExpression>

#include <cmath>

namespace AccessValues {

namespace {

bool WholeNumber(const QString& text, qint64& value)
{
    bool ok = false;
    value = text.trimmed().toLongLong(&ok);
    return ok;
}

// A real number that is whole and fits a key.
bool WholeReal(double real, qint64& value)
{
    if (!std::isfinite(real) || std::floor(real) != real || std::fabs(real) >= 9e18)
        return false;
    value = static_cast<qint64>(real);
    return true;
}

// Exact digits with a fraction of zeros alone ("-12.0000"), as a Currency
// or Decimal column gives a whole value: its whole part, read exactly.
bool WholeDigits(const QString& text, qint64& value)
{
    static const QRegularExpression kWhole(QStringLiteral("^([+-]?[0-9]+)(?:\\.0*)?$"));
    const QRegularExpressionMatch match = kWhole.match(text.trimmed());
    return match.hasMatch() && WholeNumber(match.captured(1), value);
}

// A key kept as text: digits, exact digits with a zero fraction, or a
// decimal or exponent form whose value is whole ("3e+09").
bool WholeKey(const QString& text, qint64& value)
{
    if (WholeDigits(text, value))
        return true;
    bool ok = false;
    const double decimal = text.trimmed().toDouble(&ok);
    return ok && WholeReal(decimal, value);
}

// A yes/no value given as a number or a word.
bool Truth(const QString& text)
{
    const QString value = text.trimmed();
    if (qint64 number = 0; WholeDigits(value, number))
        return number != 0;
    return value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
        || value.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
}

}  // namespace

QString AsText(const Jet::Value& value)
{
    switch (value.kind) {
    case Jet::ValueKind::Boolean:
        return value.boolean ? QStringLiteral("1") : QStringLiteral("0");
    case Jet::ValueKind::Integer:
        return QString::number(value.integer);
    case Jet::ValueKind::Real:
        return QString::number(value.real, 'g', 15);
    case Jet::ValueKind::Decimal:
    case Jet::ValueKind::Text:
        return value.text;
    case Jet::ValueKind::Null:
    case Jet::ValueKind::Unusable:
        break;
    }
    return QString();
}

bool Key(const Jet::Value& value, qint64& key)
{
    switch (value.kind) {
    case Jet::ValueKind::Boolean:
        key = value.boolean ? 1 : 0;
        return true;
    case Jet::ValueKind::Integer:
        key = value.integer;
        return true;
    case Jet::ValueKind::Real:
        return WholeReal(value.real, key);
    case Jet::ValueKind::Decimal:
        // Exact digits: a value beyond a double's precision keeps its
        // last digits.
        return WholeDigits(value.text, key);
    case Jet::ValueKind::Text:
        return WholeKey(value.text, key);
    case Jet::ValueKind::Null:
    case Jet::ValueKind::Unusable:
        break;
    }
    return false;
}

bool Type(const Jet::Value& value, qint64& type)
{
    if (value.kind == Jet::ValueKind::Text)
        return WholeNumber(value.text, type);
    return Key(value, type);
}

bool Available(const Jet::Value& value)
{
    switch (value.kind) {
    case Jet::ValueKind::Boolean:
        return value.boolean;
    case Jet::ValueKind::Integer:
        return value.integer != 0;
    case Jet::ValueKind::Real:
        return value.real != 0;
    case Jet::ValueKind::Decimal: {
        // Exact digits: any digit but 0 makes it other than zero.
        static const QRegularExpression kNonZero(QStringLiteral("[1-9]"));
        return value.text.contains(kNonZero);
    }
    case Jet::ValueKind::Text:
        return Truth(value.text);
    case Jet::ValueKind::Null:
    case Jet::ValueKind::Unusable:
        break;
    }
    return false;
}

}  // namespace AccessValues
