// The start of the program on an Access word list: the question, then on
// Oui the conversion, the main window and the box telling what was copied;
// on Non a box saying how to convert it later, or when the conversion
// fails a box saying why, and the end of the program, with not one byte
// changed in the folder. The same for the user's own Access list from
// which their word file is to be made.

#include "AccessConversion.h"
#include "AccessFixture.h"
#include "AccessStart.h"
#include "BD_Access97_Lib.h"
#include "ConversionTexts.h"
#include "ScriptedPrompter.h"
#include "WorkApartMain.h"
#include "frmMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

const QString kQuestion = QStringLiteral(
    "Le fichier BD.mdb est une liste de mots faite avec Microsoft Access.\r\n\r\n"
    "Tamberlune peut copier ses mots dans un nouveau fichier BD.mdb à son propre format. Le fichier Access "
    "restera intact, à côté, sous le nom «_BD (Access).mdb_».\r\n\r\nCopier les mots maintenant~?");
constexpr int kQuestionFlags = vbYesNo + vbQuestion + vbDefaultButton2;

QString Declined(const QString& path)
{
    return QStringLiteral("La liste Access ") + path
        + QStringLiteral(" n'a pas été convertie_: rien n'a été changé. Tamberlune ne se sert que des listes à son "
                         "format, et s'arrête "
                         "donc.\r\n\r\nPour la convertir plus tard, relancez Tamberlune et répondez Oui~; ou bien, "
                         "Tamberlune fermé, tapez_:\r\ntamberlune-mots convertir ")
        + (path.contains(QLatin1Char(' ')) ? QLatin1Char('\'') + path + QLatin1Char('\'') : path);
}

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

    // Non: nothing is touched, one box says how to convert the list later,
    // and the program ends; no box says that the file cannot be opened.
    void answeredNo()
    {
        QFETCH(QString, fixture);
        const AccessFolder folder;
        const QString db = folder.Place(fixture);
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
        QCOMPARE(Shown(prompter.Boxes()[0].text), kQuestion);
        QCOMPARE(prompter.Boxes()[0].flags, kQuestionFlags);
        QCOMPARE(prompter.Boxes()[0].title, QStringLiteral("Tamberlune"));
        QCOMPARE(prompter.Boxes()[1].title, QStringLiteral("Tamberlune"));
        QCOMPARE(prompter.Boxes()[1].flags, int(vbInformation));
        QCOMPARE(Shown(prompter.Boxes()[1].text), Declined(QDir::toNativeSeparators(db)));
        QVERIFY(!BD_Access97_Lib::IsOpen());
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
        QCOMPARE(Shown(prompter.Boxes()[0].text), kQuestion);
        QCOMPARE(prompter.Boxes()[0].flags, kQuestionFlags);

        // The summary comes once the window is up.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(prompter.Boxes().size(), 2);
        QCOMPARE(prompter.Boxes()[1].title, QStringLiteral("Tamberlune"));
        QCOMPARE(prompter.Boxes()[1].flags, int(vbInformation));
        QCOMPARE(Shown(prompter.Boxes()[1].text),
                 QStringLiteral("Les mots de la liste Access ont été copiés_:\r\n- 5_noms\r\n- 3_adjectifs\r\n"
                                "- 3_verbes\r\n\r\nRien n'a été laissé de côté.\r\n\r\nLe fichier Access "
                                "d'origine est gardé, intact, sous le nom «_BD (Access).mdb_»."));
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

    // A refused conversion: one box says why, and the program ends, with no
    // second box saying that the file cannot be opened. A file written by
    // Access that holds no word list names its tables; a damaged one is
    // told as such.
    void conversionFails_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("at");  // where `bytes` are written over the file; -1 for nowhere
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("no word table")
            << "access2000_no_word_table.mdb" << -1 << QByteArray()
            << QStringLiteral("Le fichier Access BD.mdb ne contient pas de table «_tblMots_»_: ce n'est pas une "
                              "liste de mots de Tamberlune.\r\nTable trouvée_: «_Clients_».");
        QTest::newRow("real Access 97 file, no word list")
            << "real/test2V1997.mdb" << -1 << QByteArray()
            << QStringLiteral("Le fichier Access BD.mdb ne contient pas de table «_tblMots_»_: ce n'est pas une "
                              "liste de mots de Tamberlune.\r\nTable trouvée_: «_MSP_PROJECTS_».");
        const QString damaged =
            QStringLiteral("Le fichier Access BD.mdb est abîmé_: ses mots ne peuvent pas être lus.");
        QTest::newRow("definition chained to itself")
            << "access2000_words.mdb" << 24 * 4096 + 4 << QByteArray("\x18\x00\x00\x00", 4) << damaged;
        QTest::newRow("usage map past the end")
            << "access2000_words.mdb" << 24 * 4096 + 0x37 << QByteArray("\x00\xFF\xFF\x7F", 4) << damaged;
    }

    void conversionFails()
    {
        QFETCH(QString, fixture);
        QFETCH(int, at);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        const AccessFolder folder;
        const QString db = folder.Place(fixture);
        if (at >= 0) {
            QFile file(db);
            QVERIFY(file.open(QIODevice::ReadWrite) && file.seek(at));
            QCOMPARE(file.write(bytes), bytes.size());
        }
        const auto before = folder.Snapshot();
        ScriptedPrompter prompter;
        prompter.Answer(vbYes);
        prompter.Answer(vbOK);
        {
            frmMain window(folder.Folder());
            QCOMPARE(prompter.EndRequests(), 1);
            QCOMPARE(prompter.ExitCode(), 1);
        }
        QCOMPARE(prompter.Boxes().size(), 2);
        QCOMPARE(prompter.Boxes()[1].title, QStringLiteral("Tamberlune"));
        QCOMPARE(prompter.Boxes()[1].flags, int(vbExclamation));
        QCOMPARE(Shown(prompter.Boxes()[1].text),
                 text + QStringLiteral("\r\n\r\nLe fichier Access n'a pas été modifié."));
        QVERIFY(!BD_Access97_Lib::IsOpen());
        QCOMPARE(folder.Snapshot(), before);
    }

    // The user's own Access list beside a program whose folder cannot be
    // written: their word file is made from it only after the same
    // question, and the same summary follows; on Non or a refusal, nothing
    // is made and the program ends.
    void ownList_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("outcome");  // "converted", "declined", "refused"
        QTest::newRow("Oui") << "access2000_words.mdb" << int(vbYes) << "converted";
        QTest::newRow("Non") << "access2000_words.mdb" << int(vbNo) << "declined";
        QTest::newRow("no word table") << "access2000_no_word_table.mdb" << int(vbYes) << "refused";
        QTest::newRow("no word to draw") << "access2000_other_types_only.mdb" << int(vbYes) << "refused";
    }

    void ownList()
    {
        QFETCH(QString, fixture);
        QFETCH(int, answer);
        QFETCH(QString, outcome);
        const AccessFolder program;
        const QString list = program.Place(fixture);
        const AccessFolder data;
        const QString wordFile = data.PathOf(QStringLiteral("tamberlune/BD.mdb"));
        const auto before = program.Snapshot();
        ScriptedPrompter prompter;
        prompter.Answer(answer);
        prompter.Answer(vbOK);
        QObject window;
        const AccessStart start = OfferOwnListConversion(list, wordFile, &window);
        QCOMPARE(Shown(prompter.Boxes().value(0).text),
                 QStringLiteral("Votre liste de mots ") + list
                     + QStringLiteral(" a été faite avec Microsoft Access.\r\n\r\nTamberlune peut "
                                      "copier ses mots dans votre propre fichier de mots, ")
                     + wordFile
                     + QStringLiteral(", à son format. Le fichier Access restera intact, à sa place.\r\n\r\n"
                                      "Copier les mots maintenant~?"));
        QCOMPARE(prompter.Boxes().value(0).flags, kQuestionFlags);
        QCOMPARE(program.Snapshot(), before);
        if (outcome == QLatin1String("converted")) {
            QCOMPARE(start, AccessStart::Converted);
            QCOMPARE(prompter.EndRequests(), 0);
            QCOMPARE(Described(RowsOf(wordFile)), WordListRows());
            QTRY_COMPARE(prompter.Boxes().size(), 2);
            QCOMPARE(prompter.Boxes()[1].flags, int(vbInformation));
            QCOMPARE(Shown(prompter.Boxes()[1].text),
                     QStringLiteral("Les mots de la liste Access ont été copiés_:\r\n- 5_noms\r\n- 3_adjectifs\r\n"
                                    "- 3_verbes\r\n\r\nRien n'a été laissé de côté."));
            return;
        }
        QCOMPARE(start, AccessStart::Ended);
        QCOMPARE(prompter.EndRequests(), 1);
        QCOMPARE(prompter.ExitCode(), 1);
        QCOMPARE(prompter.Boxes().size(), 2);
        QVERIFY(!QFileInfo::exists(wordFile));
        QCOMPARE(QDir(data.PathOf(QStringLiteral("tamberlune"))).entryList(QDir::Files | QDir::Hidden).size(), 0);
        const QString text = Shown(prompter.Boxes()[1].text);
        if (outcome == QLatin1String("declined")) {
            QCOMPARE(text, Declined(list));
            return;
        }
        // The list is named by its whole path: the user's own file has its name too.
        QVERIFY2(text.startsWith(QStringLiteral("Le fichier Access ") + list + QLatin1Char(' ')), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("liste de départ")), qPrintable(text));
        QCOMPARE(prompter.Boxes()[1].flags, int(vbExclamation));
    }

    // A file with a database password: after Oui, a box asks for it, as
    // Microsoft Access does. The right one reads the file (here, or into
    // the user's own word file); a wrong or an empty one is refused, and
    // Annuler leaves the list as Non does; in both, nothing changes.
    void password_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<bool>("ownList");
        QTest::addColumn<bool>("given");  // false: Annuler
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("outcome");  // "converted", "declined", or the start of the failure box
        const QString wrong = QStringLiteral("Le mot de passe donné n'est pas celui du fichier Access ");
        QTest::newRow("Access 2000, right") << "access2000_password.mdb" << false << true << "secret"
                                            << "converted";
        QTest::newRow("Access 97, right") << "access97_password.mdb" << false << true << "secret"
                                          << "converted";
        QTest::newRow("own list, right") << "access2000_password.mdb" << true << true << "secret"
                                         << "converted";
        QTest::newRow("Access 2000, wrong") << "access2000_password.mdb" << false << true << "Secret" << wrong;
        QTest::newRow("Access 97, wrong") << "access97_password.mdb" << false << true << "secret!" << wrong;
        QTest::newRow("own list, wrong") << "access2000_password.mdb" << true << true << "motdepasse" << wrong;
        QTest::newRow("empty") << "access2000_password.mdb" << false << true << "" << wrong;
        QTest::newRow("Annuler") << "access2000_password.mdb" << false << false << ""
                                 << "declined";
        QTest::newRow("own list, Annuler") << "access97_password.mdb" << true << false << ""
                                           << "declined";
        // A real file of Microsoft Access: once opened, no word list.
        QTest::newRow("real file, right")
            << "real/mdbreader_V2003_with-password.mdb" << false << true << "password"
            << "Le fichier Access BD.mdb ne contient pas de table «_tblMots_»_: ce n'est pas une liste de mots de "
               "Tamberlune.\r\nTable trouvée_: «_Table1_».";
        QTest::newRow("real file, wrong")
            << "real/mdbreader_V2003_with-password.mdb" << false << true << "secret" << wrong;
    }

    void password()
    {
        QFETCH(QString, fixture);
        QFETCH(bool, ownList);
        QFETCH(bool, given);
        QFETCH(QString, password);
        QFETCH(QString, outcome);
        const AccessFolder program;
        const QString db = program.Place(fixture);
        const AccessFolder data;
        const QString wordFile = data.PathOf(QStringLiteral("tamberlune/BD.mdb"));
        const auto before = program.Snapshot();
        ScriptedPrompter prompter;
        prompter.Answer(vbYes);
        if (given)
            prompter.AnswerPassword(password);
        else
            prompter.CancelPassword();
        prompter.Answer(vbOK);
        QObject window;
        const AccessStart start =
            ownList ? OfferOwnListConversion(db, wordFile, &window) : OfferAccessConversion(db, &window);

        // The question, then the box of the password, which names the file
        // as the question did.
        QVERIFY(prompter.Boxes().size() >= 2);
        QVERIFY(!prompter.Boxes()[0].asksPassword);
        const ScriptedPrompter::Box& asked = prompter.Boxes()[1];
        QVERIFY(asked.asksPassword);
        QCOMPARE(asked.title, QStringLiteral("Mot de passe requis"));
        QCOMPARE(Shown(asked.text),
                 QStringLiteral("Le fichier Access ") + (ownList ? db : QStringLiteral("BD.mdb"))
                     + QStringLiteral(" est protégé par un mot de passe.\r\n\r\nTapez celui que "
                                      "Microsoft Access demande pour l'ouvrir_: Tamberlune ne s'en "
                                      "sert que pour lire la liste, et ne le garde pas."));
        for (const ScriptedPrompter::Box& box : prompter.Boxes())
            QVERIFY2(password.isEmpty() || !box.text.contains(password), qPrintable(box.text));

        if (outcome == QLatin1String("converted")) {
            QCOMPARE(start, AccessStart::Converted);
            QCOMPARE(prompter.EndRequests(), 0);
            QTRY_COMPARE(prompter.Boxes().size(), 3);
            QCOMPARE(prompter.Boxes()[2].flags, int(vbInformation));
            QVERIFY2(Shown(prompter.Boxes()[2].text)
                         .startsWith(QStringLiteral("Les mots de la liste Access ont été "
                                                    "copiés_:")),
                     qPrintable(prompter.Boxes()[2].text));
            const QString converted = ownList ? wordFile : db;
            QVERIFY(!RowsOf(converted).empty());
            // The Access file is kept as it was, beside or in its place.
            const QString kept = ownList ? db : program.PathOf(QStringLiteral("BD (Access).mdb"));
            QFile original(AccessFixturePath(fixture));
            QVERIFY(original.open(QIODevice::ReadOnly));
            QFile keptFile(kept);
            QVERIFY(keptFile.open(QIODevice::ReadOnly));
            QCOMPARE(keptFile.readAll(), original.readAll());
            QCOMPARE(prompter.UnansweredBoxes(), 0);
            return;
        }
        QCOMPARE(start, AccessStart::Ended);
        QCOMPARE(prompter.EndRequests(), 1);
        QCOMPARE(prompter.ExitCode(), 1);
        QCOMPARE(prompter.Boxes().size(), 3);
        QCOMPARE(prompter.BoxesAfterEnd(), 0);
        QCOMPARE(program.Snapshot(), before);
        QVERIFY(!QFileInfo::exists(wordFile));
        const QString text = Shown(prompter.Boxes()[2].text);
        if (outcome == QLatin1String("declined")) {
            QCOMPARE(prompter.Boxes()[2].flags, int(vbInformation));
            QCOMPARE(text, Declined(db));
            return;
        }
        QCOMPARE(prompter.Boxes()[2].flags, int(vbExclamation));
        QVERIFY2(text.startsWith(outcome), qPrintable(text));
        QVERIFY2(text.endsWith(QStringLiteral("\r\n\r\nLe fichier Access n'a pas été modifié.")), qPrintable(text));
    }
};

TAMBERLUNE_WORK_APART_TEST_MAIN(AccessStartTest, QApplication)
#include "tst_access_start.moc"
