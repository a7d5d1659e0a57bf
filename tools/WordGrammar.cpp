#include "WordGrammar.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>

bool ReadWordGrammar(const QString& path, WordGrammar& grammar, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (error)
            *error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    int lineNumber = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++lineNumber;
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList columns = line.split(QLatin1Char('\t'));
        const QString type = columns.value(0);
        const QString gender = columns.value(2);
        const bool genderKnown = gender == QLatin1String("m") || gender == QLatin1String("f") || gender == QLatin1String("mf");
        const bool noun = type == QLatin1String("1") && columns.size() == 3;
        const bool adjective = type == QLatin1String("2")
            && ((gender == QLatin1String("mf") && columns.size() == 3) || (gender != QLatin1String("mf") && columns.size() == 4));
        if (!genderKnown || (!noun && !adjective) || columns.value(1).isEmpty()) {
            if (error)
                *error = QStringLiteral("%1:%2: expected <1|2><TAB><word><TAB><m|f|mf>[<TAB><other form>]")
                             .arg(path)
                             .arg(lineNumber);
            return false;
        }
        if (noun) {
            grammar.nounGender.insert(columns[1], gender);
        } else {
            grammar.adjectiveGender.insert(columns[1], gender);
            if (columns.size() == 4)
                grammar.otherForm.insert(columns[1], columns[3]);
        }
    }
    return true;
}

bool Agrees(const WordGrammar& grammar, const QString& noun, const QString& adjective)
{
    const QString nounGender = grammar.nounGender.value(noun);
    const QString adjectiveGender = grammar.adjectiveGender.value(adjective);
    if (nounGender.isEmpty() || adjectiveGender.isEmpty())
        return false;
    return adjectiveGender == QLatin1String("mf") || nounGender == QLatin1String("mf") || adjectiveGender == nounGender;
}

bool SentenceAgrees(const WordGrammar& grammar, const QString& sentence)
{
    const QStringList words = sentence.split(QLatin1Char(' '));
    return words.size() == 5 && Agrees(grammar, words[0], words[1]) && Agrees(grammar, words[3], words[4]);
}
