// The starter word list: enough everyday words of each type, written as the
// program stores them, none twice, with adjectives that mostly read the same
// in both genders, so that the sentences made from it mostly agree.

#include "BD_Access97_Lib.h"
#include "NewWordFile.h"
#include "SentenceGenerator.h"
#include "TempDatabase.h"
#include "WordEntry.h"
#include "WordGrammar.h"

#include <QSet>
#include <QTest>

#include <algorithm>

class StarterWordsTest : public QObject {
    Q_OBJECT

    std::vector<ListedWord> words_;
    WordGrammar grammar_;

    QStringList OfType(qint16 type) const
    {
        QStringList listed;
        for (const ListedWord& word : words_)
            if (word.type == type)
                listed << word.word;
        return listed;
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(ReadWordList(QStringLiteral(TAMBERLUNE_TOOLS_DIR "/starter_words.txt"), words_, &error),
                 qPrintable(error));
        QVERIFY2(ReadWordGrammar(QStringLiteral(TAMBERLUNE_TOOLS_DIR "/starter_words_grammar.txt"), grammar_, &error),
                 qPrintable(error));
    }

    void counts()
    {
        QVERIFY(OfType(Nom).size() >= 400);
        QVERIFY(OfType(Adjectif).size() >= 400);
        QVERIFY(OfType(Verbe).size() >= 200);
    }

    // As the program stores a word, in one piece, so that a sentence reads
    // back as its five words.
    void normalisedAndWhole()
    {
        for (const ListedWord& word : words_) {
            QCOMPARE(NormaliseWord(word.word), word.word);
            QCOMPARE(SingleLineText(word.word), word.word);
            QVERIFY2(!word.word.contains(QLatin1Char(' ')) && !word.word.contains(QLatin1Char('\t')),
                     qPrintable(word.word));
        }
    }

    void noDuplicates()
    {
        for (const qint16 type : {Nom, Adjectif, Verbe}) {
            const QStringList listed = OfType(type);
            QSet<QString> seen;
            for (const QString& word : listed) {
                QVERIFY2(!seen.contains(word), qPrintable(word));
                seen.insert(word);
            }
        }
    }

    // Every noun has its gender and every adjective its forms, and nothing else
    // is described.
    void grammarBesideTheList()
    {
        const QStringList nouns = OfType(Nom);
        const QStringList adjectives = OfType(Adjectif);
        QCOMPARE(QSet<QString>(nouns.cbegin(), nouns.cend()),
                 QSet<QString>(grammar_.nounGender.keyBegin(), grammar_.nounGender.keyEnd()));
        QCOMPARE(QSet<QString>(adjectives.cbegin(), adjectives.cend()),
                 QSet<QString>(grammar_.adjectiveGender.keyBegin(), grammar_.adjectiveGender.keyEnd()));
        for (auto it = grammar_.adjectiveGender.cbegin(); it != grammar_.adjectiveGender.cend(); ++it) {
            const QString other = grammar_.otherForm.value(it.key());
            QCOMPARE(it.value() == QLatin1String("mf"), other.isEmpty());
            if (!other.isEmpty())
                QVERIFY2(NormaliseWord(other) == other && other != it.key(), qPrintable(it.key()));
        }
    }

    void mostAdjectivesTheSameInBothGenders()
    {
        const auto same =
            std::count(grammar_.adjectiveGender.cbegin(), grammar_.adjectiveGender.cend(), QStringLiteral("mf"));
        QVERIFY2(same * 100 >= 80 * grammar_.adjectiveGender.size(),
                 qPrintable(QStringLiteral("%1 of %2").arg(same).arg(grammar_.adjectiveGender.size())));
    }

    // 200 sentences of the real batch over the list: at least 80 % of them
    // have both pairs agreeing, and every one is full.
    void sentencesAgree()
    {
        TempDatabase db(words_);
        db.Open();
        SentenceGenerator generator;
        generator.Random().Seed(7);
        const QStringList sentences = generator.GenerateSentences(QStringLiteral("200")).split(QStringLiteral("\r\n"));
        BD_Access97_Lib::ReleaseConnection();
        QCOMPARE(sentences.size(), 200);
        int agreeing = 0;
        for (const QString& sentence : sentences) {
            QVERIFY2(!sentence.contains(QStringLiteral("  ")) && !sentence.endsWith(QLatin1Char(' ')),
                     qPrintable(sentence));
            agreeing += SentenceAgrees(grammar_, sentence) ? 1 : 0;
        }
        QVERIFY2(agreeing >= 160, qPrintable(QString::number(agreeing)));
    }

    void agreementRules_data()
    {
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<bool>("agrees");
        QTest::newRow("both pairs the same in both genders") << "Chat Rouge Mange Pomme Calme" << true;
        QTest::newRow("masculine form with a feminine noun") << "Pomme Vert Mange Chat Rouge" << false;
        QTest::newRow("feminine form with a feminine noun") << "Chat Grand Mange Pomme Pleine" << true;
        QTest::newRow("a place left empty") << "Chat Rouge Mange  " << false;
    }

    void agreementRules()
    {
        QFETCH(QString, sentence);
        QTEST(SentenceAgrees(grammar_, sentence), "agrees");
    }
};

QTEST_GUILESS_MAIN(StarterWordsTest)
#include "tst_starter_words.moc"
