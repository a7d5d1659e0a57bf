// The word draw and the sentence batch on small word files.

#include "BD_Access97_Lib.h"
#include "BatchProgress.h"
#include "BatchSummary.h"
#include "EngineErrors.h"
#include "SentenceCount.h"
#include "SentenceGenerator.h"
#include "StatementLog.h"
#include "TempDatabase.h"
#include "WordTable.h"
#include "WriteTransaction.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <cmath>

// Checks how random numbers become drawn words, how words become sentences, and how a batch reads
// its count, reports progress and is undone. The database tests fill a small word file with chosen
// numbers of nouns, adjectives and verbs, open it, then compare the text returned with the
// statements logged or the flags left in tblMots. A draw sets a word's Disponible flag to 0 and
// the reset at the start of a batch sets the flags back to 1, so the order of reset and draws
// decides every expected text. The tests share one generator, reseeded before each test function
// and data row, and the connection is released after each, so that no run depends on the one
// before it.
class GenerationTest : public QObject {
    Q_OBJECT

    SentenceGenerator generator_;

private slots:
    // The count tests rely on this locale: "2,9" has to read as a decimal number, and it is the
    // default locale that decides so.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
    // Qt Test calls this before each data row as well, so the statistical checks see the same
    // draws on every run and cannot fail by chance now and then.
    void init() { generator_.Random().Seed(20261222); }
    void cleanup() { BD_Access97_Lib::ReleaseConnection(); }

    void randFixedCases_data()
    {
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("expected");
        QTest::newRow("0..0") << 0 << 0 << 0;
        QTest::newRow("5..5") << 5 << 5 << 5;
        // A range whose high bound is one below its low has a width of -1 - 0 + 1 = 0, so the
        // random part adds nothing and the low bound comes back.
        QTest::newRow("0..-1") << 0 << -1 << 0;
        QTest::newRow("-7..-7") << -7 << -7 << -7;
    }

    void randFixedCases()
    {
        QFETCH(int, low);
        QFETCH(int, high);
        QFETCH(int, expected);
        // One draw could hit the expected value by luck; a thousand show that the random part has
        // no influence here.
        for (int i = 0; i < 1000; ++i)
            QCOMPARE(generator_.Rand(low, high), expected);
    }

    void randRange()
    {
        // Indexed by the face itself, so slots 0 and 7 stay unused. The range check in the loop
        // returns from the test before a value outside 1..6 could index the array.
        int seen[8] = {};
        for (int i = 0; i < 60000; ++i) {
            const int value = generator_.Rand(1, 6);
            QVERIFY2(value >= 1 && value <= 6, qPrintable(QString::number(value)));
            ++seen[value];
        }
        // Each face is expected 10000 times with a standard deviation of about 91, so the margin
        // of 1000 is some eleven deviations wide.
        for (int face = 1; face <= 6; ++face)
            QVERIFY(seen[face] > 9000 && seen[face] < 11000);
    }

    // The engine's raw bits to [0, 1): all of them set stays below 1, which
    // Rand needs to never reach High + 1.
    void rawBitsMapToUnitInterval_data()
    {
        QTest::addColumn<quint32>("raw");
        QTest::addColumn<float>("expected");
        QTest::newRow("none set") << 0u << 0.0f;
        // The upper 24 bits are the ones used: 0xFFFFFFFF without its low 8 bits is 16777215, and
        // divided by 16777216 it stays one step below 1. A float has 24 significant bits, so
        // dividing all 32 bits would round up to 1.
        QTest::newRow("all set") << 0xFFFFFFFFu << 16777215.0f / 16777216.0f;
        QTest::newRow("top bit only") << 0x80000000u << 0.5f;
        QTest::newRow("lowest of the 24 bits") << 0x00000100u << 1.0f / 16777216.0f;
        QTest::newRow("only the 8 unused bits") << 0x000000FFu << 0.0f;
    }

    void rawBitsMapToUnitInterval()
    {
        QFETCH(quint32, raw);
        QFETCH(float, expected);
        const float value = RandomSource::FromRawBits(raw);
        QCOMPARE(value, expected);
        // QCOMPARE on floats is approximate and would accept 1.0 for 16777215/16777216, so the
        // strict upper bound needs this check of its own.
        QVERIFY(value >= 0.0f && value < 1.0f);
    }

