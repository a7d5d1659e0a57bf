#pragma once
// The values of an Access word table's row, as the conversion takes them:
// a word, a key, a word type, whether the word may be drawn.

#include "Value.h"

#include <QString>

namespace AccessValues {

// A value as text, for a word kept in a column of numbers.
QString AsText(const Jet::Value& value);

// A whole value, whichever kind of column holds it: a number whose
// fraction is zero ("1.0000" in a Currency column, 1.0 in a Double) is
// whole, and so is a text whose number is whole ("12", "12.0", "3e+09").
// False for NULL, a fraction, or a number beyond 64 bits.
bool Key(const Jet::Value& value, qint64& key);

// A word type: a whole value as for a key, except that a text must be
// digits alone.
bool Type(const Jet::Value& value, qint64& type);

// A yes/no value, given as Yes/No, a number (Access stores true as -1) or
// a word.
bool Available(const Jet::Value& value);

}  // namespace AccessValues
