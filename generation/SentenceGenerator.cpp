#include "SentenceGenerator.h"

#include "BD_Access97_Lib.h"
#include "SentenceCount.h"
#include "WordTable.h"
#include "WriteTransaction.h"

#include <cmath>
#include <limits>

using BD_Access97_Lib::RunQuery;

qint32 SentenceGenerator::Rand(qint32 Low, qint32 High)
{
    const float r = random_.Next();
    const qint64 n = static_cast<qint64>(High) - Low + 1;
    const qint64 result = static_cast<qint64>(std::floor(static_cast<double>(r) * static_cast<double>(n))) + Low;
    // Only a range wider than 32 bits can leave them; no caller asks for one.
    if (result > std::numeric_limits<qint32>::max())
        return std::numeric_limits<qint32>::max();
    if (result < std::numeric_limits<qint32>::min())
        return std::numeric_limits<qint32>::min();
    return static_cast<qint32>(result);
}

void SentenceGenerator::ResetAvailability() { RunQuery(WordTable::MarkAllAvailable()); }

QString SentenceGenerator::PickWord(qint16 wordType)
{
    ADODB::Recordset rs = RunQuery(WordTable::SelectAvailable(wordType));
    const int count = rs.RecordCount();
    const qint32 target = Rand(0, count - 1);

    // The walk ends on the record at the target position, whose word and
    // key are the last read: only that record's fields are read, each field
    // looked up once. The records before it are passed in one move, as
    // many MoveNext would pass them: a batch over a long list walks
    // hundreds of millions of them.
    QString lastWord;
    qint32 lastKey = 0;
    rs.Move(target);
    if (!rs.Eof()) {
        const ADODB::FieldCollection fields = rs.Fields();
        lastWord = fields.Item(QStringLiteral("Mot")).Value().toText();
        lastKey = WordTable::KeyOf(fields.Item(QStringLiteral("ID")).Value());
        rs.MoveNext();
    }

    BD_Access97_Lib::RunKeyed(WordTable::MarkUsedForm(), lastKey, &WordTable::MarkUsed);
    rs.Close();
    return lastWord;
}

QString SentenceGenerator::MakeSentence()
{
    QString sentence;
    AppendSentence(sentence);
    return sentence;
}

bool SentenceGenerator::AppendSentence(QString& text)
{
    const QString noun1 = PickWord(Nom);
    const QString noun2 = PickWord(Nom);
    const QString adjective1 = PickWord(Adjectif);
    const QString adjective2 = PickWord(Adjectif);
    const QString verb = PickWord(Verbe);
    const QChar space(QLatin1Char(' '));
    text.append(noun1)
        .append(space)
        .append(adjective1)
        .append(space)
        .append(verb)
        .append(space)
        .append(noun2)
        .append(space)
        .append(adjective2);
    return !noun1.isEmpty() && !noun2.isEmpty() && !adjective1.isEmpty() && !adjective2.isEmpty() && !verb.isEmpty();
}

QString SentenceGenerator::GenerateSentences(const QString& countText, const BatchProgress& progress)
{
    // The whole batch is one transaction: another copy of the program
    // waits for its end rather than resetting the flags in its middle, and
    // a batch that fails or is given up leaves the flags as they were.
    WriteTransaction transaction;
    ResetAvailability();
    qint16 count = 0;
    try {
        count = ReadSentenceCount(countText);
    } catch (const CountTextError&) {
        // Every word is made available whatever the count.
        transaction.Commit();
        throw;
    }

    QString batch;
    BatchTally tally;
    for (qint16 counter = 1; counter <= count; ++counter) {
        if (counter > 1)
            batch.append(QLatin1String("\r\n"));
        if (AppendSentence(batch))
            ++tally.complete;
        ++tally.made;
        if (progress && !progress(counter, count))
            throw BatchCancelled();
    }
    transaction.Commit();
    lastBatch_ = tally;
    return batch;
}
