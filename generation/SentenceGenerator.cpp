#include "SentenceGenerator.h"

#include "BD_Access97_Lib.h"
#include "ResultFields.h"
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

namespace {

// UTF-8 made of the words' own (Field::AppendUtf8), read back whole: a
// byte order mark at its start is a character of the first word, which
// the decoding of a text alone would drop.
QString Decoded(const std::string& utf8)
{
    static const char mark[] = "\xEF\xBB\xBF";
    if (utf8.compare(0, 3, mark) != 0)
        return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    return QChar(0xFEFF) + QString::fromUtf8(utf8.data() + 3, static_cast<qsizetype>(utf8.size() - 3));
}

// The fields the draw reads.
const QString kWord = QStringLiteral("Mot");
const QString kKey = QStringLiteral("ID");

}  // namespace

void SentenceGenerator::DrawWord(qint16 wordType, std::string& word)
{
    const QString& selection = wordType >= Nom && wordType <= Verbe
        ? WordTable::SelectAvailableOf(static_cast<WordType>(wordType))
        : WordTable::SelectAvailable(wordType);
    word.clear();
    qint32 lastKey = 0;

    // Within the batch's transaction the selection is answered from the
    // rows it gave at its first run, less the words drawn since: the word
    // at the target position is read where those rows are kept.
    const ADODB::KeptView kept = BD_Access97_Lib::RunKept(selection);
    if (kept.IsSet()) {
        const int count = kept.Count();
        const qint32 target = Rand(0, count - 1);
        if (target < count) {
            const ADODB::ResultRows& rows = kept.Rows();
            const size_t first = kept.RowAt(target) * static_cast<size_t>(rows.columns);
            ADODB::AppendCellUtf8(
                rows, rows.cells[first + static_cast<size_t>(ADODB::FieldIndex(rows.names, rows.columns, kWord))],
                word);
            // The rows are kept by their key column, ID.
            lastKey = WordTable::KeyOf(ADODB::ValueOf(rows, rows.cells[first + static_cast<size_t>(kept.KeyColumn())]));
        }
        BD_Access97_Lib::RunKeyed(WordTable::MarkUsedForm(), lastKey, &WordTable::MarkUsed);
        return;
    }

    ADODB::Recordset rs = RunQuery(selection);
    const int count = rs.RecordCount();
    const qint32 target = Rand(0, count - 1);

    // The walk ends on the record at the target position, whose word and
    // key are the last read: only that record's fields are read, each field
    // looked up once. The records
    // before it are passed in one move, as many MoveNext would pass them: a
    // batch over a long list walks hundreds of millions of them.
    rs.Move(target);
    if (!rs.Eof()) {
        const ADODB::FieldCollection fields = rs.Fields();
        fields.Item(kWord).AppendUtf8(word);
        lastKey = WordTable::KeyOf(fields.Item(kKey).Value());
        rs.MoveNext();
    }

    BD_Access97_Lib::RunKeyed(WordTable::MarkUsedForm(), lastKey, &WordTable::MarkUsed);
    rs.Close();
}

QString SentenceGenerator::PickWord(qint16 wordType)
{
    std::string word;
    DrawWord(wordType, word);
    return Decoded(word);
}

QString SentenceGenerator::MakeSentence()
{
    std::string sentence;
    AppendSentence(sentence);
    return Decoded(sentence);
}

bool SentenceGenerator::AppendSentence(std::string& text)
{
    std::string& noun1 = words_[0];
    std::string& noun2 = words_[1];
    std::string& adjective1 = words_[2];
    std::string& adjective2 = words_[3];
    std::string& verb = words_[4];
    DrawWord(Nom, noun1);
    DrawWord(Nom, noun2);
    DrawWord(Adjectif, adjective1);
    DrawWord(Adjectif, adjective2);
    DrawWord(Verbe, verb);
    text.append(noun1);
    text.push_back(' ');
    text.append(adjective1);
    text.push_back(' ');
    text.append(verb);
    text.push_back(' ');
    text.append(noun2);
    text.push_back(' ');
    text.append(adjective2);
    return !noun1.empty() && !noun2.empty() && !adjective1.empty() && !adjective2.empty() && !verb.empty();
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

    std::string batch;
    BatchTally tally;
    for (qint16 counter = 1; counter <= count; ++counter) {
        if (counter > 1)
            batch.append("\r\n");
        if (AppendSentence(batch))
            ++tally.complete;
        ++tally.made;
        if (progress && !progress(counter, count))
            throw BatchCancelled();
    }
    transaction.Commit();
    lastBatch_ = tally;
    return Decoded(batch);
}
