/*
 * Turns a text list into typed words, refusing the whole list at the first bad line. The bytes are
 * split into UTF-8 lines, then each line is parsed, normalised and compared with the keys already
 * seen. An empty result means success. After a refusal `list` may still hold the words of earlier
 * lines, so the result has to be checked first.
 */
#include "ListFile.h"

#include "FrenchText.h"
#include "TextFiles.h"
#include "WordEntry.h"

#include <QIODevice>
#include <QSet>

QString ListName(const QString& source)
{
    return source == QLatin1String("-") ? QStringLiteral("l'entrée standard") : source;
}

QString ReadListFile(const QString& source, QTextStream& in, ListFile& list)
{
    using FrenchText::Punctuated;
    list = ListFile();
    // Read as bytes, so that a text that is not UTF-8 is refused rather
    // than stored with replacement characters.
    QByteArray bytes;
    if (source == QLatin1String("-")) {
        // The device is read past the stream's own buffer, so nothing may have been read through
        // `in` before. A stream on a string has no device.
        if (in.device())
            bytes = in.device()->readAll();
        else if (in.string())
            bytes = in.string()->toUtf8();
    } else if (QString error; !ReadTextBytes(source, bytes, &error)) {
        return error + QLatin1Char('.');
    }
    const QString named = ListName(source);
    QStringList lines;
    if (int bad = 0; !Utf8Lines(bytes, lines, &bad))
        return Punctuated(QStringLiteral("%1, ligne %2 : ce n'est pas du texte en UTF-8.")).arg(named).arg(bad);
    QSet<QString> seen;
    int lineNumber = 0;
    for (const QString& line : std::as_const(lines)) {
        ++lineNumber;
        ListedWord word;
        const ListLine kind = ParseListLine(line, word);
        if (kind == ListLine::Blank)
            continue;
        if (kind == ListLine::Word) {
            bool changed = false;
            // Done before the empty check below, so that a word with nothing left after cleaning
            // is refused.
            word.word = NormaliseWord(WordText(word.word, &changed));
            list.cleaned += changed ? 1 : 0;
        }
        if (kind == ListLine::ExtraField)
            return Punctuated(QStringLiteral("%1, ligne %2 : une tabulation de trop ; une ligne tient un type, une "
                                             "tabulation, puis un mot, qui ne contient pas de tabulation."))
                .arg(named)
                .arg(lineNumber);
        if (kind == ListLine::Malformed || word.word.isEmpty())
            return Punctuated(QStringLiteral("%1, ligne %2 : attendu un type (1 ou nom, 2 ou adjectif, 3 ou "
                                             "verbe), une tabulation, puis un mot."))
                .arg(named)
                .arg(lineNumber);
        // "chat" and "CHAT" of type 1 both give "1<TAB>Chat" and count as one; the same word of
        // type 2 is kept.
        const QString key = QString::number(word.type) + QLatin1Char('\t') + word.word;
        if (seen.contains(key)) {
            ++list.repeated;
            continue;
        }
        seen.insert(key);
        list.words.push_back(word);
    }
    if (list.words.empty())
        return Punctuated(QStringLiteral("%1 : aucun mot.")).arg(named);
    return QString();
}
