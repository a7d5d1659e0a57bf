#include "LineBreaks.h"

#include <QTextBoundaryFinder>

namespace {

bool IsSeparator(QChar c) { return c == u'/' || c == u'\\' || c == u'_' || c == u'.' || c == u'-'; }

// A word joiner keeps its neighbours on one line: a name kept whole.
constexpr char16_t kJoiner = u'\u2060';

// How many times `longestRun` a name kept whole may run without a place to
// wrap: past that it would not fit in a box on a small screen.
constexpr int kNameRuns = 3;

}  // namespace

QString WithWrapChances(const QString& text, int longestRun)
{
    QString result;
    result.reserve(text.size() + text.size() / 8);
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    qsizetype runStart = 0;  // of the present run without spaces, in `text`
    int sinceChance = 0;     // characters since the last place to wrap
    while (start < text.size()) {
        qsizetype end = characters.toNextBoundary();
        if (end <= start)
            end = text.size();
        const QStringView character = QStringView(text).mid(start, end - start);
        result += character;
        if (character.front().isSpace() || character.front() == QChar(kWrapChance)) {
            runStart = end;
            sinceChance = 0;
        } else {
            if (character.front() != QChar(kJoiner))
                ++sinceChance;
            // Only a run too long for one line gets chances of its own.
            qsizetype runEnd = end;
            while (runEnd < text.size() && !text.at(runEnd).isSpace() && runEnd - runStart <= longestRun)
                ++runEnd;
            const bool longRun = runEnd - runStart > longestRun;
            const bool inName =
                end < text.size() && (text.at(end) == QChar(kJoiner) || character.back() == QChar(kJoiner));
            if (longRun && end < text.size() && !text.at(end).isSpace()
                && (inName ? sinceChance >= kNameRuns * longestRun
                           : IsSeparator(character.front()) || sinceChance >= longestRun)) {
                result += QChar(kWrapChance);
                sinceChance = 0;
            }
        }
        start = end;
    }
    return result;
}

QString WithoutWrapChances(QString text) { return text.remove(QChar(kWrapChance)); }
