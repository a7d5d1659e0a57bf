#include "WordEntry.h"

#include "BD_Access97_Lib.h"
#include "FrenchText.h"
#include "WordTable.h"
#include "WriteTransaction.h"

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

// Half of a character cut off (a paste cut in the middle of an emoji) is
// no character: it becomes the replacement character, as it would be shown.
QString WholeCharacters(const QString& text)
{
    QString whole = text;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        const QChar c = whole.at(i);
        if (c.isHighSurrogate() && i + 1 < whole.size() && whole.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            whole[i] = QChar(QChar::ReplacementCharacter);
    }
    return whole;
}

}  // namespace

QString NormaliseWord(const QString& text)
{
    const QString t = WholeCharacters(TrimSpaces(text));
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
    // What the word box holds, whoever gave the text.
    const QString word = NormaliseWord(WordText(typedText));
    if (TrimSpaces(word).isEmpty())
        return result;
    result.word = word;
    // The check and the insertion are one transaction, in the file before
    // the addition is reported.
    WriteTransaction transaction;
    if (WordExists(word, wordType)) {
        result.outcome = AddOutcome::AlreadyPresent;
        return result;
    }
    // Nothing is inserted when another copy of the program stored the same
    // word since the check, or when no key is free.
    const ADODB::Recordset inserted = RunQuery(WordTable::InsertWord(wordType), {word});
    if (inserted.RecordsAffected() == 1)
        result.outcome = AddOutcome::Added;
    else
        result.outcome = WordExists(word, wordType) ? AddOutcome::AlreadyPresent : AddOutcome::NoFreeKey;
    transaction.Commit();
    return result;
}

QString NoFreeKeyText()
{
    return FrenchText::Punctuated(QStringLiteral("Le mot n'a pas été ajouté : la liste n'a plus de numéro libre "
                                                 "pour lui (chaque mot a le sien, de 1 à %1). Retirez des mots "
                                                 "pour en ajouter d'autres."))
        .arg(FrenchText::Number(WordTable::kHighestKey));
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
    case AddOutcome::NoFreeKey:
        break;
    }
    return QString();
}
