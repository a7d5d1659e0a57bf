#pragma once
// Places where a long line of a message box may wrap. The toolkit wraps
// lines only between words, so a long path or word without spaces would
// be cut off at the box's edge.

#include <QString>

// The zero-width space that marks a place to wrap; it is not shown.
inline constexpr char16_t kWrapChance = u'\u200B';

// The text with a wrap chance after each separator of a path ('/', '\\',
// '_', '.', '-') in any run of more than `longestRun` characters without a
// space, and after every `longestRun` characters where the run has none.
// Characters are never split: surrogate pairs and accents stay with their
// letter. Inside a name kept whole (its characters joined by word joiners,
// U+2060) a chance goes only where it runs on three times `longestRun`
// characters without one.
QString WithWrapChances(const QString& text, int longestRun = 30);

// The text as it was given: the wrap chances taken out again.
QString WithoutWrapChances(QString text);