    // Rand never reaches High + 1, even over a range as wide as a 32-bit
    // integer allows.
    void randNeverReachesHighPlusOne()
    {
        // A separate source, so these draws do not advance the sequence of the shared generator.
        RandomSource source;
        float largest = 0;
        for (int i = 0; i < 200000; ++i)
            largest = std::max(largest, source.Next());
        QVERIFY(largest < 1.0f);
        for (int i = 0; i < 10000; ++i) {
            // Both bounds fit in 32 bits but the width, 4000000001, does not fit in a signed one.
            // A width computed in qint32 would wrap and could give values outside the bounds.
            const qint32 value = generator_.Rand(-2000000000, 2000000000);
            QVERIFY(value >= -2000000000 && value <= 2000000000);
        }
    }

    // With no adjective to choose, the draw returns an empty string and still sends its update,
    // with ID 0. Each draw therefore costs two statements whether or not it finds a word, which
    // the statement counts in the other tests build on.
    void drawFromEmptyType()
    {
        TempDatabase db(NumberedWords(2, 0, 1));
        db.Open();
        StatementLog log;
        QCOMPARE(generator_.PickWord(Adjectif), QString());
        QCOMPARE(log.statements,
                 (QStringList{WordTable::SelectAvailable(Adjectif),
                              QStringLiteral("Update tblMots SET Disponible = 0 Where ID = 0")}));
    }

    // A word drawn stays out of reach until the next reset: the second draw finds nothing, and the
    // third, after the reset, finds the same single verb again.
    void oneWordThenEmpty()
    {
        TempDatabase db(NumberedWords(0, 0, 1));
        db.Open();
        generator_.ResetAvailability();
        QCOMPARE(generator_.PickWord(Verbe), QStringLiteral("Verbe1"));
        QCOMPARE(db.Rows().front().disponible, 0);
        QCOMPARE(generator_.PickWord(Verbe), QString());
        generator_.ResetAvailability();
        QCOMPARE(generator_.PickWord(Verbe), QStringLiteral("Verbe1"));
    }

    // One sentence: the reset, then a selection and an update for each draw,
    // in the order noun, noun, adjective, adjective, verb.
    void drawOrder()
    {
        TempDatabase db(NumberedWords(3, 3, 3));
        db.Open();
        StatementLog log;
        generator_.GenerateSentences(QStringLiteral("1"));
        // One reset plus two statements for each of the five draws. Checked first, because the
        // loop below indexes the log up to 10.
        QCOMPARE(log.Count(), 11);
        QCOMPARE(log.statements[0], WordTable::MarkAllAvailable());
        const qint16 order[] = {Nom, Nom, Adjectif, Adjectif, Verbe};
        for (int draw = 0; draw < 5; ++draw) {
            QCOMPARE(log.statements[1 + 2 * draw], WordTable::SelectAvailable(order[draw]));
            // Just the start is compared, since the ID that follows depends on the random draw.
            QVERIFY(log.statements[2 + 2 * draw].startsWith(
                QStringLiteral("Update tblMots SET Disponible = 0 Where ID = ")));
        }
    }

    // The words as they are stored, whatever their bytes: each reads as its
    // own field would, alone, in the word, the sentence and the batch.
    void storedBytesReadAsTheirField_data()
    {
        QTest::addColumn<QByteArray>("hex");
        QTest::newRow("plain") << QByteArray("6D6F74");
        QTest::newRow("accents") << QByteArray("C3A974C3A9");
        QTest::newRow("nul inside") << QByteArray("610062");
        QTest::newRow("noncharacter") << QByteArray("EFBFBE");
        QTest::newRow("four bytes") << QByteArray("F09F8CB3");
        QTest::newRow("byte order mark") << QByteArray("EFBBBF6D6F74");
        QTest::newRow("two byte order marks") << QByteArray("EFBBBFEFBBBF6D6F74");
        QTest::newRow("byte order mark only") << QByteArray("EFBBBF");
        QTest::newRow("cut short") << QByteArray("6162C3");
        QTest::newRow("cut short of three") << QByteArray("6162E282");
        QTest::newRow("no lead byte") << QByteArray("61FF62");
        QTest::newRow("continuation alone") << QByteArray("61A962");
        QTest::newRow("overlong") << QByteArray("C0AF");
        QTest::newRow("overlong of three") << QByteArray("E080AF");
        QTest::newRow("surrogate") << QByteArray("EDA080");
        QTest::newRow("above the last character") << QByteArray("F4908080");
    }

