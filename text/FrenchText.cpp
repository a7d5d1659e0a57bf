#include "FrenchText.h"

#include <QTextBoundaryFinder>

namespace FrenchText {

QString Number(qint64 value)
{
    const bool negative = value < 0;
    // Digits of the magnitude, with -9223372036854775808 kept whole.
    QString digits = QString::number(value);
    if (negative) {
        digits.remove(0, 1);
    }
    QString grouped;
    grouped.reserve(digits.size() + digits.size() / 3 + 1);
    const qsizetype lead = digits.size() % 3;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (i - lead) % 3 == 0) {
            grouped.append(QChar(NoBreakSpace));
        }
        grouped.append(digits.at(i));
    }
    return negative ? QStringLiteral("-") + grouped : grouped;
}

QString Count(qint64 value, const QString& singular, const QString& plural)
{
    const bool one = value >= -1 && value <= 1;
    return Number(value) + QChar(NoBreakSpace) + (one ? singular : plural);
}

namespace {

bool IsSpace(QChar c) { return c == u' ' || c == QChar(NoBreakSpace) || c == QChar(NarrowNoBreakSpace); }

// Whether the mark at `at` ends a clause: followed by the end, a space, a
// line break or a closing mark, so "12:30" and "C:\dossier" stay as they are.
bool EndsClause(const QString& text, qsizetype at)
{
    if (at + 1 >= text.size()) {
        return true;
    }
    const QChar next = text.at(at + 1);
    return next.isSpace() || next == QChar(NoBreakSpace) || next == QChar(NarrowNoBreakSpace) || next == u'»'
        || next == u')' || next == u'!' || next == u'?';
}

}  // namespace

QString Punctuated(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool high = c == u';' || c == u'?' || c == u'!';
        // After a word joiner, the mark is a character of a name kept whole.
        const bool inName = !out.isEmpty() && out.back() == QChar(WordJoiner);
        if (inName) {
            out.append(c);
        } else if ((c == u':' || high) && EndsClause(text, i) && !out.isEmpty()) {
            const QChar space = high ? QChar(NarrowNoBreakSpace) : QChar(NoBreakSpace);
            if (IsSpace(out.back())) {
                out.back() = space;
            } else if (high && out.back() != u'!' && out.back() != u'?') {
                // "Vraiment?" takes its space too; "?!" stays together.
                out.append(space);
            }
            out.append(c);
        } else if (c == u'»') {
            if (!out.isEmpty() && IsSpace(out.back())) {
                out.back() = QChar(NoBreakSpace);
            } else if (!out.isEmpty()) {
                out.append(QChar(NoBreakSpace));
            }
            out.append(c);
        } else if (IsSpace(c) && !out.isEmpty() && out.back() == u'«') {
            out.append(QChar(NoBreakSpace));
        } else {
            if (!out.isEmpty() && out.back() == u'«' && !IsSpace(c) && c != QChar(WordJoiner)) {
                out.append(QChar(NoBreakSpace));
            }
            out.append(c);
        }
    }
    return out;
}

namespace {

// A space of a name, as WholeName writes it: the toolkit breaks a line at
// any ordinary space, whatever its neighbours.
const QString kNameSpace = QString(QChar(WordJoiner)) + QChar(NoBreakSpace) + QChar(WordJoiner);

}  // namespace

QString WholeName(const QString& path)
{
    QString out;
    out.reserve(path.size() * 2);
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, path);
    qsizetype start = 0;
    while (start < path.size()) {
        qsizetype end = characters.toNextBoundary();
        if (end <= start)
            end = path.size();
        const QStringView character = QStringView(path).mid(start, end - start);
        if (character == u" ") {
            if (!out.isEmpty() && out.back() == QChar(WordJoiner))
                out.chop(1);
            out += kNameSpace;
        } else {
            // A line breaks after a separator, but not after the first
            // character of an absolute path: it would be left alone there.
            const bool separator = out.back() == u'/' || out.back() == u'\\';
            if (start > 0 && (!separator || start == 1) && out.back() != QChar(WordJoiner))
                out.append(QChar(WordJoiner));
            out.append(character);
        }
        start = end;
    }
    return out;
}

QString WithoutJoiners(QString text) { return text.replace(kNameSpace, QStringLiteral(" ")).remove(QChar(WordJoiner)); }

}  // namespace FrenchText
