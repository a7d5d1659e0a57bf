// The normalisation of a typed word, on any text. Spaces never begin or end
// the result; only a text of nothing but spaces gives the empty word; and
// the normalised word is normalised already, except where the capital of
// its first letter is written with more than one letter ("ß" gives "SS"),
// where one more pass settles it.

#include "FuzzText.h"
#include "WordEntry.h"

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Fault(const char* what, const QString& text)
{
    std::fprintf(stderr, "%s: \"%s\"\n", what, text.toUtf8().constData());
    std::abort();
}

bool OnlySpaces(const QString& text)
{
    for (QChar c : text) {
        if (c != QLatin1Char(' '))
            return false;
    }
    return true;
}

// The number of code points in a text, a lone surrogate counting as one.
qsizetype CodePoints(const QString& text)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++n;
    }
    return n;
}

// The first code point of the text without its leading spaces.
QString FirstLetter(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    if (i == text.size())
        return QString();
    const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
    return text.mid(i, pair ? 2 : 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString typed = fuzz::Read(data, size).text;
    const QString word = NormaliseWord(typed);

    if (word.startsWith(QLatin1Char(' ')) || word.endsWith(QLatin1Char(' ')))
        Fault("space at an end", typed);
    if (word.isEmpty() != OnlySpaces(typed))
        Fault(word.isEmpty() ? "word lost" : "spaces taken for a word", typed);

    const QString again = NormaliseWord(word);
    if (CodePoints(FirstLetter(typed).toUpper()) == 1) {
        if (again != word)
            Fault("normalised word changed by a second pass", typed);
    } else if (NormaliseWord(again) != again) {
        Fault("normalisation does not settle", typed);
    }
    return 0;
}