    void storedBytesReadAsTheirField()
    {
        QFETCH(QByteArray, hex);
        // Each word is told apart by its type's digit, after a mark that
        // opens it, else before the bytes, so that a cut sequence ends it.
        const QByteArray bytes = QByteArray::fromHex(hex);
        // A byte order mark is dropped by the decoder just at the very start of its input. A digit
        // put before it would move it inside the word and the row would no longer test that case.
        const bool markFirst = bytes.startsWith("\xEF\xBB\xBF");
        TempDatabase db(NumberedWords(1, 1, 1));
        // The cast from a blob literal stores these exact bytes as text; passed as a QString, the
        // invalid sequences would be replaced before they reached the table.
        const QString stored = QStringLiteral("CAST(X'%1' AS TEXT)").arg(QString::fromLatin1(hex));
        db.Exec(QStringLiteral("UPDATE tblMots SET Mot = ")
                + (markFirst ? stored + QStringLiteral(" || IDType") : QStringLiteral("IDType || ") + stored));
        db.Open();
        // Builds the same bytes as the update above, with '1' for the noun, '2' for the adjective
        // and '3' for the verb. For "cut short" the verb is 33 61 62 C3, ending in an unfinished
        // sequence.
        auto word = [&bytes, markFirst](char type) {
            return QString::fromUtf8(markFirst ? bytes + type : type + bytes);
        };
        // The single noun, adjective and verb fill the first three places. The second noun and
        // second adjective are empty, which leaves the two spaces at the end.
        const QString sentence =
            word('1') + QLatin1Char(' ') + word('2') + QLatin1Char(' ') + word('3') + QStringLiteral("  ");
        // The second sentence finds no word left and consists of its four separating spaces.
        QCOMPARE(generator_.GenerateSentences(QStringLiteral("2")), sentence + QStringLiteral("\r\n    "));
        QCOMPARE(generator_.LastBatch().complete, 0);
        // The batch used up all three words, so without a reset the next sentence would be empty;
        // the same holds before the single draw below.
        generator_.ResetAvailability();
        QCOMPARE(generator_.MakeSentence(), sentence);
        generator_.ResetAvailability();
        QCOMPARE(generator_.PickWord(Verbe), word('3'));
    }

    // A word that is only a byte order mark reads as empty.
    void markOnlyIsAnEmptyWord()
    {
        // Just enough records for one full sentence, so the verb that reads as empty is the sole
        // reason the tally counts it as incomplete.
        TempDatabase db(NumberedWords(2, 2, 1));
        db.Exec(QStringLiteral("UPDATE tblMots SET Mot = CAST(X'EFBBBF' AS TEXT) WHERE IDType = 3"));
        db.Open();
        // Splitting keeps empty parts, so index 2 is the place of the verb even though the text
        // there is empty.
        QCOMPARE(generator_.GenerateSentences(QStringLiteral("1")).split(QLatin1Char(' ')).at(2), QString());
        QCOMPARE(generator_.LastBatch().complete, 0);
    }

