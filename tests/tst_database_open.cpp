// Opening the word database: the provider fallback, the failure box and the
// end of the program, and what each kind of file gives.

#include "AdoError.h"
#include "BD_Access97_Lib.h"
#include "Connection.h"
#include "ScriptedPrompter.h"
#include "TempDatabase.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <unistd.h>

namespace {

// Accepts the given provider versions and records every provider asked for.
struct ProviderOffer {
    QStringList accepted;
    QStringList asked;
    ProviderOffer(QStringList versions) : accepted(std::move(versions))
    {
        ADODB::Connection::SetProviderCheck([this](const QString& provider) {
            asked << provider;
            for (const QString& version : accepted) {
                if (provider == QStringLiteral("Microsoft.Jet.OLEDB.") + version)
                    return true;
            }
            return false;
        });
    }
    ~ProviderOffer() { ADODB::Connection::SetProviderCheck({}); }
};

QStringList Providers(const QStringList& versions)
{
    QStringList names;
    for (const QString& v : versions)
        names << QStringLiteral("Microsoft.Jet.OLEDB.") + v;
    return names;
}

const QStringList kAllVersions{"4.0", "3.51", "2.7", "2.6", "2.5", "2.1", "2.0"};

}  // namespace

class DatabaseOpenTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { BD_Access97_Lib::ReleaseConnection(); }

    void fallback_data()
    {
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QStringList>("expectedAttempts");
        QTest::newRow("4.0 opens at once") << QStringList{"4.0"} << QStringList{"4.0"};
        QTest::newRow("4.0 missing, 3.51 opens") << QStringList{"3.51"} << QStringList{"4.0", "3.51"};
        QTest::newRow("only 2.0 opens") << QStringList{"2.0"} << kAllVersions;
        QTest::newRow("several offered, first wins") << QStringList{"2.6", "2.1", "4.0"} << QStringList{"4.0"};
    }

    void fallback()
    {
        QFETCH(QStringList, offered);
        QFETCH(QStringList, expectedAttempts);
        TempDatabase db(SmallWordList());
        ScriptedPrompter prompter;
        ProviderOffer offer(offered);
        BD_Access97_Lib::OpenDatabase(db.Path());
        QCOMPARE(offer.asked, Providers(expectedAttempts));
        QVERIFY(prompter.Boxes().isEmpty());
        QVERIFY(BD_Access97_Lib::IsOpen());
        BD_Access97_Lib::CloseDatabase();
        QVERIFY(!BD_Access97_Lib::IsOpen());
    }

    // Every kind of file that cannot be opened: seven attempts, one box
    // ending with the last attempt's text, then the end of the program.
    void failure_data()
    {
        QTest::addColumn<QByteArray>("content");  // "-" for no file
        QTest::addColumn<QString>("expectedDescription");
        QByteArray jet(2048, '\0');
        jet.replace(4, 15, "Standard Jet DB");
        QByteArray ace(2048, '\0');
        ace.replace(4, 15, "Standard ACE DB");
        QTest::newRow("missing file") << QByteArray("-") << "Le fichier de base de données est introuvable.";
        QTest::newRow("empty file") << QByteArray() << "Ce fichier n'est pas une base de données.";
        QTest::newRow("text file") << QByteArray("Chat\nChien\n") << "Ce fichier n'est pas une base de données.";
        QTest::newRow("Access 97 file") << jet
                                        << "Ce fichier est une base de données Access (Jet), que ce programme ne "
                                           "sait pas ouvrir.";
        QTest::newRow("Access 2007 file") << ace
                                          << "Ce fichier est une base de données Access (Jet), que ce programme "
                                             "ne sait pas ouvrir.";
        QByteArray fakeSqlite("SQLite format 3", 16);
        fakeSqlite += QByteArray(200, 'x');
        QTest::newRow("damaged SQLite header") << fakeSqlite << "Ce fichier n'est pas une base de données.";
    }

    void failure()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, expectedDescription);
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath("BD.mdb");
        if (content != "-") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        ScriptedPrompter prompter;
        ProviderOffer offer({"4.0"});
        bool ended = false;
        try {
            BD_Access97_Lib::OpenDatabase(path);
        } catch (const ProgramEnded& end) {
            ended = true;
            QCOMPARE(end.exitCode, 1);
        }
        QVERIFY(ended);
        QCOMPARE(offer.asked.size(), 7);
        QCOMPARE(prompter.Boxes().size(), 1);
        const ScriptedPrompter::Box box = prompter.Boxes().first();
        QCOMPARE(box.title, QStringLiteral("Erreur"));
        QCOMPARE(box.flags, 48);
        QCOMPARE(box.text, QStringLiteral("Impossible d'ouvrir la base de données: ") + path
                               + QStringLiteral("\r\n\r\nMoteur de base de données-->") + expectedDescription);
        QVERIFY(!BD_Access97_Lib::IsOpen());
        // Opening never makes a file, and leaves one that is there as it was.
        if (content == "-") {
            QVERIFY(!QFile::exists(path));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), content);
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), content == "-" ? 0 : 1);
    }

    void noProviderOffered()
    {
        TempDatabase db(SmallWordList());
        ScriptedPrompter prompter;
        ProviderOffer offer({});
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, BD_Access97_Lib::OpenDatabase(db.Path()));
        QCOMPARE(offer.asked, Providers(kAllVersions));
        QCOMPARE(prompter.Boxes().size(), 1);
        QVERIFY(prompter.Boxes().first().text.endsWith(
            QStringLiteral("\r\n\r\nADODB.Connection-->Le fournisseur « Microsoft.Jet.OLEDB.2.0 » est introuvable.")));
    }

    void unreadableFile()
    {
        if (geteuid() == 0)
            QSKIP("permissions do not bind the superuser");
        TempDatabase db(SmallWordList());
        QFile::setPermissions(db.Path(), QFileDevice::WriteOwner);
        const QString text = BD_Access97_Lib::TryConnect(db.Path(), QStringLiteral("4.0"));
        QFile::setPermissions(db.Path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(text, QStringLiteral("Moteur de base de données-->Accès refusé : vous n'avez pas le droit de lire ce fichier."));
    }

    void unusualFolders_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("spaces") << "Mes mots à moi";
        QTest::newRow("accents") << "Élodie_Ñandú_日本";
        QTest::newRow("semicolon and equals") << "a;b=c";
        QTest::newRow("key names") << "x;PROVIDER=Y;Data Source=z";
    }

    // The path reaches the engine exactly as given: the file in that folder
    // opens, and no other file appears anywhere.
    void unusualFolders()
    {
        QFETCH(QString, folder);
        TempDatabase db(SmallWordList(), folder);
        ScriptedPrompter prompter;
        BD_Access97_Lib::OpenDatabase(db.Path());
        QVERIFY(prompter.Boxes().isEmpty());
        BD_Access97_Lib::RunQuery(QStringLiteral("Update tblMots SET Disponible = 0 Where ID = 1"));
        BD_Access97_Lib::CloseDatabase();
        QCOMPARE(db.Rows().front().disponible, 0);
        QCOMPARE(QDir(db.Folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"BD.mdb"});
    }

    void errorText_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("expected");
        QTest::newRow("both") << "S" << "D" << "S-->D";
        QTest::newRow("no source") << "" << "D" << "-->D";
        QTest::newRow("no description") << "S" << "" << "S-->";
        QTest::newRow("neither") << "" << "" << "-->";
    }

    // An attempt fails by its error number alone, whatever its texts.
    void errorText()
    {
        QFETCH(QString, source);
        QFETCH(QString, description);
        TempDatabase db;
        ADODB::Connection::SetProviderCheck([&](const QString&) -> bool {
            ADODB::Raise(ADODB::adErrEngine, source, description);
        });
        const QString text = BD_Access97_Lib::TryConnect(db.Path(), QStringLiteral("4.0"));
        ADODB::Connection::SetProviderCheck({});
        QTEST(text, "expected");
    }

    // An attempt is judged by its own error only, never by one left over.
    void earlierErrorNotReported()
    {
        TempDatabase db;
        ADODB::Err().Number = ADODB::adErrProviderNotFound;
        ADODB::Err().Source = QStringLiteral("ancienne");
        QCOMPARE(BD_Access97_Lib::TryConnect(db.Path(), QStringLiteral("4.0")), QString());
        QCOMPARE(ADODB::Err().Number, 0L);
        QVERIFY(BD_Access97_Lib::IsOpen());
    }
};

QTEST_GUILESS_MAIN(DatabaseOpenTest)
#include "tst_database_open.moc"
