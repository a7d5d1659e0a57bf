// The start of the program on an Access word list: the question, then on
// Oui the conversion, the main window and the box telling what was copied;
// on Non, or when the conversion fails, the usual start failure, with not
// one byte changed in the folder.

#include "AccessConversion.h"
#include "AccessFixture.h"
#include "BD_Access97_Lib.h"
#include "ConversionTexts.h"
#include "ScriptedPrompter.h"
#include "frmMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

const QString kQuestion = QStringLiteral(
    "Le fichier BD.mdb est une liste de mots faite avec Microsoft Access.\r\n\r\n"
    "Tamberlune peut copier ses mots dans un nouveau fichier BD.mdb à son propre format. Le fichier Access "
    "restera intact, à côté, sous le nom «\u00A0BD (Access).mdb\u00A0».\r\n\r\nCopier les mots maintenant ?");
constexpr int kQuestionFlags = vbYesNo + vbQuestion + vbDefaultButton2;

}  // namespace

class AccessStartTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { BD_Access97_Lib::ReleaseConnection(); }

    void answeredNo_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("Access 2000") << "access2000_words.mdb";
        QTest::newRow("Access 97") << "access97_no_word_table.mdb";
    }

    void answeredNo()
    {
        QFETCH(QString, fixture);
        const AccessFolder folder;
        folder.Place(fixture);
        const auto before = folder.Snapshot();
        ScriptedPrompter prompter;
        prompter.Answer(vbNo);
        prompter.Answer(vbOK);
        {
            frmMain window(folder.Folder());
            QCOMPARE(prompter.EndRequests(), 1);
            QCOMPARE(prompter.ExitCode(), 1);
        }
        QCOMPARE(prompter.Boxes().size(), 2);
        QCOMPARE(prompter.Boxes()[0].text, kQuestion);
        QCOMPARE(prompter.Boxes()[0].flags, kQuestionFlags);
        QCOMPARE(prompter.Boxes()[0].title, QStringLiteral("Tamberlune"));
        QCOMPARE(prompter.Boxes()[1].title, QStringLiteral("Erreur"));
        QCOMPARE(prompter.Boxes()[1].flags, int(vbExclamation));
        QVERIFY(prompter.Boxes()[1].text.startsWith(QStringLiteral("Impossible d'ouvrir la base de données: ")));
        QCOMPARE(folder.Snapshot(), before);
    }

    void answeredYes()
    {
        const AccessFolder folder;
        const QString db = folder.Place(QStringLiteral("access2000_words.mdb"));
        ScriptedPrompter prompter;
        prompter.Answer(vbYes);
        prompter.Answer(vbOK);
        frmMain window(folder.Folder());
        QVERIFY(BD_Access97_Lib::IsOpen());
        QCOMPARE(prompter.Boxes().size(), 1);
        QCOMPARE(prompter.Boxes()[0].text, kQuestion);
        QCOMPARE(prompter.Boxes()[0].flags, kQuestionFlags);

        // The summary comes once the window is up.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(prompter.Boxes().size(), 2);
        QCOMPARE(prompter.Boxes()[1].title, QStringLiteral("Tamberlune"));
        QCOMPARE(prompter.Boxes()[1].flags, int(vbInformation));
        QCOMPARE(prompter.Boxes()[1].text,
                 QStringLiteral("Les mots de la liste Access ont été copiés :\r\n- 5 noms\r\n- 3 adjectifs\r\n"
                                "- 3 verbes\r\n\r\nRien n'a été laissé de côté.\r\n\r\nLe fichier Access "
                                "d'origine est gardé, intact, sous le nom «\u00A0BD (Access).mdb\u00A0»."));
        // Beside them, only the engine's own working files of the open BD.mdb.
        QStringList names = folder.Snapshot().keys();
        names.removeIf([](const QString& name) { return name.startsWith(QLatin1String("BD.mdb-")); });
        QCOMPARE(names, (QStringList{QStringLiteral("BD (Access).mdb"), QStringLiteral("BD.mdb")}));
        QFile original(AccessFixturePath(QStringLiteral("access2000_words.mdb")));
        QVERIFY(original.open(QIODevice::ReadOnly));
        QCOMPARE(folder.Snapshot().value(QStringLiteral("BD (Access).mdb")), original.readAll());

        // Générer draws the words of the Access list: the five words marked
        // used are exactly those of the sentence.
        window.findChild<QLineEdit*>(QStringLiteral("txtNbGenere"))->setText(QStringLiteral("1"));
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("cmdGenerer")), Qt::LeftButton);
        const QString sentence = window.findChild<QPlainTextEdit*>(QStringLiteral("txtPhrases"))->toPlainText();
        qsizetype length = 0;
        int used = 0;
        for (const StoredRow& row : RowsOf(db)) {
            if (row.disponible != 0)
                continue;
            ++used;
            length += row.mot.size();
            QVERIFY2(sentence.contains(row.mot), qPrintable(sentence + QStringLiteral(" / ") + row.mot));
        }
        QCOMPARE(used, 5);
        QCOMPARE(sentence.size(), length + 4);
        QCOMPARE(prompter.UnansweredBoxes(), 0);
    }

    void conversionFails()
    {
        const AccessFolder folder;
        folder.Place(QStringLiteral("access2000_no_word_table.mdb"));
        const auto before = folder.Snapshot();
        ScriptedPrompter prompter;
        prompter.Answer(vbYes);
        prompter.Answer(vbOK);
        prompter.Answer(vbOK);
        {
            frmMain window(folder.Folder());
            QCOMPARE(prompter.EndRequests(), 1);
            QCOMPARE(prompter.ExitCode(), 1);
        }
        QCOMPARE(prompter.Boxes().size(), 3);
        QCOMPARE(prompter.Boxes()[1].title, QStringLiteral("Tamberlune"));
        QCOMPARE(prompter.Boxes()[1].flags, int(vbExclamation));
        QCOMPARE(
            prompter.Boxes()[1].text,
            QStringLiteral("Le fichier Access BD.mdb ne contient pas de table «\u00A0tblMots\u00A0» : ce n'est pas une "
                           "liste de mots de Tamberlune.\r\nTable trouvée : «\u00A0Clients\u00A0».\r\n\r\nLe fichier "
                           "Access n'a pas été modifié."));
        QCOMPARE(prompter.Boxes()[2].title, QStringLiteral("Erreur"));
        QCOMPARE(folder.Snapshot(), before);
    }
};

QTEST_MAIN(AccessStartTest)
#include "tst_access_start.moc"
