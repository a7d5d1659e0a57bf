// Hostile typing in the two text boxes, carried through to the word file:
// the count of sentences and the word to add, fed with empty and blank
// text, huge pastes, NUL and control characters, right-to-left text, emoji,
// combining accents, text that looks like SQL and numbers written in other
// notations. Each must give the expected batch or word, or CountTextError
// for the count, and the file may change only by what the action itself
// changes.

#include "BD_Access97_Lib.h"
#include "SentenceCount.h"
#include "SentenceGenerator.h"
#include "TempDatabase.h"
#include "WordEntry.h"

#include <QLocale>
#include <QTest>

#include <algorithm>
#include <limits>

namespace {

constexpr int kRefused = std::numeric_limits<int>::min();

QString Repeated(const QString& piece, int total)
{
    QString text;
    text.reserve(total);
    while (text.size() < total)
        text += piece;
    text.truncate(total);
    return text;
}

QString WithNul(const char* before, const char* after)
{
    return QString::fromUtf8(before) + QChar(u'\0') + QString::fromUtf8(after);
}

}  // namespace

class HostileInputTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDatabase> db_;

private slots:
    void init()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        db_ = std::make_unique<TempDatabase>(SmallWordList());
        db_->Open();
    }
    void cleanup()
    {
        BD_Access97_Lib::ReleaseConnection();
        db_.reset();
    }

    void countText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("count");  // kRefused: CountTextError
        const QString fr = QStringLiteral("fr_FR");
        QTest::newRow("empty") << "" << fr << kRefused;
        QTest::newRow("spaces only") << "     " << fr << kRefused;
        QTest::newRow("tabs only") << "\t\t" << fr << kRefused;
        QTest::newRow("pasted line with its line break") << "2\r\n" << fr << 2;
        QTest::newRow("100,000 nines") << QString(100000, QLatin1Char('9')) << fr << kRefused;
        QTest::newRow("100,000 characters: zeros, then 2")
            << QString(99999, QLatin1Char('0')) + QLatin1Char('2') << fr << 2;
        QTest::newRow("2, then 100,000 spaces") << QStringLiteral("2") + QString(100000, QLatin1Char(' ')) << fr << 2;
        QTest::newRow("100,000 letters") << Repeated(QStringLiteral("deux"), 100000) << fr << kRefused;
        QTest::newRow("NUL alone") << QString(1, QChar(u'\0')) << fr << kRefused;
        QTest::newRow("NUL before the number") << WithNul("", "2") << fr << kRefused;
        QTest::newRow("control character") << "\x01"
                                              "2"
                                           << fr << kRefused;
        QTest::newRow("terminal escape") << "\x1b[2J2" << fr << kRefused;
        QTest::newRow("right-to-left mark") << QString::fromUtf8("\u200f2") << fr << kRefused;
        QTest::newRow("right-to-left override") << QString::fromUtf8("\u202e21") << fr << kRefused;
        QTest::newRow("emoji") << QString::fromUtf8("😺") << fr << kRefused;
        QTest::newRow("keycap two") << QString::fromUtf8("2\ufe0f\u20e3") << fr << kRefused;
        QTest::newRow("combining accent on the digit") << QString::fromUtf8("2\u0301") << fr << kRefused;
        QTest::newRow("SQL after the number") << "2; DELETE from tblMots" << fr << kRefused;
        QTest::newRow("SQL condition") << "2 OR 1=1" << fr << kRefused;
        QTest::newRow("1 000 with a space") << "1 000" << fr << kRefused;
        QTest::newRow("1 000 with the French group separator") << QString::fromUtf8("1\u202f000") << fr << kRefused;
        QTest::newRow("1.000, German user") << "1.000"
                                            << "de_DE" << kRefused;
        QTest::newRow("1,000, American user") << "1,000"
                                              << "en_US" << kRefused;
        QTest::newRow("1e3") << "1e3" << fr << 1000;
        QTest::newRow("+3") << "+3" << fr << 3;
        QTest::newRow("minus sign U+2212") << QString::fromUtf8("\u22123") << fr << -3;
        QTest::newRow("fullwidth digit") << QString::fromUtf8("２") << fr << kRefused;
        QTest::newRow("arabic-indic digit, French user") << QString::fromUtf8("٣") << fr << kRefused;
        QTest::newRow("arabic-indic digit, Egyptian user") << QString::fromUtf8("٣") << "ar_EG" << 3;
        QTest::newRow("arabic-indic 3.5, Egyptian user") << QString::fromUtf8("٣٫٥") << "ar_EG" << 3;
    }

    // Every word is made available before the count is read, whatever it
    // is; then each sentence uses two nouns, two adjectives and a verb of
    // the fixture (6, 6 and 3), and nothing else changes.
    void countText()
    {
        QFETCH(QString, text);
        QFETCH(QString, locale);
        QFETCH(int, count);
        QLocale::setDefault(QLocale(locale));
        db_->Exec(QStringLiteral("UPDATE tblMots SET Disponible = 0 WHERE ID % 2 = 0"));
        const std::vector<StoredRow> before = db_->Rows();

        SentenceGenerator generator;
        generator.Random().Seed(20261222);
        int lines = kRefused;
        try {
            const QString batch = generator.GenerateSentences(text);
            lines = batch.isEmpty() ? 0 : static_cast<int>(batch.count(QStringLiteral("\r\n"))) + 1;
        } catch (const CountTextError&) {
        }
        QCOMPARE(lines, count == kRefused ? kRefused : std::max(count, 0));

        const std::vector<StoredRow> after = db_->Rows();
        QCOMPARE(after.size(), before.size());
        const int n = std::max(count, 0);
        const int expectedUsed = std::min(2 * n, 6) + std::min(2 * n, 6) + std::min(n, 3);
        int used = 0;
        for (size_t i = 0; i < after.size(); ++i) {
            QCOMPARE(after[i].id, before[i].id);
            QCOMPARE(after[i].mot, before[i].mot);
            QCOMPARE(after[i].idType, before[i].idType);
            QVERIFY(after[i].disponible == 0 || after[i].disponible == 1);
            used += after[i].disponible == 0 ? 1 : 0;
        }
        QCOMPARE(used, expectedUsed);
    }

    void typedWord_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("stored");  // empty: nothing is added
        QString lone;
        lone += QChar(0xD83D);  // the first half of an emoji, cut from its second
        lone += QStringLiteral("CHAT");
        // Half a character is no character: it is kept as the replacement
        // character, which is what the user sees of it.
        const QString loneStored = QString(QChar(QChar::ReplacementCharacter)) + QStringLiteral("chat");

        QTest::newRow("empty") << "" << int(Nom) << "";
        QTest::newRow("spaces only") << "       " << int(Adjectif) << "";
        QTest::newRow("tab between spaces") << "  \t  " << int(Verbe) << "\t";
        QTest::newRow("100,000-character paste") << Repeated(QStringLiteral("aBc"), 100000) << int(Nom)
                                                 << QStringLiteral("A") + Repeated(QStringLiteral("bca"), 99999);
        // No word holds a NUL or another control character but the tab:
        // they go before the word is normalised.
        QTest::newRow("NUL inside") << WithNul("LO", "UP") << int(Nom) << "Loup";
        QTest::newRow("NUL first") << WithNul("", "loup") << int(Nom) << "Loup";
        QTest::newRow("control characters") << "\x01\x1f LOUP\x7f" << int(Nom) << "Loup";
        QTest::newRow("control characters only") << "\x01\x1f\x7f" << int(Nom) << "";
        QTest::newRow("right-to-left text") << QString::fromUtf8("שָׁלוֹם") << int(Nom) << QString::fromUtf8("שָׁלוֹם");
        QTest::newRow("right-to-left override")
            << QString::fromUtf8("\u202eTAHC") << int(Nom) << QString::fromUtf8("\u202etahc");
        QTest::newRow("emoji first") << QString::fromUtf8("😺CHAT") << int(Nom) << QString::fromUtf8("😺chat");
        QTest::newRow("emoji sequence") << QString::fromUtf8("👩‍💻DEV") << int(Nom)
                                        << QString::fromUtf8("👩‍💻dev");
        QTest::newRow("combining accents")
            << QString::fromUtf8("e\u0301\u0301TÉ") << int(Adjectif) << QString::fromUtf8("E\u0301\u0301té");
        QTest::newRow("SQL-looking") << "x'); DELETE from tblMots; --" << int(Verbe) << "X'); delete from tblmots; --";
        QTest::newRow("SQL condition") << "' OR '1'='1" << int(Verbe) << "' or '1'='1";
        QTest::newRow("1 000") << "1 000" << int(Nom) << "1 000";
        QTest::newRow("1e3") << "1e3" << int(Nom) << "1e3";
        QTest::newRow("arabic-indic digit") << QString::fromUtf8("٣") << int(Nom) << QString::fromUtf8("٣");
        QTest::newRow("sharp s first") << QString::fromUtf8("ßeta") << int(Nom) << "SSeta";
        QTest::newRow("half an emoji") << lone << int(Nom) << loneStored;
    }

    // The word is stored once, exactly as normalised and as reported, under
    // its type; typed again it is found; no other row changes.
    void typedWord()
    {
        QFETCH(QString, typed);
        QFETCH(int, type);
        QFETCH(QString, stored);
        const auto wordType = static_cast<qint16>(type);
        const std::vector<StoredRow> before = db_->Rows();

        const AddResult result = AddWord(typed, wordType);
        std::vector<StoredRow> after = db_->Rows();
        if (stored.isEmpty()) {
            QCOMPARE(result.outcome, AddOutcome::Empty);
            QCOMPARE(after, before);
            return;
        }
        QCOMPARE(result.outcome, AddOutcome::Added);
        QCOMPARE(result.word, stored);
        QCOMPARE(after.size(), before.size() + 1);
        const StoredRow added = after.back();
        after.pop_back();
        QCOMPARE(after, before);
        QCOMPARE(added.idType, qint64(type));
        QCOMPARE(added.disponible, qint64(1));
        QCOMPARE(added.mot, stored);

        const AddResult again = AddWord(typed, wordType);
        QCOMPARE(again.outcome, AddOutcome::AlreadyPresent);
        QCOMPARE(db_->Rows().size(), before.size() + 1);
        QVERIFY(WordExists(result.word, wordType));
        QCOMPARE(db_->IntegrityCheck(), QStringLiteral("ok"));
    }
};

QTEST_GUILESS_MAIN(HostileInputTest)
#include "tst_hostile_input.moc"
