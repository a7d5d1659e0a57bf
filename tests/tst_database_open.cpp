// Opening the word file: the provider fallback, the failure box and the
// end of the program, and what each kind of file gives.

#include "AdoError.h"
#include "BD_Access97_Lib.h"
#include "Connection.h"
#include "EngineErrors.h"
#include "ExpectedTexts.h"
#include "OtherProgram.h"
#include "ScriptedPrompter.h"
#include "TempDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Accepts the given provider versions and records every provider asked for.
struct ProviderOffer {
    // Bare versions such as 4.0; the check puts the provider prefix before them when it compares.
    QStringList accepted;
    // Full provider names in the order they were asked for, refused ones included, so its size is
    // the number of attempts that reached the check.
    QStringList asked;
    ProviderOffer(QStringList versions) : accepted(std::move(versions))
    {
        // The check captures this object, so the offer has to stay in place and alive for as long
        // as the check is set. Tests create it before they open the database.
        ADODB::Connection::SetProviderCheck([this](const QString& provider) {
            asked << provider;
            for (const QString& version : accepted) {
                if (provider == QStringLiteral("Microsoft.Jet.OLEDB.") + version)
                    return true;
            }
            return false;
        });
    }
    // Takes the check away before the two lists it uses are destroyed; otherwise the next
    // connection would call into a dead object.
    ~ProviderOffer() { ADODB::Connection::SetProviderCheck({}); }
};

// Gives bare versions the same form as ProviderOffer::asked, so that the two lists can be compared
// directly.
QStringList Providers(const QStringList& versions)
{
    QStringList names;
    for (const QString& v : versions)
        names << QStringLiteral("Microsoft.Jet.OLEDB.") + v;
    return names;
}

// The order counts: these are the versions in the sequence OpenDatabase tries them, and the tests
// compare whole lists with it.
const QStringList kAllVersions{"4.0", "3.51", "2.7", "2.6", "2.5", "2.1", "2.0"};

}  // namespace

