#include "WordCharacters.h"

#include "FrenchText.h"

#include <algorithm>

namespace {

bool IsLineBreak(QChar c)
{
    switch (c.unicode()) {
    case 0x0A:    // line feed
    case 0x0B:    // vertical tab
    case 0x0C:    // form feed
    case 0x0D:    // carriage return
    case 0x85:    // next line
    case 0x2028:  // line separator
    case 0x2029:  // paragraph separator
        return true;
    default:
        return false;
    }
}

// No word holds these: NUL and the other C0 controls but the tab (and the
// line feed, a line break that becomes a space first), and DEL.
bool IsDropped(QChar c)
{
    const char16_t code = c.unicode();
    return (code < 0x20 && code != u'\t' && code != u'\n') || code == 0x7F;
}

}  // namespace

QString SingleLineText(const QString& text)
{
    QString line;
    line.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!IsLineBreak(c)) {
            line.append(c);
            continue;
        }
        line.append(QLatin1Char(' '));
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;  // CR LF is one line break
    }
    return line;
}

QString WordText(const QString& text, bool* changed)
{
    // Most words hold nothing to change: they are given back as they are,
    // not copied.
    if (std::none_of(text.cbegin(), text.cend(), [](QChar c) { return IsLineBreak(c) || IsDropped(c); })) {
        if (changed)
            *changed = false;
        return text;
    }
    QString word = SingleLineText(text);
    word.removeIf(IsDropped);
    if (changed)
        *changed = word != text;
    return word;
}

QString CleanedWordsText(qint64 count)
{
    return FrenchText::Punctuated(
        FrenchText::Count(count, QStringLiteral("mot contenait"), QStringLiteral("mots contenaient"))
        + QStringLiteral(" des caractères de contrôle ou des sauts de ligne : ils ont été retirés, ou changés en "
                         "espaces."));
}
