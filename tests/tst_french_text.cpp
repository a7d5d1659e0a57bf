// The typography of the program's own texts: grouped numbers, counts that
// agree, and the spaces French puts around its punctuation.
#include <QTest>
#include <QTextBoundaryFinder>

#include "FrenchText.h"

namespace {
// Texts written with "_" for the no-break space and "~" for the narrow one.
QString Spelled(QString text)
{
    return text.replace(u'_', QChar(FrenchText::NoBreakSpace)).replace(u'~', QChar(FrenchText::NarrowNoBreakSpace));
}
}  // namespace

class tst_FrenchText : public QObject {
    Q_OBJECT

private slots:
    void number_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << qint64(0) << QStringLiteral("0");
        QTest::newRow("three digits") << qint64(999) << QStringLiteral("999");
        QTest::newRow("four digits") << qint64(1202) << QStringLiteral("1_202");
        QTest::newRow("exact thousands") << qint64(32000) << QStringLiteral("32_000");
        QTest::newRow("six digits") << qint64(100000) << QStringLiteral("100_000");
        QTest::newRow("seven digits") << qint64(2147483647) << QStringLiteral("2_147_483_647");
        QTest::newRow("negative") << qint64(-32766) << QStringLiteral("-32_766");
        QTest::newRow("lowest") << std::numeric_limits<qint64>::min() << QStringLiteral("-9_223_372_036_854_775_808");
    }
    void number()
    {
        QFETCH(qint64, value);
        QFETCH(QString, expected);
        QCOMPARE(FrenchText::Number(value), Spelled(expected));
    }

    void count_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << qint64(0) << QStringLiteral("0_mot");
        QTest::newRow("one") << qint64(1) << QStringLiteral("1_mot");
        QTest::newRow("two") << qint64(2) << QStringLiteral("2_mots");
        QTest::newRow("thousands") << qint64(90000) << QStringLiteral("90_000_mots");
    }
    void count()
    {
        QFETCH(qint64, value);
        QFETCH(QString, expected);
        QCOMPARE(FrenchText::Count(value, QStringLiteral("mot"), QStringLiteral("mots")), Spelled(expected));
    }

    void punctuated_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("colon after a space")
            << QStringLiteral("Fichier : BD.mdb") << QStringLiteral("Fichier_: BD.mdb");
        QTest::newRow("colon without space") << QStringLiteral("Fichier: x") << QStringLiteral("Fichier: x");
        QTest::newRow("colon ending a line") << QStringLiteral("Mots :\nchat") << QStringLiteral("Mots_:\nchat");
        QTest::newRow("time and drive") << QStringLiteral("12:30 C:\\x") << QStringLiteral("12:30 C:\\x");
        QTest::newRow("question") << QStringLiteral("Continuer ?") << QStringLiteral("Continuer~?");
        QTest::newRow("question without space") << QStringLiteral("Continuer?") << QStringLiteral("Continuer~?");
        QTest::newRow("exclamation and question") << QStringLiteral("Quoi ?!") << QStringLiteral("Quoi~?!");
        QTest::newRow("semicolon") << QStringLiteral("un ; deux") << QStringLiteral("un~; deux");
        QTest::newRow("guillemets with spaces")
            << QStringLiteral("la table « tblMots »") << QStringLiteral("la table «_tblMots_»");
        QTest::newRow("guillemets without spaces") << QStringLiteral("«chat»") << QStringLiteral("«_chat_»");
        QTest::newRow("already right") << Spelled(QStringLiteral("«_a_» b_: c~?")) << QStringLiteral("«_a_» b_: c~?");
        QTest::newRow("address") << QStringLiteral("http://x/y?z=1") << QStringLiteral("http://x/y?z=1");
        QTest::newRow("empty") << QString() << QString();
    }
    void punctuated()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(FrenchText::Punctuated(text), Spelled(expected));
        // Applying it twice changes nothing more.
        QCOMPARE(FrenchText::Punctuated(FrenchText::Punctuated(text)), Spelled(expected));
    }

    // The punctuation of a name kept whole is the name's own: it takes no
    // space, whatever follows it, while the text around it does.
    void punctuatedLeavesNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("guillemets") << QStringLiteral("/home/moi/Mes «mots»/BD.mdb");
        QTest::newRow("guillemets with spaces") << QStringLiteral("/home/moi/« vieux »");
        QTest::newRow("an exclamation mark at the end") << QStringLiteral("/home/moi/vieux!");
        QTest::newRow("a question mark after a space") << QStringLiteral("/home/moi/Quoi ?");
        QTest::newRow("a semicolon and a colon") << QStringLiteral("/home/a;/b:");
    }
    void punctuatedLeavesNames()
    {
        QFETCH(QString, name);
        const QString text = FrenchText::Punctuated(QStringLiteral("Le fichier ") + FrenchText::WholeName(name)
                                                    + QStringLiteral(" est là : le lire ?"));
        QCOMPARE(FrenchText::WithoutJoiners(text),
                 QStringLiteral("Le fichier ") + name + Spelled(QStringLiteral(" est là_: le lire~?")));
    }

    // A name or path breaks across lines only after a '/', never at a space,
    // a dot or a hyphen of its own; its characters stay whole, and taking
    // the joiners out gives it back.
    void wholeName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("kept name") << QStringLiteral("BD (Access).mdb");
        QTest::newRow("path with spaces") << QStringLiteral("/home/moi/Mes mots d'avant/BD (Access) 2.mdb");
        QTest::newRow("backup name") << QStringLiteral("/tmp/x/BD.mdb.sauvegarde-12");
        QTest::newRow("accents and a pair") << QStringLiteral("/données/e\u0301té 😀/BD.mdb");
        QTest::newRow("system form") << QStringLiteral("C:\\Mes mots\\BD.mdb");
        QTest::newRow("spaces at both ends") << QStringLiteral(" a b ");
        QTest::newRow("empty") << QString();
    }
    void wholeName()
    {
        QFETCH(QString, path);
        const QString whole = FrenchText::WholeName(path);
        QCOMPARE(FrenchText::WithoutJoiners(whole), path);
        QTextBoundaryFinder lines(QTextBoundaryFinder::Line, whole);
        for (qsizetype at = lines.toNextBoundary(); at > 0 && at < whole.size(); at = lines.toNextBoundary())
            // Never after the first one of an absolute path, which would be
            // left alone at the end of a line.
            QVERIFY2(at > 1 && (whole.at(at - 1) == u'/' || whole.at(at - 1) == u'\\'),
                     qPrintable(QStringLiteral("a break before ") + whole.mid(at)));
        for (qsizetype i = 0; i + 1 < whole.size(); ++i) {
            if (whole.at(i + 1) == QChar(FrenchText::WordJoiner))
                QVERIFY(!whole.at(i).isHighSurrogate());
        }
        QVERIFY(!whole.contains(QStringLiteral("e\u2060\u0301")));
        // The toolkit breaks at any ordinary space.
        QVERIFY(!whole.contains(QLatin1Char(' ')));
    }
};

QTEST_APPLESS_MAIN(tst_FrenchText)
#include "tst_french_text.moc"