// The connection and ADODB::Err() are shared by the whole process, so a test can find what an
// earlier one left. The tests therefore release the connection after each run, and those that put
// in a provider check of their own take it away again.
class DatabaseOpenTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after every row, also when a failed comparison has left the test early,
    // so no connection to a deleted temporary file reaches the next row.
    void cleanup() { BD_Access97_Lib::ReleaseConnection(); }

    void fallback_data()
    {
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QStringList>("expectedAttempts");
        QTest::newRow("4.0 opens at once") << QStringList{"4.0"} << QStringList{"4.0"};
        QTest::newRow("4.0 missing, 3.51 opens") << QStringList{"3.51"} << QStringList{"4.0", "3.51"};
        // Six refusals come before the last version is accepted, so all seven names must have been
        // recorded.
        QTest::newRow("only 2.0 opens") << QStringList{"2.0"} << kAllVersions;
        // The order of the attempts decides, not the order of the offer: 4.0 stands last in the
        // offer but is asked for first, and nothing is asked after it.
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
        // Comparing the whole list also shows that the attempts stop at the first provider that
        // opens.
        QCOMPARE(offer.asked, Providers(expectedAttempts));
        QVERIFY(prompter.Boxes().isEmpty());
        QVERIFY(BD_Access97_Lib::IsOpen());
        BD_Access97_Lib::CloseDatabase();
        QVERIFY(!BD_Access97_Lib::IsOpen());
    }

    // Every kind of file that cannot be opened: seven attempts, one box
    // ending with the last attempt's text, then the end of the program.
    // Pipes, sockets and devices are refused at once, never opened in a way
    // that waits.
    void failure_data()
    {
        QTest::addColumn<QByteArray>("content");  // "<missing>", "<fifo>", ...: no file of that content
        QTest::addColumn<ADODB::ErrorKind>("kind");
        // Zero bytes with a 15-byte signature written over offsets 4 to 18, so the size stays
        // 2048. There are no tables behind it: the signature alone must lead to the AccessFile
        // error.
        QByteArray jet(2048, '\0');
        jet.replace(4, 15, "Standard Jet DB");
        QByteArray ace(2048, '\0');
        ace.replace(4, 15, "Standard ACE DB");
        QTest::newRow("missing file") << QByteArray("<missing>") << ADODB::ErrorKind::Missing;
        QTest::newRow("empty file") << QByteArray() << ADODB::ErrorKind::NotADatabase;
        QTest::newRow("text file") << QByteArray("Chat\nChien\n") << ADODB::ErrorKind::NotADatabase;
        QTest::newRow("Access 97 file") << jet << ADODB::ErrorKind::AccessFile;
        QTest::newRow("Access 2007 file") << ace << ADODB::ErrorKind::AccessFile;
        // The length 16 takes in the zero byte that ends the literal after its 15 letters. The
        // header is thus complete, and it is the 200 letters after it that make the file unusable.
        QByteArray fakeSqlite("SQLite format 3", 16);
        fakeSqlite += QByteArray(200, 'x');
        QTest::newRow("damaged SQLite header") << fakeSqlite << ADODB::ErrorKind::NotADatabase;
        QTest::newRow("folder") << QByteArray("<folder>") << ADODB::ErrorKind::Folder;
        QTest::newRow("named pipe, no writer") << QByteArray("<fifo>") << ADODB::ErrorKind::NotAFile;
        QTest::newRow("socket") << QByteArray("<socket>") << ADODB::ErrorKind::NotAFile;
        QTest::newRow("device") << QByteArray("<device>") << ADODB::ErrorKind::NotAFile;
        QTest::newRow("word file at a path too long for the engine")
            << QByteArray("<long>") << ADODB::ErrorKind::PathTooLong;
    }

    void failure()
    {
        QFETCH(QByteArray, content);
        QFETCH(ADODB::ErrorKind, kind);
        QTemporaryDir dir;
        QString path = QDir(dir.path()).filePath("BD.mdb");
        const QByteArray name = QFile::encodeName(path);
        if (content == "<fifo>") {
            QCOMPARE(::mkfifo(name.constData(), 0644), 0);
        } else if (content == "<socket>") {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // The copy below has no bound of its own. Being strictly shorter also leaves at least
            // one zero byte of the cleared structure to end the path.
            QVERIFY(size_t(name.size()) < sizeof address.sun_path);
            std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
            // Binding is what creates the socket's entry in the folder; the entry remains after
            // the descriptor is closed.
            QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
            ::close(fd);
        } else if (content == "<device>") {
            // This path lies outside the temporary folder, which stays empty; the count of entries
            // further down therefore leaves this case out.
            path = QStringLiteral("/dev/zero");
        } else if (content == "<folder>") {
            QVERIFY(QDir().mkdir(path));
        } else if (content == "<long>") {
            // Folders of 100 letters, five deep: past 504 bytes in all.
            QString folder = dir.path();
            // Each turn adds a slash and 100 letters, so five turns give 505 characters, even
            // before the temporary folder's own path and the file name are counted.
            for (int i = 0; i < 5; ++i)
                folder += QLatin1Char('/') + QString(100, QLatin1Char(static_cast<char>('a' + i)));
            QVERIFY(QDir().mkpath(folder));
            // A real word list is copied there, so the length of the path is the only thing that
            // can stop it from opening.
            const TempDatabase db(SmallWordList());
            path = folder + QStringLiteral("/BD.mdb");
            QVERIFY(QFile::copy(db.Path(), path));
        } else if (content != "<missing>") {
            // Empty content comes here too and makes a file of zero bytes, which is a different
            // case from a missing file.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        const QFileInfo before(path);
        ScriptedPrompter prompter;
        ProviderOffer offer({"4.0"});
        QElapsedTimer timer;
        timer.start();
        BD_Access97_Lib::OpenDatabase(path);
        QCOMPARE(prompter.EndRequests(), 1);
        QCOMPARE(prompter.ExitCode(), 1);
        // At once: a pipe that no program writes into is not waited for.
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
        // The offer accepts 4.0 alone, so six of the seven attempts name a provider it refuses.
        // The error kept must still be the one about the file, not ProviderNotFound.
        QCOMPARE(ADODB::Err().Kind, kind);
        QCOMPARE(offer.asked.size(), 7);
        QCOMPARE(prompter.Boxes().size(), 1);
        const ScriptedPrompter::Box box = prompter.Boxes().first();
        QCOMPARE(box.title, QStringLiteral("Erreur"));
        QCOMPARE(box.flags, 48);
        // The path must appear in the box exactly as it was passed in, followed by the source, the
        // arrow and the description of the error.
        QCOMPARE(box.text,
                 QStringLiteral("Impossible d'ouvrir la base de données: ") + path
                     + QStringLiteral("\r\n\r\nMoteur de base de données-->") + ADODB::Describe(kind));
        QVERIFY(!BD_Access97_Lib::IsOpen());
        // Opening never makes a file, and leaves one that is there as it was.
        if (content == "<missing>") {
            QVERIFY(!QFile::exists(path));
        } else if (!content.startsWith('<')) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), content);
        }
        // QDir::System is needed for the pipe and the socket to be listed at all, and QDir::Hidden
        // would reveal a leftover dot file. A count of one means that nothing was created beside
        // the file.
        if (content != "<long>" && content != "<device>")
            QCOMPARE(QDir(dir.path())
                         .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden)
                         .size(),
                     content == "<missing>" ? 0 : 1);
        QCOMPARE(QFileInfo(path).lastModified(), before.lastModified());
    }

    // The file held by another program at start (a program writing to it,
    // which keeps every reader out): the attempts wait once, at most five
    // seconds in all, and the box then says the file is in use, not that
    // a provider is missing. A lock let go before then is waited for.
    void heldAtStart_data()
    {
        QTest::addColumn<int>("heldMs");
        QTest::addColumn<bool>("opens");
        // The two times lie on either side of the five-second limit: 7000 ms outlasts it, while
        // 1500 ms ends within it.
        QTest::newRow("held 7 s") << 7000 << false;
        QTest::newRow("held 1.5 s") << 1500 << true;
    }

    void heldAtStart()
    {
        QFETCH(int, heldMs);
        QFETCH(bool, opens);
        TempDatabase db(SmallWordList());
        OtherProgram holder;
        QVERIFY(holder.Start(db.Path(), OtherProgram::Hold::Writing, heldMs));

        ScriptedPrompter prompter;
        ProviderOffer offer({"4.0"});
        QElapsedTimer timer;
        timer.start();
        BD_Access97_Lib::OpenDatabase(db.Path());
        // Read before Finish, so that the time the other program takes to end is not counted as
        // waiting.
        const qint64 elapsed = timer.elapsed();
        QVERIFY(holder.Finish());
        QCOMPARE(prompter.Ended(), !opens);
        QCOMPARE(BD_Access97_Lib::IsOpen(), opens);
        if (opens) {
            // The wait takes place inside the first attempt: once the lock is gone, 4.0 opens and
            // no older version is asked for.
            QCOMPARE(offer.asked.size(), 1);
            QVERIFY(prompter.Boxes().isEmpty());
            return;
        }
        // Five seconds of waiting plus one of margin. If each of the seven attempts waited its
        // full five seconds, this would take about 35.
        QVERIFY2(elapsed < 6000, qPrintable(QString::number(elapsed)));
        QCOMPARE(offer.asked.size(), 7);
        QCOMPARE(prompter.Boxes().size(), 1);
        QCOMPARE(ADODB::Err().Kind, ADODB::ErrorKind::Busy);
        QVERIFY(
            prompter.Boxes().first().text.endsWith(QStringLiteral("-->") + ADODB::Describe(ADODB::ErrorKind::Busy)));
        QVERIFY(prompter.Boxes().first().text.contains(QStringLiteral("occupée")));
    }

    // Every text the user can be given for an error, against the table of
    // expected texts.
    void errorTexts()
    {
        for (const ExpectedText& expected : ExpectedTexts())
            QCOMPARE(ADODB::Describe(expected.kind, expected.detail), expected.text);
    }

    // The file itself is a good one, so the providers alone cause the failure. The box names 2.0
    // because the text of the last attempt is the one shown.
    void noProviderOffered()
    {
        TempDatabase db(SmallWordList());
        ScriptedPrompter prompter;
        // An empty offer still sets a check, one that refuses every provider; it is not the same
        // as having no check.
        ProviderOffer offer({});
        BD_Access97_Lib::OpenDatabase(db.Path());
        QCOMPARE(prompter.EndRequests(), 1);
        QCOMPARE(offer.asked, Providers(kAllVersions));
        QCOMPARE(prompter.Boxes().size(), 1);
        QCOMPARE(ADODB::Err().Kind, ADODB::ErrorKind::ProviderNotFound);
        QVERIFY(prompter.Boxes().first().text.endsWith(
            QStringLiteral("\r\n\r\nADODB.Connection-->")
            + ADODB::Describe(ADODB::ErrorKind::ProviderNotFound, QStringLiteral("Microsoft.Jet.OLEDB.2.0"))));
    }

    void unreadableFile()
    {
        // The superuser can read the file whatever its permissions, so the attempt would not fail
        // as expected.
        if (geteuid() == 0)
            QSKIP("permissions do not bind the superuser");
        TempDatabase db(SmallWordList());
        QFile::setPermissions(db.Path(), QFileDevice::WriteOwner);
        // TryConnect makes a single attempt and returns its error text, so no box has to be
        // answered here.
        const QString text = BD_Access97_Lib::TryConnect(db.Path(), QStringLiteral("4.0"));
        // Put back before the comparisons, since a failed one returns from the test at once.
        QFile::setPermissions(db.Path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(ADODB::Err().Kind, ADODB::ErrorKind::Unreadable);
        QCOMPARE(text, QStringLiteral("Moteur de base de données-->") + ADODB::Describe(ADODB::ErrorKind::Unreadable));
    }

    void unusualFolders_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("spaces") << "Mes mots à moi";
        QTest::newRow("accents") << "Élodie_Ñandú_日本";
        QTest::newRow("semicolon and equals") << "a;b=c";
        // This folder looks like further keys of the connection string. If it were split there,
        // another path would be opened or another provider asked for.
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
        // A change made through the connection and then found by db.Rows() proves that the file
        // opened is the one in this folder, not merely that something opened.
        BD_Access97_Lib::RunQuery(QStringLiteral("Update tblMots SET Disponible = 0 Where ID = 1"));
        BD_Access97_Lib::CloseDatabase();
        QCOMPARE(db.Rows().front().disponible, 0);
        // Listed after closing, when the word file must be the only entry left.
        QCOMPARE(QDir(db.Folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"BD.mdb"});
    }

    void errorText_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("expected");
        QTest::newRow("both") << "S"
                              << "D"
                              << "S-->D";
        QTest::newRow("no source") << ""
                                   << "D"
                                   << "-->D";
        QTest::newRow("no description") << "S"
                                        << ""
                                        << "S-->";
        // Even with both texts empty the result is the bare arrow, which keeps a failure distinct
        // from the empty string that means success.
        QTest::newRow("neither") << ""
                                 << ""
                                 << "-->";
    }

    // An attempt fails by its error number alone, whatever its texts.
    void errorText()
    {
        QFETCH(QString, source);
        QFETCH(QString, description);
        TempDatabase db;
        // The check serves here to raise a chosen error in the middle of an attempt. Its return
        // type is written out because the body has no return statement to deduce bool from.
        ADODB::Connection::SetProviderCheck(
            [&](const QString&) -> bool { ADODB::Raise(ADODB::adErrEngine, source, description); });
        const QString text = BD_Access97_Lib::TryConnect(db.Path(), QStringLiteral("4.0"));
        // The check refers to local variables of this test, so it must go before QTEST can return.
        ADODB::Connection::SetProviderCheck({});
        QTEST(text, "expected");
    }

    // An attempt is judged by its own error only, never by one left over.
    void earlierErrorNotReported()
    {
        TempDatabase db;
        // Plants an error as if an earlier attempt had failed. The attempt below must clear the
        // number to 0 and return an empty text, or a good connection would be taken for a failure.
        ADODB::Err().Number = ADODB::adErrProviderNotFound;
        ADODB::Err().Source = QStringLiteral("ancienne");
        QCOMPARE(BD_Access97_Lib::TryConnect(db.Path(), QStringLiteral("4.0")), QString());
        QCOMPARE(ADODB::Err().Number, 0L);
        QVERIFY(BD_Access97_Lib::IsOpen());
    }
};

// Runs with a core application only, so these tests need no display.
QTEST_GUILESS_MAIN(DatabaseOpenTest)
#include "tst_database_open.moc"
