#pragma once
// French typography for the texts the program and its tool write of their
// own: thousands grouped, the no-break spaces French puts before « : ; ? ! »
// and inside « », and a count agreeing with its noun. Texts whose wording
// is fixed by the program's design are never passed through it.

#include <QString>

namespace FrenchText {

// The no-break space (before « : » and inside « ») and the narrow one
// (before « ; ? ! »).
inline constexpr char16_t NoBreakSpace = u'\u00A0';
inline constexpr char16_t NarrowNoBreakSpace = u'\u202F';
// The word joiner: not shown, and no line breaks on either side of it.
inline constexpr char16_t WordJoiner = u'\u2060';

// 1234567 as "1 234 567" with no-break spaces; numbers below 10 000 of four
// digits are grouped too ("1 202"), as everywhere in the program's texts.
QString Number(qint64 value);

// "0 mot", "1 mot", "2 mots", "1 202 mots": French keeps the singular for 0
// and 1.
QString Count(qint64 value, const QString& singular, const QString& plural);

// The text with each ordinary space before « : ; ? ! » and inside « » made
// the no-break space French wants there, and such a space added where none
// stood before « ; ? ! » or inside « ». A colon or other mark inside a word
// or a number ("12:30", "C:\", "http://") is left alone, and so is the
// punctuation of a name kept whole (WholeName): it is the name's own.
QString Punctuated(const QString& text);

// A file name or path that a line breaks only after one of its '/' (or, in
// a path of the system's own form, '\\') other than the leading one of an
// absolute path, never at a space, a dot or a hyphen inside it: a word
// joiner goes between each two of its other characters (a letter with its
// accents, or a pair of surrogates, is one character), and each space
// becomes a no-break space between two joiners. It looks the same.
QString WholeName(const QString& path);

// The text with the names of WholeName as they were (for a terminal, or
// the clipboard).
QString WithoutJoiners(QString text);

}  // namespace FrenchText
