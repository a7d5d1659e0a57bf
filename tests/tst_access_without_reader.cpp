// The start of a build without an Access reader (Windows) on an Access
// word list: one box says that this build cannot read it, names the file
// and tells how to bring its words over; then the usual start failure, and
// not one byte changed in the folder.

#include "AccessFixture.h"
#include "AccessWords.h"
#include "BD_Access97_Lib.h"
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
        prompter.Answer(vbOK);
        {
            frmMain window(folder.Folder());
            QCOMPARE(prompter.EndRequests(), 1);
            QCOMPARE(prompter.ExitCode(), 1);
        }
        QCOMPARE(prompter.Boxes().size(), 2);
        const ScriptedPrompter::Box& told = prompter.Boxes()[0];
        QCOMPARE(told.title, QStringLiteral("Tamberlune"));
        QCOMPARE(told.flags, int(vbExclamation));
        QCOMPARE(told.text,
                 QStringLiteral("Le fichier ") + QDir::toNativeSeparators(db)
                     + QStringLiteral(" est une liste de mots Access, que cette version de Tamberlune pour Windows "
                                      "ne sait pas encore lire.\r\n\r\nPour en reprendre les mots : copiez ce fichier "
                                      "sur une machine Linux où Tamberlune est installé, lancez «\u00A0tamberlune-mots "
                                      "convertir BD.mdb\u00A0», puis recopiez ici, à la place de ce fichier, la liste "
                                      "que «\u00A0tamberlune-mots chemin\u00A0» nomme.\r\n\r\nLe fichier Access n'a "
                                      "pas été modifié."));
        QCOMPARE(prompter.Boxes()[1].title, QStringLiteral("Erreur"));
        QCOMPARE(prompter.Boxes()[1].flags, int(vbExclamation));
        QVERIFY(prompter.Boxes()[1].text.startsWith(QStringLiteral("Impossible d'ouvrir la base de données: ")
                                                    + QDir::toNativeSeparators(db) + QStringLiteral("\r\n\r\n")));
        QCOMPARE(folder.Snapshot(), before);
    }
};

QTEST_MAIN(AccessWithoutReaderTest)
#include "tst_access_without_reader.moc"