    void noRecordTwiceInABatch()
    {
        // A sentence takes two nouns, two adjectives and one verb, so twenty sentences use these
        // hundred words exactly, and a repeated word would show as a duplicate or leave a gap.
        TempDatabase db(NumberedWords(40, 40, 20));
        db.Open();
        const QString batch = generator_.GenerateSentences(QStringLiteral("20"));
        const QStringList lines = batch.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 20);
        QSet<QString> seen;
        for (const QString& line : lines) {
            const QStringList words = line.split(QLatin1Char(' '));
            QCOMPARE(words.size(), 5);
            QVERIFY(words[0].startsWith("Nom") && words[1].startsWith("Adj") && words[2].startsWith("Verbe")
                    && words[3].startsWith("Nom") && words[4].startsWith("Adj"));
            for (const QString& word : words) {
                QVERIFY2(!seen.contains(word), qPrintable(word));
                seen.insert(word);
            }
        }
    }

    // Each of c words comes first with chance 1/c, over many rounds that each
    // start from a reset. With 6000 rounds over 6 words the expected count is
    // 1000 and its standard deviation about 29; 850..1150 is over five of them.
    void drawIsEven()
    {
        TempDatabase db(NumberedWords(6, 0, 0));
        db.Open();
        QMap<QString, int> seen;
        // In one transaction, as a batch runs.
        WriteTransaction transaction;
        for (int round = 0; round < 6000; ++round) {
            generator_.ResetAvailability();
            ++seen[generator_.PickWord(Nom)];
        }
        transaction.Commit();
        // A draw that came back empty would add a seventh key here.
        QCOMPARE(seen.size(), 6);
        for (auto it = seen.cbegin(); it != seen.cend(); ++it)
            QVERIFY2(it.value() > 850 && it.value() < 1150, qPrintable(it.key() + QString::number(it.value())));
    }

    void batchShapes_data()
    {
        QTest::addColumn<int>("nouns");
        QTest::addColumn<int>("adjectives");
        QTest::addColumn<int>("verbs");
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("sentences");
        QTest::newRow("2") << 10 << 10 << 5 << "2" << 2;
        QTest::newRow("1") << 10 << 10 << 5 << "1" << 1;
        QTest::newRow("0") << 10 << 10 << 5 << "0" << 0;
        QTest::newRow("negative") << 10 << 10 << 5 << "-3" << 0;
        // The fraction is dropped, not rounded: 2,9 makes two sentences. The next row shows that a
        // '.' is accepted as well in the French locale.
        QTest::newRow("2,9 in French notation") << 10 << 10 << 5 << "2,9" << 2;
        QTest::newRow("2.9 in plain notation") << 10 << 10 << 5 << "2.9" << 2;
        QTest::newRow("-0,5") << 10 << 10 << 5 << "-0,5" << 0;
        QTest::newRow("spaces around") << 10 << 10 << 5 << "  3 " << 3;
        // Missing words do not shorten a batch: three sentences are still made, each of them four
        // spaces.
        QTest::newRow("empty table") << 0 << 0 << 0 << "3" << 3;
    }

    void batchShapes()
    {
        QFETCH(int, nouns);
        QFETCH(int, adjectives);
        QFETCH(int, verbs);
        QFETCH(QString, count);
        QFETCH(int, sentences);
        TempDatabase db(NumberedWords(nouns, adjectives, verbs));
        db.Open();
        // All flags start at 0, so a flag found at 1 afterwards can come from nothing but the
        // reset.
        db.Exec(QStringLiteral("UPDATE tblMots SET Disponible = 0"));
        StatementLog log;
        const QString batch = generator_.GenerateSentences(count);
        // The reset, then five draws of two statements for each sentence: 21 for two sentences, 1
        // for none.
        QCOMPARE(log.statements.size(), 1 + 10 * sentences);
        QCOMPARE(log.statements.front(), WordTable::MarkAllAvailable());
        // Handled apart because splitting an empty string gives one empty line, not zero.
        if (sentences == 0) {
            QCOMPARE(batch, QString());
            for (const StoredRow& row : db.Rows())
                QCOMPARE(row.disponible, 1);  // the reset ran all the same
            return;
        }
        QVERIFY(!batch.startsWith(QStringLiteral("\r\n")) && !batch.endsWith(QStringLiteral("\r\n")));
        const QStringList lines = batch.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), sentences);
        for (const QString& line : lines) {
            QCOMPARE(line.count(QLatin1Char(' ')), 4);
            if (nouns == 0)
                QCOMPARE(line, QStringLiteral("    "));
        }
    }

    // Told after each sentence; the same statements and the same text as
    // without anyone listening.
    void progressChangesNothing()
    {
        TempDatabase db(NumberedWords(20, 20, 10));
        db.Open();
        StatementLog quiet;
        const QString alone = generator_.GenerateSentences(QStringLiteral("4"));
        const QStringList aloneStatements = quiet.statements;
        quiet.statements.clear();
        // The same seed as in init(), so the second batch repeats the draws of the first. The
        // flags used up in between do not matter, as each batch starts with the reset.
        generator_.Random().Seed(20261222);
        QList<QPair<int, int>> heard;
        const QString followed = generator_.GenerateSentences(QStringLiteral("4"), [&](qint32 done, qint32 total) {
            heard.append({done, total});
            return true;
        });
        QCOMPARE(followed, alone);
        QCOMPARE(quiet.statements, aloneStatements);
        QCOMPARE(heard, (QList<QPair<int, int>>{{1, 4}, {2, 4}, {3, 4}, {4, 4}}));
    }

    // Stopped after the second sentence: no text, and no statement after it.
    void progressStopsTheBatch()
    {
        TempDatabase db(NumberedWords(20, 20, 10));
        db.Open();
        StatementLog log;
        int calls = 0;
        QVERIFY_THROWS_EXCEPTION(BatchCancelled,
                                 generator_.GenerateSentences(QStringLiteral("5"), [&](qint32 done, qint32) {
                                     ++calls;
                                     // True lets the batch go on and false stops it: true after
                                     // the first sentence, false after the second, so the callback
                                     // is not called a third time.
                                     return done < 2;
                                 }));
        QCOMPARE(calls, 2);
        QCOMPARE(log.Count(), 1 + 10 * 2);
    }

    // The two nouns both go to the first sentence, whose nouns are drawn before its other words;
    // the two sentences after it have nothing left.
    void twoNounsOnly()
    {
        TempDatabase db(NumberedWords(2, 0, 0));
        db.Open();
        const QStringList lines = generator_.GenerateSentences(QStringLiteral("3")).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 3);
        const QStringList first = lines[0].split(QLatin1Char(' '));
        // first noun, (adjective), (verb), second noun, (adjective)
        QCOMPARE(first.size(), 5);
        QVERIFY(first[0].startsWith("Nom") && first[3].startsWith("Nom") && first[0] != first[3]);
        // Three spaces lie between the nouns, around the empty adjective and verb, and one follows
        // the second noun, before the empty adjective.
        QCOMPARE(first[0] + QStringLiteral("   ") + first[3] + QStringLiteral(" "), lines[0]);
        QCOMPARE(lines[1], QStringLiteral("    "));
        QCOMPARE(lines[2], QStringLiteral("    "));
    }

    void threeNounsOnly()
    {
        TempDatabase db(NumberedWords(3, 0, 0));
        db.Open();
        const QStringList lines = generator_.GenerateSentences(QStringLiteral("2")).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 2);
        const QString remaining = lines[1].trimmed();
        QVERIFY(remaining.startsWith("Nom"));
        // The last noun goes to the first place of the second sentence, because that place is
        // drawn first; four spaces follow it.
        QCOMPARE(lines[1], remaining + QStringLiteral("    "));
        QVERIFY(!lines[0].contains(remaining));
    }

    // A batch given up part-way, by a failing statement or by any other
    // exception (the user giving up, say), is undone whole: the flags are
    // as they were before it.
    void batchGivenUpPartWay_data()
    {
        QTest::addColumn<bool>("engineError");
        QTest::newRow("a statement fails") << true;
        QTest::newRow("another exception") << false;
    }

    void batchGivenUpPartWay()
    {
        QFETCH(bool, engineError);
        // Derives from nothing, not even std::exception, so the undo has to work for any type
        // thrown and not just for known errors.
        struct GivenUp {};
        TempDatabase db(NumberedWords(10, 10, 10));
        db.Open();
        // A mix of 0 and 1 flags differs both from the state after a reset, all 1, and from the
        // state after further draws, so just a true undo can match it.
        db.Exec(QStringLiteral("UPDATE tblMots SET Disponible = 0 WHERE ID % 3 = 0"));
        const std::vector<StoredRow> before = db.Rows();
        int seen = 0;
        BD_Access97_Lib::SetStatementObserver([&](const QString&) {
            // Statement 1 is the reset and each draw takes two more, so the 30th is the selection
            // of the third sentence's verb: by then the reset and fourteen updates have gone
            // through and there is much to undo.
            if (++seen < 30)
                return;
            if (engineError)
                ADODB::RaiseKind(ADODB::ErrorKind::DiskFull);
            throw GivenUp{};
        });
        bool stopped = false;
        try {
            generator_.GenerateSentences(QStringLiteral("5"));
        } catch (const ADODB::AdoError& error) {
            // Tied to the data row, so an exception of the wrong sort does not count as the
            // expected stop.
            stopped = engineError && error.Kind() == ADODB::ErrorKind::DiskFull;
        } catch (const GivenUp&) {
            stopped = !engineError;
        }
        // Removed before anything else runs: the observer would go on throwing at every further
        // statement, and it refers to local variables of this test.
        BD_Access97_Lib::SetStatementObserver({});
        QVERIFY(stopped);
        QCOMPARE(db.Rows(), before);
        // The connection goes on with the next batch.
        QCOMPARE(generator_.GenerateSentences(QStringLiteral("2")).count(QStringLiteral("\r\n")), 1);
        QCOMPARE(db.IntegrityCheck(), QStringLiteral("ok"));
    }

    // A count that cannot be used is reported on its own, after the reset and
    // before any sentence.
    void badCounts_data()
    {
        QTest::addColumn<QString>("count");
        QTest::newRow("empty") << "";
        QTest::newRow("spaces") << "   ";
        QTest::newRow("letters") << "abc";
        QTest::newRow("number then letters") << "3 phrases";
        QTest::newRow("overflowing exponent") << "1e999";
        // Refused although it fits in 16 bits: the highest count taken is 32766.
        QTest::newRow("32767") << "32767";
        QTest::newRow("32767,5") << "32767,5";
        QTest::newRow("too large") << "40000";
        QTest::newRow("too small") << "-32769";
        QTest::newRow("-32768,5") << "-32768,5";
        QTest::newRow("infinity") << "inf";
        QTest::newRow("not a number") << "nan";
        // Mixes both notations, so neither reading gives a number.
        QTest::newRow("thousands separator") << "1,000.5";
        QTest::newRow("hexadecimal") << "0x10";
        QTest::newRow("arabic-indic digit") << "٣";
        // The explicit length of 2 keeps the NUL in the string; without it the conversion would
        // stop there and leave a plain "2".
        QTest::newRow("NUL inside") << QString::fromUtf8("2\0", 2);
    }

    // Unlike a batch given up part-way, a refused count leaves the reset in place: the flags, set
    // to 0 beforehand, are all 1 afterwards.
    void badCounts()
    {
        QFETCH(QString, count);
        TempDatabase db(NumberedWords(3, 3, 3));
        db.Open();
        db.Exec(QStringLiteral("UPDATE tblMots SET Disponible = 0"));
        StatementLog log;
        QVERIFY_THROWS_EXCEPTION(CountTextError, generator_.GenerateSentences(count));
        QCOMPARE(log.statements, QStringList{WordTable::MarkAllAvailable()});
        for (const StoredRow& row : db.Rows())
            QCOMPARE(row.disponible, 1);
    }

    void countReading_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("expected");
        QTest::newRow("largest") << "32766" << 32766;
        // The fraction does not push a count over the limit: 32766,99 reads as 32766, while 32767
        // is refused.
        QTest::newRow("largest with fraction") << "32766,99" << 32766;
        // Reading takes negative numbers down to this bound; it is the batch that then makes no
        // sentence of them.
        QTest::newRow("smallest") << "-32768" << -32768;
        QTest::newRow("plus sign") << "+3" << 3;
        QTest::newRow("exponent") << "1e3" << 1000;
        QTest::newRow("tab around") << "\t4\t" << 4;
        QTest::newRow("minus zero") << "-0" << 0;
    }

    void countReading()
    {
        QFETCH(QString, count);
        // The cast gives the result the type of the "expected" column, which QTEST compares
        // against.
        QTEST(int(ReadSentenceCount(count)), "expected");
    }

    // The box for a count refused names the counts it takes: each number
    // it names (its bounds, its example) is read, and the numbers just past
    // its lowest and its highest are refused. Its numbers are grouped as
    // French groups them.
    void countBoxNamesWhatIsAccepted()
    {
        const QString text = CountTextError::UserText();
        QVERIFY2(text.startsWith(QStringLiteral("Le nombre de phrases à générer n'est pas valide.\r\n\r\n")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("32\u00A0766")) && text.contains(QStringLiteral("-32\u00A0768")),
                 qPrintable(text));
        QList<int> named;
        // Matches an optional minus, one to three digits, then groups of three after a no-break
        // space, so "-32 768" is found as one number and not as two.
        const QRegularExpression number(QStringLiteral("-?\\d{1,3}(\u00A0\\d{3})*"));
        for (const QRegularExpressionMatch& match : number.globalMatch(text)) {
            named << match.captured().remove(QChar(u'\u00A0')).toInt();
            QCOMPARE(int(ReadSentenceCount(match.captured().remove(QChar(u'\u00A0')))), named.back());
        }
        // The smallest and largest elements are dereferenced below, which needs a list that is not
        // empty.
        QVERIFY(named.size() >= 2);
        const int lowest = *std::min_element(named.begin(), named.end());
        const int highest = *std::max_element(named.begin(), named.end());
        // With the bounds named in the text these are -32769 and 32767, so the message and the
        // reader cannot drift apart unnoticed.
        QVERIFY_THROWS_EXCEPTION(CountTextError, ReadSentenceCount(QString::number(lowest - 1)));
        QVERIFY_THROWS_EXCEPTION(CountTextError, ReadSentenceCount(QString::number(highest + 1)));
    }

    void progressText_data()
    {
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("expected");
        // French uses the singular for zero as well as for one; the plural starts at two.
        QTest::newRow("none yet") << 0 << 40 << QStringLiteral("0\u00A0phrase sur 40");
        QTest::newRow("one") << 1 << 40 << QStringLiteral("1\u00A0phrase sur 40");
        QTest::newRow("two") << 2 << 40 << QStringLiteral("2\u00A0phrases sur 40");
        QTest::newRow("thousands") << 1500 << 32766 << QStringLiteral("1\u00A0500\u00A0phrases sur 32\u00A0766");
    }

    void progressText()
    {
        QFETCH(int, done);
        QFETCH(int, total);
        QTEST(BatchProgressText(done, total), "expected");
    }

    // Where the '.' groups thousands, "1.000" is no count of one.
    void notationWithDotForThousands()
    {
        // The default locale is read at each call, so changing it here is enough to change the
        // notation.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(int(ReadSentenceCount(QStringLiteral("2,5"))), 2);
        QVERIFY_THROWS_EXCEPTION(CountTextError, ReadSentenceCount(QStringLiteral("1.000")));
        // The default locale is shared by the whole process, and the tests that follow expect
        // French again.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        QCOMPARE(int(ReadSentenceCount(QStringLiteral("1.5"))), 1);
    }

    // What a screen reader is told of a batch: the sentences made, and how
    // many are complete when the list ran short.
    void batchSummary_data()
    {
        QTest::addColumn<int>("made");
        QTest::addColumn<int>("complete");
        QTest::addColumn<QString>("summary");
        QTest::newRow("none") << 0 << 0 << "Aucune phrase générée.";
        QTest::newRow("one") << 1 << 1 << "1\u00A0phrase générée.";
        QTest::newRow("thousands") << 12000 << 12000 << "12\u00A0000\u00A0phrases générées.";
        // Three wordings cover a list that ran short: no sentence complete, all but the last
        // complete, and anything between, as in the rows below. When made equals complete, the
        // list is not mentioned.
        QTest::newRow("empty list")
            << 2 << 0 << "2\u00A0phrases générées, aucune complète\u00A0: la liste n'a pas assez de mots.";
        QTest::newRow("the last short") << 3 << 2
                                        << "3\u00A0phrases générées, dont 2\u00A0complètes\u00A0: la liste n'a pas "
                                           "assez de mots pour la dernière.";
        QTest::newRow("one complete") << 300 << 1
                                      << "300\u00A0phrases générées, dont 1\u00A0complète\u00A0: la liste n'a pas "
                                         "assez de mots pour les autres.";
    }

    void batchSummary()
    {
        QFETCH(int, made);
        QFETCH(int, complete);
        QTEST(BatchSummary(BatchTally{made, complete}), "summary");
    }

    // The tally of a batch counts the sentences with all five words.
    void batchTally_data()
    {
        QTest::addColumn<int>("nouns");
        QTest::addColumn<int>("adjectives");
        QTest::addColumn<int>("verbs");
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("complete");
        QTest::newRow("enough") << 10 << 10 << 5 << "5" << 5;
        // Five nouns serve two whole sentences. The third gets the one left over and the fourth
        // none, so neither counts as complete.
        QTest::newRow("nouns for two") << 5 << 10 << 5 << "4" << 2;
        QTest::newRow("no verbs") << 10 << 10 << 0 << "3" << 0;
        QTest::newRow("nothing asked") << 10 << 10 << 5 << "0" << 0;
    }

    void batchTally()
    {
        QFETCH(int, nouns);
        QFETCH(int, adjectives);
        QFETCH(int, verbs);
        QFETCH(QString, count);
        QFETCH(int, complete);
        OpenWordFile db(NumberedWords(nouns, adjectives, verbs));
        SentenceGenerator generator;
        generator.GenerateSentences(count);
        // Sentences lacking words still count as made, so this equals the number asked for in each
        // row.
        QCOMPARE(generator.LastBatch().made, count.toInt());
        QCOMPARE(generator.LastBatch().complete, complete);
    }
};

// Supplies a main() with a core application and no GUI, so the tests run without a display. The
// moc output is included after it because the Q_OBJECT class is defined in this source and not in
// a header.
QTEST_GUILESS_MAIN(GenerationTest)
#include "tst_generation.moc"
