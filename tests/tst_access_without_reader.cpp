// The start of a build without an Access reader (Windows) on an Access
// word list: one box says that this build cannot read it, names the file
// and tells how to bring its words over; then the program ends, with not
// one byte changed in the folder.

#include "AccessFixture.h"
#include "AccessWords.h"
#include "BD_Access97_Lib.h"
#include "FrenchText.h"
#include "ScriptedPrompter.h"
#include "frmMain.h"

#include <QApplication>
#include <QDir>
#include <QTest>

class AccessWithoutReaderTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { BD_Access97_Lib::ReleaseConnection(); }

    void noReader() { QVERIFY(!AccessReaderAvailable()); }

    void startTellsHowToBringTheWordsOver_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("Access 2000") << "access2000_words.mdb";
        QTest::newRow("Access 97") << "access97_no_word_table.mdb";
    }

    void startTellsHowToBringTheWordsOver()
    {
        QFETCH(QString, fixture);
        const AccessFolder folder;
        const QString db = folder.Place(fixture);
        const auto before = folder.Snapshot();
        ScriptedPrompter prompter;
        prompter.Answer(vbOK);
        {
            frmMain window(folder.Folder());
            QCOMPARE(prompter.EndRequests(), 1);
            QCOMPARE(prompter.ExitCode(), 1);
            QVERIFY(!window.isVisible());
        }
        QCOMPARE(prompter.Boxes().size(), 1);
        QCOMPARE(prompter.BoxesAfterEnd(), 0);
        const ScriptedPrompter::Box& told = prompter.Boxes()[0];
        QCOMPARE(told.title, QStringLiteral("Tamberlune"));
        QCOMPARE(told.flags, int(vbExclamation));
        // Names are kept whole with word joiners, and spaces set in French.
        const QString text = FrenchText::WithoutJoiners(told.text);
        for (const QString& part :
             {QStringLiteral("Le fichier ") + QDir::toNativeSeparators(db)
                  + QStringLiteral(" est une liste de mots Access"),
              QStringLiteral("cette version de Tamberlune pour Windows ne sait pas encore lire"),
              QStringLiteral("sur une machine Linux où Tamberlune est installé"),
              QStringLiteral("tamberlune-mots convertir BD.mdb"), QStringLiteral("tamberlune-mots chemin"),
              QStringLiteral("\r\n\r\nLe fichier Access n'a pas été modifié.")})
            QVERIFY2(text.contains(part), qPrintable(text));
        QCOMPARE(folder.Snapshot(), before);
    }
};

QTEST_MAIN(AccessWithoutReaderTest)
#include "tst_access_without_reader.moc"
