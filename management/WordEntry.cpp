#include "WordEntry.h"

#include "BD_Access97_Lib.h"
#include "WordTable.h"

using BD_Access97_Lib::RunQuery;

namespace {

QString TrimSpaces(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == QLatin1Char(' '))
        ++start;
    while (end > start && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}

}  // namespace

QString NormaliseWord(const QString& text)
{
    const QString t = TrimSpaces(text);
    if (t.isEmpty())
        return t;
    // The first character is a whole code point, so that a letter outside
    // the basic plane is not split from its other half.
    const qsizetype first = (t.size() > 1 && t.at(0).isHighSurrogate() && t.at(1).isLowSurrogate()) ? 2 : 1;
    return t.left(first).toUpper() + t.mid(first).toLower();
}

bool WordExists(const QString& word, qint16 wordType)
{
    ADODB::Recordset rs = RunQuery(WordTable::FindWord(wordType), {word});
    const bool exists = !rs.Eof();
    rs.Close();
    return exists;
}

AddResult AddWord(const QString& typedText, qint16 wordType)
{
    AddResult result;
    const QString word = NormaliseWord(typedText);
    if (TrimSpaces(word).isEmpty())
        return result;
    result.word = word;
    if (WordExists(word, wordType)) {
        result.outcome = AddOutcome::AlreadyPresent;
        return result;
    }
    RunQuery(WordTable::InsertWord(wordType), {word});
    result.outcome = AddOutcome::Added;
    return result;
}

QString StatusText(const AddResult& result)
{
    const QString quoted = QLatin1Char('"') + result.word + QLatin1Char('"');
    switch (result.outcome) {
    case AddOutcome::Added:
        return quoted + QStringLiteral(" a été ajouté");
    case AddOutcome::AlreadyPresent:
        return quoted + QStringLiteral(" déjà présent");
    case AddOutcome::Empty:
        break;
    }
    return QString();
}
