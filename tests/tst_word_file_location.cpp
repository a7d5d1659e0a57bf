// Where the word file is: beside the program or the user's own, made from
// the starter file when missing; the folder of the executable; the mark of
// a file in use.

#include "AccessFixture.h"
#include "AccessStarter.h"
#include "AdoError.h"
#include "BD_Access97_Lib.h"
#include "Commands.h"
#include "ExpectedTexts.h"
#include "FileProbe.h"
#include "FileReplace.h"
#include "Files.h"
#include "ForeignJournal.h"
#include "Places.h"
#include "ScriptedPrompter.h"
#include "SessionEnd.h"
#include "StartFailure.h"
#include "StartWordFile.h"
#include "TempDatabase.h"
#include "TestPlace.h"
#include "WordFileLocation.h"
#include "WordFileLock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <csignal>

#include <fcntl.h>
#include <ftw.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

Q_DECLARE_METATYPE(Platform::NameResult)
Q_DECLARE_METATYPE(WordFileLock::Mark)

namespace {

QByteArray Content(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// An Access word list, and one with no word table.
QByteArray AccessBytes(const QString& fixture) { return Content(AccessFixturePath(fixture)); }

bool Root() { return ::geteuid() == 0; }

// Removes a folder whose name is not UTF-8, which QTemporaryDir cannot.
struct RemovedByBytes {
    QByteArray path;
    ~RemovedByBytes()
    {
        ::nftw(
            path.constData(), [](const char* name, const struct stat*, int, struct FTW*) { return ::remove(name); }, 16,
            FTW_DEPTH | FTW_PHYS);
    }
};

}  // namespace

class WordFileLocationTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ConvertAccessStarters(); }

    // A prefix with bin/ and share/tamberlune/, and a user data folder. An
    // installed program (its folder named bin, the starter's folder beside
    // it) always has the user's own file; another one has the file beside
    // it where it can write there.
    void rule_data()
    {
        QTest::addColumn<QString>("folder");  // the program's folder: "bin", or another name
        QTest::addColumn<bool>("programWritable");
        QTest::addColumn<QString>("beside");    // "", "words"
        QTest::addColumn<QString>("starter");   // "", "words", "access", "access without words" (no tblMots),
                                                // "access without words to draw"
        QTest::addColumn<QString>("userFile");  // "", "words"
        QTest::addColumn<QString>("opened");    // the file the rule names: "beside", "user"
        QTest::addColumn<QString>("expected");  // which file is opened: "beside", "user", "" for none, "own" for
                                                // one the start asks to make from the user's own Access list
        QTest::addColumn<QString>("content");   // what it then holds: "beside", "starter", "user"

        struct Row {
            const char* name;
            const char* folder;
            bool writable;
            const char *beside, *starter, *userFile, *opened, *expected, *content;
        };
        const Row rows[] = {
            {"portable copy", "bin", true, "words", "", "", "beside", "beside", "beside"},
            {"portable copy in another folder, a starter folder beside it", "Tamberlune", true, "words", "words", "",
             "beside", "beside", "beside"},
            {"another folder, no file yet: from the starter", "Tamberlune", true, "", "words", "", "beside", "beside",
             "starter"},
            {"another folder, nothing at all", "Tamberlune", true, "", "", "", "beside", "", ""},
            {"installed, writable bin: the user's file, not the one beside", "bin", true, "words", "words", "words",
             "user", "user", "user"},
            {"installed, writable bin, no file yet: from the starter", "bin", true, "", "words", "", "user", "user",
             "starter"},
            {"installed, writable bin, Access starter file", "bin", true, "", "access", "", "user", "user", "starter"},
            {"writable bin without a starter folder: portable, nothing at all", "bin", true, "", "", "", "beside", "",
             ""},
            {"installed, user file present", "bin", false, "", "words", "words", "user", "user", "user"},
            {"installed, user file absent", "bin", false, "", "words", "", "user", "user", "starter"},
            {"read-only folder, starter beside the program only", "bin", false, "words", "", "", "user", "user",
             "beside"},
            {"installed, both starters: the shared one", "bin", false, "words", "words", "", "user", "user", "starter"},
            {"read-only folder, nothing at all", "bin", false, "", "", "", "user", "", ""},
            {"installed, Access starter file", "bin", false, "", "access", "", "user", "user", "starter"},
            {"installed, Access starter without a word table", "bin", false, "", "access without words", "", "user", "",
             ""},
            // The user's own Access list: converted only once they say yes, at
            // the program's start.
            {"installed, Access starter with no word to draw", "bin", false, "", "access without words to draw", "",
             "user", "", ""},
            {"read-only folder, Access file beside the program only", "bin", false, "access", "", "", "user", "own",
             ""},
            {"read-only folder with a space, Access file beside the program only", "Mes Programmes", false, "access",
             "", "", "user", "own", ""},
        };
        for (const Row& row : rows)
            QTest::newRow(row.name) << row.folder << row.writable << row.beside << row.starter << row.userFile
                                    << row.opened << row.expected << row.content;
    }

    void rule()
    {
        QFETCH(QString, folder);
        QFETCH(bool, programWritable);
        QFETCH(QString, beside);
        QFETCH(QString, starter);
        QFETCH(QString, userFile);
        QFETCH(QString, opened);
        QFETCH(QString, expected);
        QFETCH(QString, content);
        if (!programWritable && Root())
            QSKIP("a folder cannot be read-only for the superuser: run as an ordinary user");

        QTemporaryDir dir;
        const QString bin = dir.filePath(QStringLiteral("préfixe/") + folder);
        const QString data = dir.filePath(QStringLiteral("données"));
        QVERIFY(QDir().mkpath(bin));
        const QString besidePath = bin + QStringLiteral("/BD.mdb");
        const QString starterPath = dir.filePath(QStringLiteral("préfixe/share/tamberlune/depart/BD.mdb"));
        const QString userPath = data + QStringLiteral("/tamberlune/BD.mdb");
        const TempDatabase words(SmallWordList());
        QByteArray bytes[3];  // beside, starter, user: each made different
        if (beside == QLatin1String("words"))
            bytes[0] = words.Bytes() + "beside";
        if (beside == QLatin1String("access"))
            bytes[0] = AccessBytes(QStringLiteral("access2000_words.mdb"));
        if (starter == QLatin1String("words"))
            bytes[1] = words.Bytes() + "starter";
        if (starter == QLatin1String("access"))
            bytes[1] = AccessBytes(QStringLiteral("access2000_words.mdb"));
        if (starter == QLatin1String("access without words"))
            bytes[1] = AccessBytes(QStringLiteral("access2000_no_word_table.mdb"));
        if (starter == QLatin1String("access without words to draw"))
            bytes[1] = AccessBytes(QStringLiteral("access2000_other_types_only.mdb"));
        if (!userFile.isEmpty())
            bytes[2] = words.Bytes() + "user";
        const QString paths[3] = {besidePath, starterPath, userPath};
        for (int i = 0; i < 3; ++i) {
            if (!bytes[i].isEmpty())
                Write(paths[i], bytes[i]);
        }
        if (!programWritable)
            QVERIFY(QFile::setPermissions(bin,
                                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                              | QFile::ReadOther | QFile::ExeOther));

        const ProgramFolder program =
            ProgramFolderOf(QFile::encodeName(bin + QStringLiteral("/tamberlune")), QStringLiteral("essai"));
        QCOMPARE(program.path, bin);
        const WordFileLocation location = LocateWordFile(program, data);
        const QString own = OwnAccessList(location);
        const QString reason = EnsureWordFile(location);
        QString started;
        QString startOwn;
        ScriptedPrompter prompter;
        if (expected == QLatin1String("own"))
            started = StartWordFile(program, data, 300, &startOwn);
        QFile::setPermissions(bin, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QCOMPARE(location.path, opened == QLatin1String("beside") ? besidePath : userPath);
        QCOMPARE(location.perUser, opened == QLatin1String("user"));
        QCOMPARE(own, expected == QLatin1String("own") ? besidePath : QString());
        if (expected == QLatin1String("own")) {
            // Nothing is made without the question: the start hands the list
            // to the window, and the word-list tool says how to convert it.
            QCOMPARE(started, userPath);
            QCOMPARE(startOwn, besidePath);
            QCOMPARE(prompter.Boxes().size(), 0);
            // The command it gives can be typed as it is.
            QVERIFY2(reason.contains(besidePath)
                         && reason.endsWith(QStringLiteral("tamberlune-mots convertir ") + ShellArgument(besidePath)),
                     qPrintable(reason));
            QVERIFY2(reason.contains(QStringLiteral("Access\u00A0: lancez")), qPrintable(reason));
            QVERIFY(!QFileInfo::exists(location.path));
            QCOMPARE(Content(besidePath), bytes[0]);
            return;
        }
        if (expected.isEmpty()) {
            QVERIFY(!reason.isEmpty());
            QVERIFY2(reason.contains(QDir::cleanPath(starterPath)), qPrintable(reason));
            QVERIFY(!QFileInfo::exists(location.path));
            if (!bytes[1].isEmpty()) {  // a starter that was refused: left as it was, nothing made
                QCOMPARE(Content(starterPath), bytes[1]);
                QVERIFY2(reason.contains(QStringLiteral("tblMots")), qPrintable(reason));
                QVERIFY(QDir(QFileInfo(location.path).path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
            }
            const QString text = StartFailureText(location.shown, reason);
            QVERIFY(text.startsWith(QStringLiteral("Impossible d'ouvrir la base de données: ") + location.shown
                                    + QStringLiteral("\r\n\r\n")));
            return;
        }
        QVERIFY2(reason.isEmpty(), qPrintable(reason));
        const int source = content == QLatin1String("beside") ? 0 : content == QLatin1String("starter") ? 1 : 2;
        const QString sourcePath = paths[source];
        if (ADODB::ProbeFile(sourcePath) == ADODB::FileKind::Access) {
            // An Access starter is converted: the user's file is a word file
            // of the program's own kind, with the starter's words.
            QCOMPARE(ADODB::ProbeFile(location.path), ADODB::FileKind::SQLite);
            QCOMPARE(IntegrityOf(location.path), QStringLiteral("ok"));
            QCOMPARE(Described(RowsOf(location.path)), WordListRows());
        } else {
            QCOMPARE(Content(location.path), bytes[source]);
        }
        // Nothing half-made is left beside it, and the starter is untouched.
        QCOMPARE(QDir(QFileInfo(location.path).path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
        if (!bytes[1].isEmpty())
            QCOMPARE(Content(starterPath), bytes[1]);
    }

    // A journal of another list beside the former word file is not moved
    // with it, nor played into it: it is set aside where it was, and the
    // box of the move says where.
    void formerFileWithAnotherListsJournal()
    {
        QTemporaryDir dir;
        const QString bin = dir.filePath(QStringLiteral("préfixe/bin"));
        const QString former = bin + QStringLiteral("/BD.mdb");
        const QString data = dir.filePath(QStringLiteral("données"));
        const QString user = data + QStringLiteral("/tamberlune/BD.mdb");
        const TempDatabase words(SmallWordList());
        Write(dir.filePath(QStringLiteral("préfixe/share/tamberlune/depart/BD.mdb")), words.Bytes());
        Write(former, words.Bytes());
        const TempDatabase other(NumberedWords(500, 500, 500));
        const QByteArray journal = ForeignJournal(other.Bytes());
        Write(former + QStringLiteral("-journal"), journal);
        const ProgramFolder program =
            ProgramFolderOf(QFile::encodeName(bin + QStringLiteral("/tamberlune")), QStringLiteral("essai"));
        ScriptedPrompter prompter;
        QCOMPARE(StartWordFile(program, data, 0), user);
        QCOMPARE(Content(user), words.Bytes());
        const QStringList left = QDir(bin).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(left.size(), 1);
        QVERIFY2(left.first().startsWith(QStringLiteral("BD.mdb-journal.autre-liste-")), qPrintable(left.first()));
        QCOMPARE(Content(bin + QLatin1Char('/') + left.first()), journal);
        QCOMPARE(prompter.Boxes().size(), 1);
        QVERIFY2(prompter.Boxes()[0].text.contains(bin + QLatin1Char('/') + left.first()),
                 qPrintable(prompter.Boxes()[0].text));
    }

    // A portable copy on a folder it cannot write, with its own list beside
    // it: the user's list is opened. When the user had one already, the
    // start says so once for that list, naming both; when the user's list
    // is made from it, nothing is said, then or later.
    void portableListOnAReadOnlyFolder_data()
    {
        QTest::addColumn<bool>("userFileThere");
        QTest::newRow("the user's own list there already") << true;
        QTest::newRow("no list of the user's yet") << false;
    }

    void portableListOnAReadOnlyFolder()
    {
        QFETCH(bool, userFileThere);
        if (Root())
            QSKIP("a folder cannot be read-only for the superuser: run as an ordinary user");
        QTemporaryDir dir;
        const QString data = dir.filePath(QStringLiteral("données"));
        const QString user = data + QStringLiteral("/tamberlune/BD.mdb");
        const TempDatabase words(SmallWordList());
        if (userFileThere)
            Write(user, words.Bytes());
        // Two sticks, each with a list of its own.
        QStringList sticks;
        for (const char* name : {"clé", "autre clé"}) {
            const QString bin = dir.filePath(QString::fromUtf8(name) + QStringLiteral("/Tamberlune"));
            Write(bin + QStringLiteral("/BD.mdb"), TempDatabase(NumberedWords(5, 5, 5)).Bytes());
            QVERIFY(QFile::setPermissions(bin, QFile::ReadOwner | QFile::ExeOwner));
            sticks << bin;
        }
        const auto start = [&](const QString& bin) {
            ScriptedPrompter prompter;
            prompter.Answer(vbOK);
            const ProgramFolder program =
                ProgramFolderOf(QFile::encodeName(bin + QStringLiteral("/tamberlune")), QStringLiteral("essai"));
            const QString started = StartWordFile(program, data, 0);
            const QList<ScriptedPrompter::Box> boxes = prompter.Boxes();
            return std::make_pair(started, boxes);
        };
        auto [opened, boxes] = start(sticks.at(0));
        QCOMPARE(opened, user);
        QCOMPARE(boxes.size(), userFileThere ? 1 : 0);
        if (userFileThere) {
            QCOMPARE(boxes.front().title, QStringLiteral("Information"));
            QCOMPARE(boxes.front().flags, 64);
            QVERIFY2(boxes.front().text.contains(QStringLiteral("la liste de mots ouverte est la vôtre, ") + user),
                     qPrintable(boxes.front().text));
            QVERIFY2(boxes.front().text.contains(sticks.at(0) + QStringLiteral("/BD.mdb, qui n'est que lue")),
                     qPrintable(boxes.front().text));
            QCOMPARE(Content(user), words.Bytes());
        }
        // Said once for that list.
        std::tie(opened, boxes) = start(sticks.at(0));
        QCOMPARE(opened, user);
        QCOMPARE(boxes.size(), 0);
        // Another stick's list is told of in its turn: the user's list is
        // there now, whatever it was made from.
        std::tie(opened, boxes) = start(sticks.at(1));
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes.front().text.contains(sticks.at(1)));
        for (const QString& bin : sticks)
            QFile::setPermissions(bin, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // An older version kept the words of an installed program beside it
    // when it could write in bin/ (~/.local/bin/BD.mdb). The first start
    // that finds that file, and nothing in the user's own place, moves it
    // there with what a killed program left in its journal, and says so
    // once; a portable copy keeps its file; a file another program has open
    // is left where it is, and the start says why.
    void formerFileMoved_data()
    {
        QTest::addColumn<QString>("folder");   // the program's folder
        QTest::addColumn<QString>("setUp");    // "", "user file there", "in use", "journal", "read-only bin"
        QTest::addColumn<QString>("outcome");  // "moved", "stays", "refused"
        QTest::newRow("installed: moved") << "bin"
                                          << ""
                                          << "moved";
        QTest::newRow("installed, with a journal: moved with its words") << "bin"
                                                                         << "journal"
                                                                         << "moved";
        QTest::newRow("installed, the user's own file there already") << "bin"
                                                                      << "user file there"
                                                                      << "stays";
        QTest::newRow("installed, the file open in another program") << "bin"
                                                                     << "in use"
                                                                     << "refused";
        QTest::newRow("installed, bin/ read-only") << "bin"
                                                   << "read-only bin"
                                                   << "stays";
        QTest::newRow("a portable copy keeps its file") << "Tamberlune"
                                                        << ""
                                                        << "stays";
    }

    void formerFileMoved()
    {
        QFETCH(QString, folder);
        QFETCH(QString, setUp);
        QFETCH(QString, outcome);
        if (setUp == QLatin1String("read-only bin") && Root())
            QSKIP("a folder cannot be read-only for the superuser: run as an ordinary user");
        QTemporaryDir dir;
        const QString bin = dir.filePath(QStringLiteral("préfixe/") + folder);
        const QString former = bin + QStringLiteral("/BD.mdb");
        const QString data = dir.filePath(QStringLiteral("données"));
        const QString user = data + QStringLiteral("/tamberlune/BD.mdb");
        const TempDatabase words(SmallWordList());
        const QByteArray starterBytes = words.Bytes() + "starter";
        Write(dir.filePath(QStringLiteral("préfixe/share/tamberlune/depart/BD.mdb")), starterBytes);
        QByteArray formerBytes = words.Bytes() + "former";
        Write(former, formerBytes);
        if (setUp == QLatin1String("user file there"))
            Write(user, words.Bytes() + "user");
        if (setUp == QLatin1String("journal")) {
            // A word only in the journal, as a program killed left it.
            const QString copy = dir.filePath(QStringLiteral("copie.mdb"));
            QVERIFY(QFile::copy(words.Path(), copy));
            sqlite3* db = nullptr;
            QCOMPARE(sqlite3_open_v2(copy.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
            sqlite3_exec(db,
                         "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                         "INSERT INTO tblMots (Mot, IDType) VALUES ('Journalisé', 1)",
                         nullptr, nullptr, nullptr);
            QVERIFY(QFile::remove(former));
            QVERIFY(QFile::copy(copy, former));
            QVERIFY(QFile::copy(copy + QStringLiteral("-wal"), former + QStringLiteral("-wal")));
            sqlite3_close(db);
            formerBytes = Content(former);
        }
        if (setUp == QLatin1String("in use"))
            QCOMPARE(WordFileLock::HoldWhileRunning(former, 0), WordFileLock::Mark::Held);
        if (setUp == QLatin1String("read-only bin"))
            QVERIFY(QFile::setPermissions(bin, QFile::ReadOwner | QFile::ExeOwner));
        const ProgramFolder program =
            ProgramFolderOf(QFile::encodeName(bin + QStringLiteral("/tamberlune")), QStringLiteral("essai"));

        ScriptedPrompter prompter;
        const QString started = StartWordFile(program, data, 0);
        QFile::setPermissions(bin, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (outcome == QLatin1String("refused")) {
            QVERIFY(started.isEmpty());
            QCOMPARE(prompter.ExitCode(), 1);
            QCOMPARE(prompter.Boxes().size(), 1);
            QCOMPARE(prompter.Boxes()[0].flags, 48);
            QVERIFY(prompter.Boxes()[0].text.startsWith(StartFailureText(user, QString())));
            QVERIFY2(prompter.Boxes()[0].text.contains(former), qPrintable(prompter.Boxes()[0].text));
            QVERIFY2(prompter.Boxes()[0].text.contains(QStringLiteral("un autre programme l'a ouvert")),
                     qPrintable(prompter.Boxes()[0].text));
            QCOMPARE(Content(former), formerBytes);
            QVERIFY(!QFileInfo::exists(user));
            return;
        }
        QVERIFY(!prompter.Ended());
        if (outcome == QLatin1String("stays")) {
            QVERIFY(prompter.Boxes().isEmpty());
            QCOMPARE(Content(former), formerBytes);
            QCOMPARE(started, folder == QLatin1String("bin") ? user : former);
            if (setUp == QLatin1String("read-only bin"))
                QCOMPARE(Content(user), starterBytes);
            return;
        }
        QCOMPARE(started, user);
        QCOMPARE(prompter.Boxes().size(), 1);
        QCOMPARE(prompter.Boxes()[0].flags, 64);
        QVERIFY2(prompter.Boxes()[0].text.contains(former) && prompter.Boxes()[0].text.contains(user),
                 qPrintable(prompter.Boxes()[0].text));
        QVERIFY(!QFileInfo::exists(former));
        QCOMPARE(QDir(bin).entryList(QDir::Files | QDir::Hidden), QStringList());
        if (setUp == QLatin1String("journal")) {
            QCOMPARE(IntegrityOf(user), QStringLiteral("ok"));
            bool found = false;
            for (const StoredRow& row : RowsOf(user))
                found = found || row.mot == QStringLiteral("Journalisé");
            QVERIFY(found);
        } else {
            QCOMPARE(Content(user), formerBytes);
        }
        // Once only: the next start opens the moved file, with no box.
        ScriptedPrompter again;
        QCOMPARE(StartWordFile(program, data, 0), user);
        QVERIFY(again.Boxes().isEmpty());
    }

    // Installed with the prefix ~/.local, the program's starter lies in the
    // user's own data folder. A program installed for all users, run by that
    // user, must make its own word file beside it, not take that starter for
    // it: the next installation would write over the user's words.
    void starterApartFromUserFile()
    {
        if (Root())
            QSKIP("a folder cannot be read-only for the superuser: run as an ordinary user");
        QTemporaryDir dir;
        const QString local = dir.filePath(QStringLiteral(".local"));
        const QString system = dir.filePath(QStringLiteral("usr"));
        const TempDatabase words(SmallWordList());
        const QByteArray localStarter = words.Bytes() + "local";
        const QByteArray systemStarter = words.Bytes() + "system";
        Write(local + QStringLiteral("/share/tamberlune/depart/BD.mdb"), localStarter);
        Write(system + QStringLiteral("/share/tamberlune/depart/BD.mdb"), systemStarter);
        QVERIFY(QDir().mkpath(local + QStringLiteral("/bin")));
        QVERIFY(QDir().mkpath(system + QStringLiteral("/bin")));
        QVERIFY(QFile::setPermissions(system + QStringLiteral("/bin"), QFile::ReadOwner | QFile::ExeOwner));

        const QString userData = local + QStringLiteral("/share");
        const WordFileLocation installed = LocateWordFile(
            ProgramFolderOf(QFile::encodeName(system + QStringLiteral("/bin/tamberlune")), QStringLiteral("essai")),
            userData);
        const WordFileLocation personal = LocateWordFile(
            ProgramFolderOf(QFile::encodeName(local + QStringLiteral("/bin/tamberlune")), QStringLiteral("essai")),
            userData);
        const QString reason = EnsureWordFile(installed);
        QFile::setPermissions(system + QStringLiteral("/bin"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QVERIFY2(reason.isEmpty(), qPrintable(reason));
        QVERIFY(installed.perUser);
        for (const QString& starter : personal.starters)
            QVERIFY(QDir::cleanPath(starter) != QDir::cleanPath(installed.path));
        QCOMPARE(Content(installed.path), systemStarter);
        QCOMPARE(Content(personal.starters.first()), localStarter);
    }

    // The user's data folder is always absolute: a relative XDG_DATA_HOME
    // or HOME would make the word file depend on the current folder.
    void userDataFolder_data()
    {
        QTest::addColumn<QByteArray>("dataHome");  // XDG_DATA_HOME
        QTest::addColumn<QByteArray>("home");      // HOME
        QTest::addColumn<QString>("expected");     // "" for the system's home folder of the user
        QTest::newRow("XDG_DATA_HOME") << QByteArray("/données/à moi") << QByteArray("/home/u")
                                       << QStringLiteral("/données/à moi");
        QTest::newRow("XDG_DATA_HOME unset")
            << QByteArray() << QByteArray("/home/u") << QStringLiteral("/home/u/.local/share");
        QTest::newRow("XDG_DATA_HOME relative")
            << QByteArray("données") << QByteArray("/home/u") << QStringLiteral("/home/u/.local/share");
        QTest::newRow("XDG_DATA_HOME with a tilde")
            << QByteArray("~/données") << QByteArray("/home/u/") << QStringLiteral("/home/u/.local/share");
        QTest::newRow("both relative") << QByteArray("données") << QByteArray("maison") << QString();
        // Without HOME the toolkit would answer the root of the disk.
        QTest::newRow("both unset") << QByteArray() << QByteArray() << QString();
        QTest::newRow("HOME at the root") << QByteArray() << QByteArray("/") << QString();
        QTest::newRow("XDG_DATA_HOME at the root")
            << QByteArray("/") << QByteArray("/home/u") << QStringLiteral("/home/u/.local/share");
    }

    void userDataFolder()
    {
        QFETCH(QByteArray, dataHome);
        QFETCH(QByteArray, home);
        QFETCH(QString, expected);
        const QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
        const QByteArray savedHome = qgetenv("HOME");
        const bool hadDataHome = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        if (dataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", dataHome);
        if (home.isNull())
            qunsetenv("HOME");
        else
            qputenv("HOME", home);
        const QString folder = UserDataFolder();
        if (hadDataHome)
            qputenv("XDG_DATA_HOME", savedDataHome);
        else
            qunsetenv("XDG_DATA_HOME");
        qputenv("HOME", savedHome);

        if (expected.isEmpty()) {
            const struct passwd* user = ::getpwuid(::getuid());
            QVERIFY(user);
            const QString known = QDir::cleanPath(QFile::decodeName(user->pw_dir));
            // A user whose home is the root of the disk has no data folder.
            if (known != QLatin1String("/"))
                expected = known + QStringLiteral("/.local/share");
        }
        QCOMPARE(folder, expected);
        QVERIFY(folder.isEmpty() || QDir::isAbsolutePath(folder));
        QVERIFY(!folder.startsWith(QStringLiteral("/.")));
    }

    // Without any folder of the user's own, there is no word file, and the
    // reason says so: never a file at the root of the disk.
    void noUserDataFolder()
    {
        WordFileLocation location;
        location.perUser = true;
        location.shown = QStringLiteral("$XDG_DATA_HOME/tamberlune/BD.mdb");
        const QString reason = EnsureWordFile(location);
        QVERIFY2(reason.contains(QStringLiteral("dossier de données est introuvable")), qPrintable(reason));
        QVERIFY(!QFileInfo::exists(QStringLiteral("/tamberlune")));
    }

    // Without the means to read it, an Access starter is refused, never
    // copied as it is: the user's file would not open.
    void accessStarterWithoutReader()
    {
        SetAccessStarterConverter(nullptr);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("BD.mdb"));
        QString error;
        const bool made = CreateFromStarter(AccessFixturePath(QStringLiteral("access2000_words.mdb")), target, &error);
        ConvertAccessStarters();
        QVERIFY(!made);
        QVERIFY2(error.contains(QStringLiteral("fichier Access")), qPrintable(error));
        QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    // A folder whose name is not UTF-8 is found and used all the same.
    void folderNameNotUtf8()
    {
        QTemporaryDir dir;
        const QByteArray root = QFile::encodeName(dir.path());
        const QByteArray prefix = root
            + "/pr\xe9"
              "fixe\xff";
        const QByteArray bin = prefix + "/bin";
        const RemovedByBytes cleanUp{prefix};
        for (const char* folder : {"", "/bin", "/share", "/share/tamberlune", "/share/tamberlune/depart"})
            QCOMPARE(::mkdir((prefix + folder).constData(), 0755), 0);
        const TempDatabase words(SmallWordList());
        {
            const int fd = ::open((prefix + "/share/tamberlune/depart/BD.mdb").constData(), O_WRONLY | O_CREAT, 0644);
            QVERIFY(fd >= 0);
            const QByteArray bytes = words.Bytes();
            QCOMPARE(::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())), ssize_t(bytes.size()));
            ::close(fd);
        }
        const ProgramFolder program = ProgramFolderOf(bin + "/tamberlune", QStringLiteral("essai"));
        QVERIFY(!program.path.isEmpty());
        QVERIFY(program.shown.contains(QStringLiteral("fixe")));
        // Installed there: the user's own file, made from the starter found
        // through that folder.
        const WordFileLocation location = LocateWordFile(program, dir.filePath(QStringLiteral("données")));
        QVERIFY(location.perUser);
        QCOMPARE(location.path, dir.filePath(QStringLiteral("données/tamberlune/BD.mdb")));
        const QString reason = EnsureWordFile(location);
        QVERIFY2(reason.isEmpty(), qPrintable(reason));
        QCOMPARE(Content(location.path), words.Bytes());
        struct stat st {};
        QCOMPARE(::stat((bin + "/BD.mdb").constData(), &st), -1);
    }

    void folderNotFound_data()
    {
        QTest::addColumn<QByteArray>("executable");
        QTest::newRow("relative path") << QByteArray("tamberlune");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("folder gone") << QByteArray("/nulle/part/ici/tamberlune");
    }

    void folderNotFound()
    {
        QFETCH(QByteArray, executable);
        const ProgramFolder program = ProgramFolderOf(executable, QStringLiteral("/proc/self/exe"));
        QVERIFY(program.path.isEmpty());
        QCOMPARE(program.tried, QStringLiteral("/proc/self/exe"));
    }

    // This test program's own folder, found from its real path.
    void ownFolder()
    {
        const ProgramFolder program = FindProgramFolder();
        QCOMPARE(program.path, QCoreApplication::applicationDirPath());
    }

    // A kill while the user's file is being made leaves no file or the
    // whole file under its name, never a part of it: copied from a word
    // file, or converted from an Access file.
    void creationKilled_data()
    {
        QTest::addColumn<bool>("access");
        QTest::newRow("word file") << false;
        QTest::newRow("Access file") << true;
    }

    void creationKilled()
    {
        QFETCH(bool, access);
        QTemporaryDir dir;
        QString starter = dir.filePath(QStringLiteral("starter.mdb"));
        QRandomGenerator random(0x51a7e);
        QByteArray expected;
        if (access) {
            starter = AccessFixturePath(QStringLiteral("access2000_3000_words.mdb"));
        } else {
            QByteArray bytes(24 << 20, '\0');
            for (qsizetype i = 0; i < bytes.size(); i += 4096)
                bytes[i] = static_cast<char>(random.generate());
            Write(starter, bytes);
            expected = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
        }

        // How long one creation takes, to spread the kills over it.
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(QProcess::execute(TestAsset(QStringLiteral(CREATE_HELPER_PATH)),
                                   {starter, dir.filePath(QStringLiteral("mesure/BD.mdb"))}),
                 0);
        const qint64 oneRun = qMax<qint64>(timer.elapsed(), 20);
        int whole = 0, none = 0;
        for (int trial = 0; trial < 20; ++trial) {
            const QString target = dir.filePath(QStringLiteral("essai%1/BD.mdb").arg(trial));
            QProcess helper;
            helper.start(TestAsset(QStringLiteral(CREATE_HELPER_PATH)), {starter, target});
            QVERIFY(helper.waitForStarted());
            QTest::qSleep(static_cast<int>(random.bounded(2 * oneRun + 1)));
            ::kill(static_cast<pid_t>(helper.processId()), SIGKILL);
            helper.waitForFinished();
            if (!QFileInfo::exists(target)) {
                ++none;
                continue;
            }
            ++whole;
            if (access) {
                QCOMPARE(IntegrityOf(target), QStringLiteral("ok"));
                QCOMPARE(Described(RowsOf(target)), ThreeThousandWordRows());
            } else {
                QCOMPARE(QCryptographicHash::hash(Content(target), QCryptographicHash::Sha1), expected);
            }
        }
        qInfo("one creation took %lld ms; after 20 kills: %d whole files, %d none", oneRun, whole, none);
    }

    // The program's mark keeps the tool out, whatever other handles of the
    // file are opened and closed, and leaves the engine's own locking alone.
    // Another program's lock on the word file is told from the tool's mark:
    // it is not waited for as the tool is, and never named as the tool. The
    // opening of the file then waits for it, once.
    void foreignLockAtStart_data()
    {
        QTest::addColumn<QString>("lock");
        QTest::addColumn<WordFileLock::Mark>("mark");
        QTest::newRow("lockf on the whole file") << "lockf" << WordFileLock::Mark::OtherProgram;
        QTest::newRow("an open file's lock on the whole file") << "whole" << WordFileLock::Mark::OtherProgram;
        QTest::newRow("an open file's lock on the mark and past it") << "past" << WordFileLock::Mark::OtherProgram;
        QTest::newRow("the tool's claim") << "tool" << WordFileLock::Mark::ToolBusy;
    }

    void foreignLockAtStart()
    {
        QFETCH(QString, lock);
        QFETCH(WordFileLock::Mark, mark);
        const TempDatabase db(SmallWordList());
        const int fd = ::open(QFile::encodeName(db.Path()).constData(), O_RDWR | O_CLOEXEC);
        QVERIFY(fd >= 0);
        WordFileLock::ExclusiveClaim tool;
        if (lock == QLatin1String("lockf")) {
            QCOMPARE(::lockf(fd, F_LOCK, 0), 0);
        } else if (lock == QLatin1String("tool")) {
            QCOMPARE(tool.Take(db.Path()), WordFileLock::Claim::Claimed);
        } else {
            struct flock range {};
            range.l_type = F_WRLCK;
            range.l_whence = SEEK_SET;
            range.l_start = lock == QLatin1String("whole") ? 0 : WordFileLock::kInUseByte;
            range.l_len = lock == QLatin1String("whole") ? 0 : 2;
            QCOMPARE(::fcntl(fd, F_OFD_SETLK, &range), 0);
        }
        ScriptedPrompter prompter;
        QElapsedTimer waited;
        waited.start();
        const WordFileLock::Mark got = WordFileLock::HoldWhileRunning(db.Path(), 1500);
        const qint64 elapsed = waited.elapsed();
        QCOMPARE(got, mark);
        if (mark == WordFileLock::Mark::OtherProgram) {
            QVERIFY2(elapsed < 1000, qPrintable(QString::number(elapsed)));
            // The start goes on to the opening, with no word of the tool.
            QVERIFY(MarkWordFileOpen(db.Path(), 1500));
            QVERIFY(prompter.Boxes().isEmpty());
        } else {
            QVERIFY(!MarkWordFileOpen(db.Path(), 0));
            QVERIFY(prompter.Boxes().value(0).text.contains(QStringLiteral("tamberlune-mots")));
        }
        ::close(fd);
    }

    void inUseMark()
    {
        const TempDatabase db(SmallWordList());
        {
            WordFileLock::ExclusiveClaim claim;
            QCOMPARE(claim.Take(db.Path()), WordFileLock::Claim::Claimed);
            // While the tool has the file, the program waits for it.
            QElapsedTimer waited;
            waited.start();
            QCOMPARE(WordFileLock::HoldWhileRunning(db.Path(), 200), WordFileLock::Mark::ToolBusy);
            QVERIFY(waited.elapsed() >= 200);
        }
        {
            // Asked to end meanwhile, the program waits no longer.
            WordFileLock::ExclusiveClaim claim;
            QCOMPARE(claim.Take(db.Path()), WordFileLock::Claim::Claimed);
            Platform::AskSessionEnd();
            QElapsedTimer waited;
            waited.start();
            const WordFileLock::Mark mark = WordFileLock::HoldWhileRunning(db.Path(), 10000);
            Platform::ClearSessionEndAsked();
            QCOMPARE(mark, WordFileLock::Mark::ToolBusy);
            QVERIFY2(waited.elapsed() < 5000, qPrintable(QString::number(waited.elapsed())));
        }
        db.Open();
        QCOMPARE(WordFileLock::HoldWhileRunning(db.Path(), 0), WordFileLock::Mark::Held);
        QCOMPARE(WordFileLock::HoldWhileRunning(db.Path(), 0),
                 WordFileLock::Mark::Held);  // a second copy of the program
        {
            QFile other(db.Path());
            QVERIFY(other.open(QIODevice::ReadOnly));
        }
        WordFileLock::ExclusiveClaim claim;
        QCOMPARE(claim.Take(db.Path()), WordFileLock::Claim::InUse);
        db.Exec(QStringLiteral("INSERT INTO tblMots (Mot, IDType) VALUES ('Essai', 1)"));
        QCOMPARE(db.IntegrityCheck(), QStringLiteral("ok"));
        QCOMPARE(claim.Take(db.Folder() + QStringLiteral("/absent.mdb")), WordFileLock::Claim::Missing);
    }

    // A file put in place under a name never replaces what another process
    // put there a moment before, even where there are no hard links.
    void renameWithoutReplacing_data()
    {
        QTest::addColumn<QString>("there");  // "", "file", "dangling link"
        QTest::addColumn<Platform::NameResult>("result");
        QTest::newRow("name free") << "" << Platform::NameResult::Done;
        QTest::newRow("a file there") << "file" << Platform::NameResult::Taken;
        QTest::newRow("a link to nothing there") << "dangling link" << Platform::NameResult::Taken;
    }

    void renameWithoutReplacing()
    {
        QFETCH(QString, there);
        QFETCH(Platform::NameResult, result);
        QTemporaryDir dir;
        const QString from = dir.filePath(QStringLiteral(".BD.mdb.tmp"));
        const QString to = dir.filePath(QStringLiteral("BD.mdb"));
        Write(from, "nouveau");
        if (there == QLatin1String("file"))
            Write(to, "déjà là");
        else if (!there.isEmpty())
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("absent")), to));
        QCOMPARE(Platform::RenameWithoutReplacing(from, to), result);
        if (result == Platform::NameResult::Done) {
            QVERIFY(!QFileInfo::exists(from));
            QCOMPARE(Content(to), QByteArray("nouveau"));
        } else {
            QCOMPARE(Content(from), QByteArray("nouveau"));
            QCOMPARE(Content(to), there == QLatin1String("file") ? QByteArray("déjà là") : QByteArray());
        }
    }

    // The start as the program makes it, from the folder of its executable
    // to the opened file: what sits there as BD.mdb is told at once, never
    // waited for; a file that the word-list tool is changing is waited for,
    // then the start ends saying so.
    void start_data()
    {
        QTest::addColumn<QString>("beside");  // "words", "fifo", "device"
        QTest::addColumn<bool>("toolHasIt");
        QTest::addColumn<ADODB::ErrorKind>("kind");  // of the opening
        QTest::addColumn<bool>("opened");
        QTest::newRow("a word file") << "words" << false << ADODB::ErrorKind::None << true;
        QTest::newRow("a named pipe with no writer") << "fifo" << false << ADODB::ErrorKind::NotAFile << false;
        QTest::newRow("a link to a device") << "device" << false << ADODB::ErrorKind::NotAFile << false;
        QTest::newRow("changed by tamberlune-mots") << "words" << true << ADODB::ErrorKind::None << false;
        QTest::newRow("no file and no starter") << "none" << false << ADODB::ErrorKind::None << false;
    }

    void start()
    {
        QFETCH(QString, beside);
        QFETCH(bool, toolHasIt);
        QFETCH(ADODB::ErrorKind, kind);
        QFETCH(bool, opened);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("BD.mdb"));
        const TempDatabase words(SmallWordList());
        if (beside == QLatin1String("words"))
            QVERIFY(QFile::copy(words.Path(), path));
        else if (beside == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        else if (beside == QLatin1String("device"))
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        WordFileLock::ExclusiveClaim tool;
        if (toolHasIt)
            QCOMPARE(tool.Take(path), WordFileLock::Claim::Claimed);
        const ProgramFolder program =
            ProgramFolderOf(QFile::encodeName(dir.filePath(QStringLiteral("tamberlune"))), QStringLiteral("essai"));
        ScriptedPrompter prompter;
        ADODB::Err().Clear();
        QElapsedTimer timer;
        timer.start();
        const QString started = StartWordFile(program, dir.filePath(QStringLiteral("données")), 300);
        if (!started.isEmpty())
            BD_Access97_Lib::OpenDatabase(started);
        const int exitCode = prompter.Ended() ? prompter.ExitCode() : 0;
        const qint64 took = timer.elapsed();
        QVERIFY2(took < 2000, qPrintable(QString::number(took)));
        QCOMPARE(took >= 300, toolHasIt);
        const bool open = BD_Access97_Lib::IsOpen();
        if (open)
            BD_Access97_Lib::CloseDatabase();
        BD_Access97_Lib::ReleaseConnection();
        QCOMPARE(open, opened);
        QCOMPARE(ADODB::Err().Kind, kind);
        QCOMPARE(exitCode, opened ? 0 : 1);
        QCOMPARE(prompter.Boxes().size(), opened ? 0 : 1);
        if (opened)
            return;
        const ScriptedPrompter::Box box = prompter.Boxes().first();
        QCOMPARE(box.title, QStringLiteral("Erreur"));
        QCOMPARE(box.flags, 48);
        // The form of the opening's own box: the path, two line breaks, then
        // the source and the reason, with what to do.
        const QStringList parts = box.text.split(QStringLiteral("\r\n\r\n"));
        QCOMPARE(parts.size(), 2);
        QVERIFY2(parts[1].startsWith(QStringLiteral("Moteur de base de données-->")), qPrintable(parts[1]));
        if (beside == QLatin1String("none")) {
            QCOMPARE(parts[0], QStringLiteral("Impossible d'ouvrir la base de données: ") + path);
            QVERIFY2(parts[1].startsWith(QStringLiteral("Moteur de base de données-->Le fichier n'existe pas, et "
                                                        "aucune liste de départ n'a été trouvée pour le créer")),
                     qPrintable(parts[1]));
            QVERIFY2(parts[1].endsWith(QStringLiteral("Copiez-y un fichier BD.mdb de votre liste, ou réinstallez "
                                                      "le programme, qui remet sa liste de départ.")),
                     qPrintable(parts[1]));
        }
        if (toolHasIt) {
            QVERIFY(box.text.startsWith(StartFailureText(path, QString())));
            QVERIFY2(box.text.contains(QStringLiteral("en cours de modification par tamberlune-mots")),
                     qPrintable(box.text));
        }
    }
};

QTEST_GUILESS_MAIN(WordFileLocationTest)
#include "tst_word_file_location.moc"
