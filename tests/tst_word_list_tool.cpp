// The word-list tool: each command, every refusal (nothing changed), and
// the numbered backups of the list it replaces.

#include "AccessFixture.h"
#include "ForeignJournal.h"
#include "SmallDisk.h"
#include "TempDatabase.h"
#include "WordCharacters.h"
#include "WordFileLock.h"
#include "WordListTool.h"
#include "WordTable.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Result of one run of the tool. The two streams are kept apart so that a test can say where a
// message has to appear, and code starts at -1 until Tool() stores what RunWordListTool returned.
struct Run {
    int code = -1;
    QString out, err;
};

// Where the tool would ask for a password: by default, as when it is not
// started from a terminal, nobody can be asked (a test run from one must
// never wait for a line typed there).
Platform::SecretRead NoTerminal(const QString&, QString&) { return Platform::SecretRead::NoTerminal; }

// Runs the tool inside the test's own process, with strings in place of the three standard
// streams. What a test sets up in this process, such as the mark of WordFileLock or the key
// ceiling of WordTable, is therefore in force during the run too. The input is taken by value
// because QTextStream needs a string it can point at.
Run Tool(const WordFileLocation& location, const QStringList& arguments, QString input = QString(),
         const SecretAsker& askSecret = NoTerminal)
{
    // Declared before the streams because they keep pointers to its two strings: locals are
    // destroyed in reverse order, so the strings outlive the streams writing into them.
    Run run;
    QTextStream in(&input, QIODevice::ReadOnly);
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.code = RunWordListTool(arguments, location, in, out, err, askSecret);
    return run;
}

// A file that is missing or can't be opened gives the same empty array as an empty file. Two equal
// results therefore don't prove that the file exists, and the tests that need this also compare
// Entries() or the exit code.
QByteArray Content(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the file or empties the one already there, and closes it on return, so the tool then
// finds the bytes on disk. On a failed open QVERIFY records the failure but leaves only this
// function: the caller goes on to its next line.
void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The words of a file, as "type<TAB>word" lines.
QStringList Words(const QString& path)
{
    // The words are read by the tool's own exporter, from a copy in a folder of its own, so that
    // reading can't alter the file under test or what lies beside it. The exit code isn't looked
    // at: a file that can't be exported gives an empty list, which the callers notice by its size
    // or its content.
    QStringList words;
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("copie.mdb"));
    QFile::copy(path, copy);
    // Words may still be only in the write-ahead log, and SQLite finds that log by the name of the
    // database with "-wal" added, hence the matching name for the copy. Without such a log the
    // copy fails quietly, which is the usual case.
    QFile::copy(path + QStringLiteral("-wal"), copy + QStringLiteral("-wal"));
    WordFileLocation location;
    location.path = location.shown = copy;
    const Run run = Tool(location, {QStringLiteral("exporter"), QStringLiteral("-")});
    // An output of "# …", "1\tChat" and "2\tRouge" becomes the last two lines. Only the first line
    // is tested for the '#': a word that begins with one, as in "1\t#dièse", has its type in front
    // and stays.
    words = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (!words.isEmpty() && words.first().startsWith(QLatin1Char('#')))
        words.removeFirst();
    return words;
}

// The superuser passes over permission bits, so the rows that count on a read-only file or folder
// are skipped for it. The other way round, giving a file to another owner and mounting a small
// disk are tried only when this is true.
bool Root() { return ::geteuid() == 0; }

}  // namespace

// Each test function, and each row of its data, starts from a new small word file made by init().
// Only the folder "bin" is made anew: the temporary folder around it lives as long as the object,
// so text lists and exports written there are still present for later rows. Tests overwrite or
// remove those themselves when their presence would matter.
class WordListToolTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Where the tool looks for its word file in the current row. A row may change it, as the one
    // with an own Access list does, since Fresh() builds it again for the next.
    WordFileLocation location_;
    // The bytes of the word file as Fresh() made it. They serve as the expected content only where
    // the set-up hasn't altered the file; tests whose set-up does so take their own snapshot just
    // before the run.
    QByteArray before_;

    // The state every row begins with: one folder holding nothing but BD.mdb with the small list.
    // The checks on Entries() and on the number of a backup rest on this.
    void Fresh()
    {
        const QString folder = dir_.filePath(QStringLiteral("bin"));
        // Takes away the backups, journals and unfinished files of the row before, so that the
        // first backup of each row has the number 1. This needs a folder that can be written,
        // which is why tests that close it give the rights back before they check anything.
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        // Assigning a new value drops the ownList and the additional starter that a refusals() row
        // may have set; they would otherwise be found by the rows after it.
        location_ = WordFileLocation();
        location_.path = location_.shown = folder + QStringLiteral("/BD.mdb");
        // No test creates this starter file. A command that needs a starting list then falls back
        // on the built-in one, as restoreKeepsNumberedBackups() shows by comparing with
        // BuiltInStarterList().
        location_.starters = {dir_.filePath(QStringLiteral("share/tamberlune/depart/BD.mdb"))};
        QString error;
        QVERIFY2(CreateWordFile(location_.path, SmallWordList(), &error), qPrintable(error));
        before_ = Content(location_.path);
    }

    // Hidden files are asked for because the tool's unfinished files have names that begin with a
    // dot, and one left behind has to show. QDir sorts by name without regard to case by default,
    // so "autre.tmp.new" comes before "BD.mdb" in the expected lists.
    QStringList Entries() const { return QDir(QFileInfo(location_.path).path()).entryList(QDir::Files | QDir::Hidden); }

private slots:
    void init() { Fresh(); }

    // Every refusal ends with its code, says so in French, and leaves the
    // folder exactly as it was.
    void refusals_data()
    {
        // Values in a row must follow the order of these columns and have exactly their types,
        // hence the int() around each exit code. An argument that begins with '@' stands for a
        // path that refusals() fills in; "setUp" names what it does beforehand, or is itself the
        // second line of the text list; "said" is a part of the expected error text.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("said");
        QTest::newRow("no command") << QStringList{} << "" << int(ExitUsage) << "une commande est attendue";
        QTest::newRow("unknown command") << QStringList{"effacer"} << "" << int(ExitUsage)
                                         << "commande inconnue\u00A0: effacer.";
        QTest::newRow("replace without a file")
            << QStringList{"remplacer"} << "" << int(ExitUsage)
            << "remplacer\u00A0: il manque le nom du fichier texte à lire («\u00A0-\u00A0» pour l'entrée standard).";
        QTest::newRow("export without a file")
            << QStringList{"exporter"} << "" << int(ExitUsage)
            << "exporter\u00A0: il manque le nom du fichier texte à écrire («\u00A0-\u00A0» pour la sortie standard).";
        QTest::newRow("restore with an argument")
            << QStringList{"restaurer", "x"} << "" << int(ExitUsage) << "restaurer\u00A0: en trop\u00A0: x.";
        QTest::newRow("restore while open")
            << QStringList{"restaurer"} << "open" << int(ExitInUse) << "ouvert par Tamberlune";
        QTest::newRow("replace while open")
            << QStringList{"remplacer", "@list"} << "open" << int(ExitInUse) << "ouvert par Tamberlune";
        QTest::newRow("export, no file and no starter")
            << QStringList{"exporter", "@out"} << "no file" << int(ExitNoWordFile) << "aucune liste de départ";
        QTest::newRow("list missing") << QStringList{"remplacer", "@absent"} << "" << int(ExitBadList)
                                      << "impossible de lire";
        // Written with a space where the tab belongs. In this row and the next ones the list
        // begins with the sound line "1\tChat", so "ligne 2" shows both that lines are counted
        // from 1 and that a good line before the bad one doesn't get the list accepted.
        QTest::newRow("line without a tab")
            << QStringList{"remplacer", "@list"} << "1 Chat" << int(ExitBadList) << "ligne 2";
        // The types a list may give are 1, 2 and 3, so 4 is the first number above the range.
        QTest::newRow("type out of range")
            << QStringList{"remplacer", "@list"} << "4\tChat" << int(ExitBadList) << "ligne 2";
        QTest::newRow("word of spaces only")
            << QStringList{"remplacer", "@list"} << "1\t   " << int(ExitBadList) << "ligne 2";
        QTest::newRow("list not UTF-8") << QStringList{"remplacer", "@list"} << "latin-1 line" << int(ExitBadList)
                                        << "ligne 2\u00A0: ce n'est pas du texte";
        // A NUL is dropped like any control character; a word of nothing
        // else is no word.
        QTest::newRow("list with a word of NUL only")
            << QStringList{"remplacer", "@list"} << "NUL line" << int(ExitBadList) << "ligne 2\u00A0: attendu un type";
        QTest::newRow("list is a folder")
            << QStringList{"remplacer", "@folder"} << "" << int(ExitBadList) << "c'est un dossier";
        QTest::newRow("export over a read-only text file")
            << QStringList{"exporter", "@read-only text"} << "read-only text" << int(ExitCannotWrite)
            << "en lecture seule\u00A0: il n'a pas été remplacé";
        QTest::newRow("list of no word") << QStringList{"remplacer", "@empty"} << "" << int(ExitBadList) << "aucun mot";
        QTest::newRow("export over the word file")
            << QStringList{"exporter", "@wordfile"} << "" << int(ExitCannotWrite) << "est un fichier de mots";
        // The path continues below liste.txt, an ordinary file, so its parent exists but can't
        // hold anything.
        QTest::newRow("export beneath a file")
            << QStringList{"exporter", "@beneath a file"} << "" << int(ExitCannotWrite) << "n'est pas un dossier";
        // The name has 251 letters and ".txt", 255 characters in all, the usual limit for one file
        // name. It could itself be created, but a temporary name made from it by adding characters
        // can't, and the export has to refuse instead of writing straight into the target.
        QTest::newRow("export under a name with no room beside it")
            << QStringList{"exporter", "@longest name"} << "" << int(ExitCannotWrite)
            << "impossible d'écrire dans le dossier";
        // Reading and writing are allowed on that folder, but not searching it. The set-up's name
        // still begins with "read-only" because refusals() uses that prefix to skip the row for
        // the superuser, whom the missing right wouldn't stop.
        QTest::newRow("export into a folder that may not be searched")
            << QStringList{"exporter", "@in a closed folder"} << "read-only closed folder" << int(ExitCannotWrite)
            << "accès refusé";
        QTest::newRow("export over a kept Access file") << QStringList{"exporter", "@kept"} << "kept Access file"
                                                        << int(ExitCannotWrite) << "est un fichier de mots";
        QTest::newRow("word file not a word file")
            << QStringList{"exporter", "@out"} << "garbage" << int(ExitBadWordFile)
            << "n'est pas un fichier de mots de Tamberlune\u00A0: restaurez une copie, ou reprenez la liste de départ "
               "avec tamberlune-mots restaurer.";
        QTest::newRow("restore, read-only file")
            << QStringList{"restaurer"} << "read-only file" << int(ExitCannotWrite) << "lecture seule";
        QTest::newRow("restore, read-only folder")
            << QStringList{"restaurer"} << "read-only folder" << int(ExitCannotWrite) << "pas accessible en écriture";
        QTest::newRow("convert while open")
            << QStringList{"convertir", "@access"} << "open" << int(ExitInUse) << "ouvert par Tamberlune";
        QTest::newRow("convert without a file") << QStringList{"convertir"} << "" << int(ExitUsage)
                                                << "convertir\u00A0: il manque le nom du fichier Access à lire.";
        QTest::newRow("convert, Access file missing")
            << QStringList{"convertir", "@absent"} << "" << int(ExitBadAccessFile) << "impossible de lire";
        // With no set-up, "@list" is an ordinary text file with one sound line: it can be read,
        // but isn't in the Access format.
        QTest::newRow("convert, not an Access file")
            << QStringList{"convertir", "@list"} << "" << int(ExitBadAccessFile) << "n'est pas un fichier Access";
        QTest::newRow("convert, no word table")
            << QStringList{"convertir", "@no word table"} << "" << int(ExitBadAccessFile)
            << "Table trouvée\u00A0: «\u00A0Clients\u00A0»";
        QTest::newRow("convert, no Mot column") << QStringList{"convertir", "@no Mot"} << "" << int(ExitBadAccessFile)
                                                << "pas de colonne «\u00A0Mot\u00A0»";
        QTest::newRow("convert, damaged")
            << QStringList{"convertir", "@damaged"} << "" << int(ExitBadAccessFile) << "abîmé";
        QTest::newRow("convert, password, no terminal")
            << QStringList{"convertir", "@password"} << "" << int(ExitBadAccessFile)
            << "protégé par un mot de passe : ses mots ne peuvent être lus qu'avec lui.\ntamberlune-mots le "
               "demande quand il est lancé dans un terminal";
        // A file the reader cannot read through, or whose word table has a
        // column of another kind, is an Access file that cannot be read.
        QTest::newRow("convert, later Access, other pages")
            << QStringList{"convertir", "@newer"} << "" << int(ExitBadAccessFile) << "Access 2002–2003";
        QTest::newRow("convert, encrypted")
            << QStringList{"convertir", "@encrypted"} << "" << int(ExitBadAccessFile) << "Décodez-le";
        QTest::newRow("convert, Mot a date")
            << QStringList{"convertir", "@Mot a date"} << "" << int(ExitBadAccessFile) << "Date/Heure";
        // An Access list where the word file is looked for is a word file
        // that cannot be read, sound or not: it is converted first.
        QTest::newRow("Access file as the word file")
            << QStringList{"lister"} << "Access word file" << int(ExitBadWordFile) << "est un fichier Access";
        QTest::newRow("damaged Access file as the word file")
            << QStringList{"exporter", "@out"} << "damaged Access word file" << int(ExitBadWordFile)
            << "est un fichier Access";
        // The word file doesn't exist here and the only list to start from is an Access file in
        // ownList. Even lister, which changes nothing, is refused, and no word file may appear as
        // a result.
        QTest::newRow("own Access list, no word file yet")
            << QStringList{"lister"} << "own Access list" << int(ExitBadWordFile) << "faite avec Microsoft Access";
        QTest::newRow("convert, no word of type 1, 2 or 3")
            << QStringList{"convertir", "@other types"} << "" << int(ExitBadAccessFile) << "aucun mot à copier";
        QTest::newRow("convert, read-only folder") << QStringList{"convertir", "@access"} << "read-only folder"
                                                   << int(ExitCannotWrite) << "pas accessible en écriture";
    }

    // The steps have a fixed order: arguments are turned into paths, the set-up changes the files,
    // the state is recorded, the tool runs, the rights are given back, and only then is anything
    // compared. A set-up added after the recording would look like a change made by the tool.
    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, setUp);
        QFETCH(int, code);
        QFETCH(QString, said);
        if (setUp.startsWith(QLatin1String("read-only")) && Root())
            QSKIP("the superuser writes anything: run as an ordinary user");
        const QString list = dir_.filePath(QStringLiteral("liste.txt"));
        const QString empty = dir_.filePath(QStringLiteral("vide.txt"));
        // These set-ups are a second line of the list.
        const bool listLine = setUp.contains(QLatin1Char('\t')) || setUp == QLatin1String("1 Chat");
        // A set-up "4\tChat" gives the file "1\tChat", then "4\tChat"; for the other set-ups only
        // the first line is there. The file lies outside "bin", so it doesn't show in Entries().
        Write(list, "1\tChat\n" + (listLine ? setUp.toUtf8() + "\n" : QByteArray()));
        if (setUp == QLatin1String("latin-1 line"))
            Write(list, "1\tChat\n1\tCh\xe9vre\n");
        // The length is given because a QByteArray made from a plain literal stops at the first
        // NUL. Ten bytes are seven for the first line, line break included, then the 1, the tab
        // and the NUL; the second line thus ends with the file, not with a line break.
        if (setUp == QLatin1String("NUL line"))
            Write(list, QByteArray("1\tChat\n1\t\0\n", 10));
        // This file outlives the row that made it read-only, and Write() couldn't open it again in
        // that state. Rights are given back and the file removed, both without a check because in
        // most rows it doesn't exist.
        const QString readOnlyText = dir_.filePath(QStringLiteral("lecture.txt"));
        QFile::setPermissions(readOnlyText, QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(readOnlyText);
        // A comment and an empty line: text that is well formed but holds no word, which must not
        // be taken as a wish for an empty list.
        Write(empty, "# rien\n\n");
        // The loop changes the arguments in place, by reference; those without a known '@' name,
        // such as the commands themselves, go through as they are.
        for (QString& argument : arguments) {
            if (argument == QLatin1String("@list"))
                argument = list;
            else if (argument == QLatin1String("@empty"))
                argument = empty;
            else if (argument == QLatin1String("@absent"))
                argument = dir_.filePath(QStringLiteral("absente.txt"));
            else if (argument == QLatin1String("@out"))
                argument = dir_.filePath(QStringLiteral("sortie.txt"));
            else if (argument == QLatin1String("@access"))
                argument = AccessFixturePath(QStringLiteral("access2000_words.mdb"));
            else if (argument == QLatin1String("@no word table"))
                argument = AccessFixturePath(QStringLiteral("access2000_no_word_table.mdb"));
            else if (argument == QLatin1String("@no Mot"))
                argument = AccessFixturePath(QStringLiteral("access2000_no_mot.mdb"));
            else if (argument == QLatin1String("@damaged"))
                argument = AccessFixturePath(QStringLiteral("access2000_crashes_reader.mdb"));
            else if (argument == QLatin1String("@password"))
                argument = AccessFixturePath(QStringLiteral("access2000_password.mdb"));
            else if (argument == QLatin1String("@other types"))
                argument = AccessFixturePath(QStringLiteral("access2000_other_types_only.mdb"));
            else if (argument == QLatin1String("@newer") || argument == QLatin1String("@encrypted")
                     || argument == QLatin1String("@Mot a date")) {
                // access2000_words.mdb changed: an Access 2016 header over
                // pages of another layout; a key that decrypts nothing; the
                // kind of Mot's column entry in tblMots's definition.
                QByteArray bytes = Content(AccessFixturePath(QStringLiteral("access2000_words.mdb")));
                // The replacement has the same length as what it covers, 15 letters and a NUL for
                // 16 bytes, and so does the page of zeros at offset 8192. Every other byte keeps
                // its offset; a shorter or longer text would shift the whole file and make it
                // unreadable for another reason.
                if (argument == QLatin1String("@newer")) {
                    bytes.replace(4, 16, QByteArray("Standard ACE DB\0", 16));
                    bytes[0x14] = '\x05';
                    bytes.replace(2 * 4096, 4096, QByteArray(4096, '\0'));
                } else if (argument == QLatin1String("@encrypted")) {
                    // XOR turns over two bits whatever the byte was, so the result is sure to
                    // differ from the original; writing a constant could by chance leave the file
                    // as it was.
                    bytes[0x3E] = char(bytes[0x3E] ^ 0x11);
                } else {
                    // Page 24 begins at byte 98304 and the entry lies 100 bytes into it.
                    // convertDamaged_data() puts the table's definition on the same page of this
                    // fixture, so both places have to follow if the fixture is ever made again.
                    bytes[24 * 4096 + 0x64] = '\x08';
                }
                // The altered bytes go to a file in the temporary folder: the fixture itself is
                // shared by other tests and is only read.
                argument = dir_.filePath(QStringLiteral("changée.mdb"));
                Write(argument, bytes);
            } else if (argument == QLatin1String("@beneath a file"))
                argument = list + QStringLiteral("/sortie.txt");
            else if (argument == QLatin1String("@longest name"))
                argument = dir_.filePath(QString(251, QLatin1Char('s')) + QStringLiteral(".txt"));
            else if (argument == QLatin1String("@in a closed folder"))
                argument = dir_.filePath(QStringLiteral("fermé/sortie.txt"));
            else if (argument == QLatin1String("@folder"))
                argument = dir_.path();
            else if (argument == QLatin1String("@read-only text"))
                argument = readOnlyText;
            else if (argument == QLatin1String("@wordfile"))
                argument = location_.path;
            else if (argument == QLatin1String("@kept"))
                argument = QFileInfo(location_.path).path() + QStringLiteral("/BD (Access).mdb");
        }
        // An export that succeeded in an earlier row or test would leave this file, and the check
        // after the run that it doesn't exist would then blame the wrong command.
        QFile::remove(dir_.filePath(QStringLiteral("sortie.txt")));
        const QString folder = QFileInfo(location_.path).path();
        if (setUp == QLatin1String("open"))
            QCOMPARE(WordFileLock::HoldWhileRunning(location_.path, 0),
                     WordFileLock::Mark::Held);  // as the program does
        // Both snapshots are then empty: Content() gives no bytes and Entries() no names. It is
        // the comparison of names that would show a word file created by the refused export.
        if (setUp == QLatin1String("no file"))
            QVERIFY(QFile::remove(location_.path));
        if (setUp == QLatin1String("garbage"))
            Write(location_.path, QByteArray(4096, 'x'));
        // This name lies in the same folder as the word file, so the kept Access file is part of
        // the recorded entries as well as being compared by content further down.
        const QString kept = folder + QStringLiteral("/BD (Access).mdb");
        const QByteArray access = Content(AccessFixturePath(QStringLiteral("access2000_words.mdb")));
        if (setUp == QLatin1String("kept Access file"))
            Write(kept, access);
        if (setUp == QLatin1String("Access word file"))
            Write(location_.path, access);
        if (setUp == QLatin1String("damaged Access word file"))
            Write(location_.path, Content(AccessFixturePath(QStringLiteral("access2000_crashes_reader.mdb"))));
        // The list is placed in ownList and also at the end of the starters, the two places the
        // location has for it. Its folder is outside "bin" and remains after the row, which does
        // no harm because Fresh() clears both references to it.
        if (setUp == QLatin1String("own Access list")) {
            QVERIFY(QFile::remove(location_.path));
            location_.ownList = dir_.filePath(QStringLiteral("programme/BD.mdb"));
            location_.starters << location_.ownList;
            QVERIFY(QDir().mkpath(QFileInfo(location_.ownList).path()));
            Write(location_.ownList, access);
        }
        if (setUp == QLatin1String("read-only text")) {
            Write(readOnlyText, "mes mots\n");
            QVERIFY(QFile::setPermissions(readOnlyText, QFile::ReadOwner));
        }
        // Rights are taken away after all the writing of the set-up, since Write() needs them
        // itself.
        if (setUp == QLatin1String("read-only file"))
            QVERIFY(QFile::setPermissions(location_.path, QFile::ReadOwner));
        // The folder can still be listed and its files opened, but no file can be created, renamed
        // or removed in it: a new list or a backup has nowhere to go although BD.mdb itself
        // remains writable.
        if (setUp == QLatin1String("read-only folder"))
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        const QString closed = dir_.filePath(QStringLiteral("fermé"));
        if (setUp == QLatin1String("read-only closed folder")) {
            QVERIFY(QDir().mkpath(closed));
            QVERIFY(QFile::setPermissions(closed, QFile::ReadOwner | QFile::WriteOwner));
        }
        // Taken after the set-up and not from before_, because several rows have replaced the word
        // file by garbage or by an Access file, and it is that content which must survive.
        const QByteArray start = Content(location_.path);
        const QStringList entries = Entries();

        const Run run = Tool(location_, arguments);
        // The rights come back before the first comparison. A QCOMPARE that fails leaves the
        // function at once, and a folder still closed then couldn't be emptied by Fresh() for the
        // next row. The results aren't checked because in one row the word file doesn't exist.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(location_.path, QFile::ReadOwner | QFile::WriteOwner);
        if (setUp == QLatin1String("read-only closed folder")) {
            QVERIFY(QFile::setPermissions(closed, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            // Only now that the folder may be searched again can it be seen whether the export
            // left anything in it, a temporary file included. It is removed afterwards so that no
            // other row meets it.
            QCOMPARE(QDir(closed).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
            QVERIFY(QDir(closed).removeRecursively());
        }
        QCOMPARE(run.code, code);
        // The text is looked for in the errors alone: a refusal printed on the standard output
        // would fail here, and so would one without the tool's name in front, on the next line.
        QVERIFY2(run.err.contains(said), qPrintable(run.err));
        QVERIFY2(run.err.startsWith(QStringLiteral("tamberlune-mots\u00A0: ")), qPrintable(run.err));
        QCOMPARE(Content(location_.path), start);
        QCOMPARE(Entries(), entries);
        QVERIFY(!QFileInfo::exists(dir_.filePath(QStringLiteral("sortie.txt"))));
        // Catches the file with the 251 letters 's' should it have been created after all, in full
        // or under a shortened name. No other name in this folder begins with "sss".
        QCOMPARE(QDir(dir_.path()).entryList(QStringList{QStringLiteral("sss*")}, QDir::AllEntries | QDir::Hidden),
                 QStringList());
        if (setUp == QLatin1String("read-only text"))
            QCOMPARE(Content(readOnlyText), QByteArrayLiteral("mes mots\n"));
        if (setUp == QLatin1String("kept Access file")) {
            QCOMPARE(Content(kept), access);
            QVERIFY(QFile::remove(kept));
        }
        if (setUp == QLatin1String("open")) {
            // The mark stays for the life of the process: a fresh file for
            // the next cases.
            QVERIFY(QFile::remove(location_.path));
        }
    }

    // The commands that add, take out and list single words. Each row runs
    // one command on the small list (15 words); a change keeps the old list
    // as a numbered backup, a run that changes nothing or is refused leaves
    // the folder as it was. The program's mark refuses the changes, never
    // the reading. A damaged file is refused with what to do next.
    void wordCommands_data()
    {
        // "list" serves twice: wordCommands() writes it to the file that "@list" stands for and
        // also hands it over as standard input, so a row chooses between them by giving "@list" or
        // "-". "said" may be in either stream. "present" and "absent" hold lines in the form
        // Words() returns.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("list");   // the text list "@list" names, or standard input
        QTest::addColumn<QString>("setUp");  // "open", "damaged", "stored as typed"
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("said");         // in the output or the errors
        QTest::addColumn<QStringList>("present");  // afterwards
        QTest::addColumn<QStringList>("absent");   // afterwards
        // Counted against the 15 words of the small list, so a word that was added or lost without
        // being named in "present" or "absent" shows too. -1 means that the words can't be read
        // afterwards and aren't looked at.
        QTest::addColumn<int>("total");            // words afterwards
        const QString kept = QStringLiteral("Ancienne liste gardée dans");
        const QString unchanged = QStringLiteral("Rien n'a été changé.");
        // Of the four lines two bring new words, Xylophone and Violet, and "chat" is there already
        // as Chat. The second Xylophone is a repetition within the list and is counted neither as
        // added nor as already present. 15 and 2 make 17.
        QTest::newRow("ajouter: new words, one there already")
            << QStringList{"ajouter", "@list"} << "1\tXylophone\n1\tchat\n2\t  VIOLET \n1\tXylophone\n"
            << "" << 0 << "2\u00A0mots ajoutés, 1\u00A0mot déjà présent."
            << QStringList{"1\tXylophone", "2\tViolet", "1\tChat"} << QStringList{} << 17;
        // With nothing to add there is no new file and no backup either, which wordCommands()
        // checks by comparing the folder with its earlier state.
        QTest::newRow("ajouter: every word there")
            << QStringList{"ajouter", "@list"} << "1\tChat\n3\tMange\n"
            << "" << 0 << "0\u00A0mot ajouté, 2\u00A0mots déjà présents. " + unchanged << QStringList{"1\tChat"}
            << QStringList{} << 15;
        // A word is identified by its text and its type together, so Chat as type 3 is new beside
        // Chat as type 1, and the total becomes 16. This row reads its list from the standard
        // input.
        QTest::newRow("ajouter: the same word as another type")
            << QStringList{"ajouter", "-"} << "3\tChat\n"
            << "" << 0 << "1\u00A0mot ajouté" << QStringList{"3\tChat"} << QStringList{} << 16;
        // The first line is sound and would be a new word, yet it isn't added: a list is taken as
        // a whole or refused as a whole.
        QTest::newRow("ajouter: a line of the list wrong") << QStringList{"ajouter", "@list"} << "1\tOurs\nOurs\n"
                                                           << "" << int(ExitBadList) << "ligne 2\u00A0: attendu un type"
                                                           << QStringList{} << QStringList{"1\tOurs"} << 15;
        // In a text list the type may be a number or a name, in singular or plural and in either
        // case: "nom" gives 1 and "Verbes" gives 3. The three forms are mixed in one list, and 15
        // words become 18.
        QTest::newRow("ajouter: types written as on the command line")
            << QStringList{"ajouter", "@list"} << "nom\tOurs\nVerbes\tCourt\n2\tSombre\n"
            << "" << 0 << "3\u00A0mots ajoutés" << QStringList{"1\tOurs", "3\tCourt", "2\tSombre"} << QStringList{}
            << 18;
        QTest::newRow("ajouter: a line with a third field")
            << QStringList{"ajouter", "@list"} << "1\tLoup\n1\tOurs\tExtra\n"
            << "" << int(ExitBadList) << "ligne 2\u00A0: une tabulation de trop" << QStringList{}
            << QStringList{"1\tLoup", "1\tOurs", "1\tOurs\tExtra"} << 15;
        // A tab at the end opens a third field even though that field is empty, and is refused the
        // same way as one with text in it.
        QTest::newRow("ajouter: a line ending in a tab")
            << QStringList{"ajouter", "@list"} << "1\tOurs\t\n"
            << "" << int(ExitBadList) << "ligne 1\u00A0: une tabulation de trop" << QStringList{} << QStringList{}
            << 15;
        QTest::newRow("remplacer: a line with a third field")
            << QStringList{"remplacer", "@list"} << "1\tChat\tExtra\n"
            << "" << int(ExitBadList) << "ligne 1\u00A0: une tabulation de trop" << QStringList{"1\tChat"}
            << QStringList{} << 15;
        QTest::newRow("ajouter while open")
            << QStringList{"ajouter", "@list"} << "1\tOurs\n"
            << "open" << int(ExitInUse) << "ouvert par Tamberlune" << QStringList{} << QStringList{"1\tOurs"} << 15;
        QTest::newRow("ajouter without a file")
            << QStringList{"ajouter"} << ""
            << "" << int(ExitUsage) << "ajouter\u00A0: il manque le nom du fichier texte à lire" << QStringList{}
            << QStringList{} << 15;
        // The words after the type are compared in their normalised form, so "chat" and "  LUNE "
        // meet Chat and Lune. Licorne isn't in the list and is only counted: an absent word
        // neither fails the command nor stops the others from going. 15 less 2 is 13.
        QTest::newRow("supprimer TYPE MOT…: as typed, in any case, one absent")
            << QStringList{"supprimer", "nom", "chat", "  LUNE ", "Licorne"} << ""
            << "" << 0 << "2\u00A0mots retirés, 1\u00A0mot absent." << QStringList{"1\tChien"}
            << QStringList{"1\tChat", "1\tLune"} << 13;
        QTest::newRow("supprimer: the type by its number")
            << QStringList{"supprimer", "2", "Rouge"} << ""
            << "" << 0 << "1\u00A0mot retiré, 0\u00A0mot absent." << QStringList{} << QStringList{"2\tRouge"} << 14;
        // Chat exists only as type 1, so asking for it as a verb finds nothing. The command still
        // ends with code 0, and no backup is made.
        QTest::newRow("supprimer: a word of another type")
            << QStringList{"supprimer", "verbe", "Chat"} << ""
            << "" << 0 << "0\u00A0mot retiré, 1\u00A0mot absent. " + unchanged << QStringList{"1\tChat"}
            << QStringList{} << 15;
        // One argument after supprimer is taken as the name of a text list, which follows the same
        // rules as for ajouter, comment lines included.
        QTest::newRow("supprimer FICHIER")
            << QStringList{"supprimer", "@list"} << "1\tChien\n3\tMANGE\n# fin\n"
            << "" << 0 << "2\u00A0mots retirés" << QStringList{"1\tChat"} << QStringList{"1\tChien", "3\tMange"} << 13;
        // The set-up puts in a sixteenth word directly, in capitals and with a space at its end, a
        // form that the tool wouldn't store. Asking for "école" must still find it, so stored
        // words are normalised as well before they are compared. 16 less 1 leaves 15.
        QTest::newRow("supprimer: a word stored as it was typed")
            << QStringList{"supprimer", "nom", "école"} << ""
            << "stored as typed" << 0 << "1\u00A0mot retiré" << QStringList{} << QStringList{"1\tÉCOLE "} << 15;
        QTest::newRow("supprimer while open")
            << QStringList{"supprimer", "nom", "Chat"} << ""
            << "open" << int(ExitInUse) << "ouvert par Tamberlune" << QStringList{"1\tChat"} << QStringList{} << 15;
        QTest::newRow("supprimer without argument")
            << QStringList{"supprimer"} << ""
            << "" << int(ExitUsage) << "supprimer\u00A0: il manque le type et les mots" << QStringList{}
            << QStringList{} << 15;
        // A type by itself is told from a file name: "nom" is recognised as a type, so the message
        // asks for the words and doesn't complain about a file called "nom".
        QTest::newRow("supprimer: a type without words")
            << QStringList{"supprimer", "nom"} << ""
            << "" << int(ExitUsage) << "supprimer\u00A0: il manque les mots à retirer" << QStringList{"1\tChat"}
            << QStringList{} << 15;
        QTest::newRow("supprimer: an empty word")
            << QStringList{"supprimer", "nom", "  "} << ""
            << "" << int(ExitUsage) << "supprimer\u00A0: un mot vide" << QStringList{"1\tChat"} << QStringList{} << 15;
        QTest::newRow("supprimer: an unknown type")
            << QStringList{"supprimer", "animal", "Chat"} << ""
            << "" << int(ExitUsage) << "type inconnu\u00A0: animal" << QStringList{"1\tChat"} << QStringList{} << 15;
        // The expected text is one unbroken run of lines, so it proves the order and that no other
        // word stands between these six. The program's mark doesn't hinder a command that only
        // reads.
        QTest::newRow("lister TYPE, in alphabetical order, while open")
            << QStringList{"lister", "nom"} << ""
            << "open" << 0 << "1\tArbre\n1\tChat\n1\tChien\n1\tLune\n1\tMaison\n1\tPomme\n"
            << QStringList{} << QStringList{} << 15;
        // The last noun is directly followed by the first adjective: the output is grouped by type
        // in the order of their numbers, and sorted only within each group.
        QTest::newRow("lister, every type") << QStringList{"lister"} << ""
                                            << "" << 0 << "1\tPomme\n2\tCalme\n"
                                            << QStringList{} << QStringList{} << 15;
        QTest::newRow("lister: an unknown type")
            << QStringList{"lister", "4"} << ""
            << "" << int(ExitUsage) << "lister\u00A0: type inconnu\u00A0: 4" << QStringList{} << QStringList{} << 15;
        // The line break in front of the 1 shows that Chat isn't on the first line, which belongs
        // to the comment at the head of an export.
        QTest::newRow("exporter while open") << QStringList{"exporter", "-"} << ""
                                             << "open" << 0 << "\n1\tChat\n"
                                             << QStringList{} << QStringList{} << 15;
        QTest::newRow("ajouter, read-only file") << QStringList{"ajouter", "@list"} << "1\tOurs\n"
                                                 << "read-only file" << int(ExitCannotWrite) << "est en lecture seule"
                                                 << QStringList{} << QStringList{"1\tOurs"} << 15;
        QTest::newRow("supprimer, read-only folder")
            << QStringList{"supprimer", "nom", "Chat"} << ""
            << "read-only folder" << int(ExitCannotWrite) << "n'est pas accessible en écriture"
            << QStringList{"1\tChat"} << QStringList{} << 15;
        // Reading has to work when neither the file nor its folder can be written, so lister may
        // not depend on creating any file beside the list.
        QTest::newRow("lister, read-only file and folder") << QStringList{"lister", "verbe"} << ""
                                                           << "read-only both" << 0 << "3\tMange\n3\tPrend\n3\tVoit\n"
                                                           << QStringList{} << QStringList{} << 15;
        // The common ending of the message for a word file that can't be read. Only this ending is
        // compared, as what stands before it isn't fixed by the test.
        const QString restore = QStringLiteral(
            "\u202F; restaurez une copie, ou reprenez la liste de départ avec tamberlune-mots restaurer.");
        // Each of these commands has to read the file first, so each meets the damage. The loop
        // gives them just enough arguments to get that far: none for lister, the standard output
        // for exporter, a text list for the two that change words.
        for (const char* command : {"lister", "exporter", "ajouter", "supprimer"}) {
            QStringList arguments{QString::fromLatin1(command)};
            if (arguments.first() == QLatin1String("exporter"))
                arguments << "-";
            else if (arguments.first() != QLatin1String("lister"))
                arguments << "@list";
            QTest::addRow("%s, damaged file", command)
                << arguments << "1\tOurs\n"
                << "damaged" << int(ExitBadWordFile) << restore << QStringList{} << QStringList{} << -1;
        }
        Q_UNUSED(kept);
    }

    // Works in the same order as refusals(): set-up, snapshot, run, rights given back,
    // comparisons. After the code and the message it checks the folder, then the words themselves.
    void wordCommands()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, list);
        QFETCH(QString, setUp);
        QFETCH(int, code);
        QFETCH(QString, said);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        QFETCH(int, total);
        if (setUp.startsWith(QLatin1String("read-only")) && Root())
            QSKIP("the superuser writes anything: run as an ordinary user");
        const QString listFile = dir_.filePath(QStringLiteral("liste.txt"));
        Write(listFile, list.toUtf8());
        // The replacement is made within every argument of the list; rows that don't name "@list"
        // pass unchanged.
        arguments.replaceInStrings(QStringLiteral("@list"), listFile);
        // The word goes in through SQLite and not through the tool, which would normalise it on
        // the way. The connection is closed before the run, so neither a lock nor a journal of its
        // own is in the tool's way.
        if (setUp == QLatin1String("stored as typed")) {
            sqlite3* db = nullptr;
            QCOMPARE(sqlite3_open_v2(location_.path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
                     SQLITE_OK);
            QCOMPARE(
                sqlite3_exec(db, "INSERT INTO tblMots (Mot, IDType) VALUES ('ÉCOLE ', 1)", nullptr, nullptr, nullptr),
                SQLITE_OK);
            sqlite3_close(db);
        }
        if (setUp == QLatin1String("damaged")) {
            // A word file whose pages are gone: its header, then nothing
            // the engine can read.
            QByteArray bytes = Content(location_.path);
            // The first 100 bytes are the header of an SQLite database. Keeping them, and the
            // size, makes a file that is still recognised as a word file and fails only when its
            // pages are read; overwriting the header as well would test another refusal.
            bytes.replace(100, bytes.size() - 100, QByteArray(bytes.size() - 100, '\xA5'));
            Write(location_.path, bytes);
        }
        if (setUp == QLatin1String("open"))
            QCOMPARE(WordFileLock::HoldWhileRunning(location_.path, 0), WordFileLock::Mark::Held);
        const QString folder = QFileInfo(location_.path).path();
        if (setUp == QLatin1String("read-only file") || setUp == QLatin1String("read-only both"))
            QVERIFY(QFile::setPermissions(location_.path, QFile::ReadOwner));
        if (setUp == QLatin1String("read-only folder") || setUp == QLatin1String("read-only both"))
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        // The snapshot includes what the set-up did, such as the word stored as typed or the
        // damaged pages, which is why the backup is compared with it and not with before_.
        const QByteArray start = Content(location_.path);
        const QStringList entries = Entries();

        const Run run = Tool(location_, arguments, list);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(location_.path, QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(run.code, code);
        const QString output = run.out + run.err;
        QVERIFY2(output.contains(said), qPrintable(output));
        // Whether a backup was announced decides which state is expected. A run that changed the
        // list without saying so fails in the first branch because the bytes differ, and one that
        // announces a backup it didn't make fails in the second.
        const bool kept = run.out.contains(QStringLiteral("Ancienne liste gardée dans"));
        if (code != int(ExitDone) || !kept) {
            // Refused, only read, or nothing to change: all as it was.
            QCOMPARE(Content(location_.path), start);
            QCOMPARE(Entries(), entries);
        } else {
            QCOMPARE(Content(location_.path + QStringLiteral(".sauvegarde-1")), start);
            QVERIFY(run.out.contains(location_.path + QStringLiteral(".sauvegarde-1")));
        }
        if (code != int(ExitDone))
            QVERIFY2(run.err.startsWith(QStringLiteral("tamberlune-mots\u00A0: ")), qPrintable(run.err));
        if (total >= 0) {
            const QStringList words = Words(location_.path);
            QCOMPARE(words.size(), total);
            // The count must be exactly 1: a word stored twice would pass a mere test of presence.
            for (const QString& word : present)
                QCOMPARE(words.count(word), 1);
            for (const QString& word : absent)
                QVERIFY2(!words.contains(word), qPrintable(word));
        }
        if (setUp == QLatin1String("open"))
            QVERIFY(QFile::remove(location_.path));  // the mark stays for the life of the process
    }

    // lister and exporter read one state of the file, while the program
    // writes: its batch not yet committed is not seen, and does not stop
    // them; once committed, it is.
    void readsWhileTheProgramWrites()
    {
        // This second connection plays the part of the program. BEGIN IMMEDIATE takes SQLite's
        // write lock at once, while others may still read; the new word stays with this connection
        // until the COMMIT.
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open_v2(location_.path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_exec(db, "BEGIN IMMEDIATE; INSERT INTO tblMots (Mot, IDType) VALUES ('Pendant', 1)", nullptr,
                              nullptr, nullptr),
                 SQLITE_OK);
        Run run = Tool(location_, {QStringLiteral("lister"), QStringLiteral("nom")});
        QCOMPARE(run.code, int(ExitDone));
        QVERIFY(run.out.contains(QStringLiteral("1\tChat\n")));
        QVERIFY(!run.out.contains(QStringLiteral("Pendant")));
        // In SQLite's rollback mode a commit has to wait for the readers, and this connection has
        // no waiting time set, so it would be refused at once if the lister run had left a read
        // lock on the file.
        QCOMPARE(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        run = Tool(location_, {QStringLiteral("exporter"), QStringLiteral("-")});
        QCOMPARE(run.code, int(ExitDone));
        QVERIFY(run.out.contains(QStringLiteral("\n1\tPendant\n")));
    }

    // What a run killed while building its list left beside the word file
    // is removed by the next run that builds one.
    void unfinishedListsRemoved()
    {
        // The names cover the forms an unfinished file can have: one ending in ".tmp.new" with its
        // journal, one ending in ".tmp", and a temporary file made for a temporary file, with the
        // longer name and again a journal. All of them hold the name BD.mdb.
        const QString folder = QFileInfo(location_.path).path();
        const QString left = folder + QStringLiteral("/.BD.mdb.0badcafe.tmp.new");
        // The 16 bytes at the start are what every SQLite file begins with, the last being a NUL,
        // so the length must be given. What follows is filler: the file has to be removed without
        // being readable as a list.
        Write(left, QByteArray("SQLite format 3\0", 16) + QByteArray(5000, 'x'));
        Write(left + QStringLiteral("-journal"), QByteArray(512, 'j'));
        Write(folder + QStringLiteral("/.BD.mdb.0badf00d.tmp"), QByteArray("SQLite format 3\0", 16));
        Write(folder + QStringLiteral("/..BD.mdb.0badf00d.tmp.1234abcd.tmp"), QByteArray("SQLite format 3\0", 16));
        Write(folder + QStringLiteral("/..BD.mdb.0badf00d.tmp.1234abcd.tmp-journal"), QByteArray(512, 'j'));
        // Ends like an unfinished list but doesn't carry the name of the word file, so it belongs
        // to something else and has to stay.
        Write(folder + QStringLiteral("/autre.tmp.new"), "pas à nous\n");
        QCOMPARE(Tool(location_, {QStringLiteral("restaurer")}).code, int(ExitDone));
        // Of the six files put there only the foreign one remains, beside the new list and the
        // backup of the old one.
        QCOMPARE(Entries(),
                 (QStringList{QStringLiteral("autre.tmp.new"), QStringLiteral("BD.mdb"),
                              QStringLiteral("BD.mdb.sauvegarde-1")}));
    }

    // Every command takes away what a killed run left half made, unless
    // the word file is in use: that run may still be making it.
    void unfinishedListsRemovedByEveryCommand_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // Says whether the mark is held, and thereby also what is expected: the leftovers must
        // still be there if it is, and gone if it isn't.
        QTest::addColumn<bool>("open");
        QTest::newRow("lister") << QStringList{"lister"} << false;
        QTest::newRow("exporter") << QStringList{"exporter", "-"} << false;
        QTest::newRow("chemin") << QStringList{"chemin"} << false;
        QTest::newRow("supprimer") << QStringList{"supprimer", "nom", "Chat"} << false;
        // Clearing up doesn't depend on the command being accepted: an unknown type ends in a
        // refusal, but the leftovers still go.
        QTest::newRow("a refused command") << QStringList{"supprimer", "animal", "Chat"} << false;
        QTest::newRow("lister while open") << QStringList{"lister"} << true;
    }

    void unfinishedListsRemovedByEveryCommand()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, open);
        const QString folder = QFileInfo(location_.path).path();
        const QString left = folder + QStringLiteral("/.BD.mdb.0badcafe.tmp");
        Write(left, QByteArray("SQLite format 3\0", 16) + QByteArray(5000, 'x'));
        Write(left + QStringLiteral("-journal"), QByteArray(512, 'j'));
        if (open)
            QCOMPARE(WordFileLock::HoldWhileRunning(location_.path, 0), WordFileLock::Mark::Held);
        // The exit code is left aside on purpose, since one of the rows is a refused command; only
        // the fate of the two leftover files counts here.
        Tool(location_, arguments);
        QCOMPARE(QFileInfo::exists(left), open);
        QCOMPARE(QFileInfo::exists(left + QStringLiteral("-journal")), open);
        if (open)
            QVERIFY(QFile::remove(location_.path));  // the mark stays for the life of the process
    }

    // A hot journal of another list beside the word file is never played
    // into it, whichever command meets it: it is set aside, and said.
    void journalOfAnotherFileSetAside_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("lister") << QStringList{"lister"};
        QTest::newRow("restaurer") << QStringList{"restaurer"};
    }

    void journalOfAnotherFileSetAside()
    {
        QFETCH(QStringList, arguments);
        QTemporaryDir other;
        const QString otherPath = other.filePath(QStringLiteral("autre.mdb"));
        QString error;
        // A list of 1500 words in another folder gives the pages for the journal, so if it were
        // played into the small list the damage would show in the bytes.
        QVERIFY2(CreateWordFile(otherPath, NumberedWords(500, 500, 500), &error), qPrintable(error));
        const QByteArray journal = ForeignJournal(Content(otherPath));
        // The name is what makes it dangerous: SQLite takes a file called like the database with
        // "-journal" added for its own, and on opening would copy the old pages in it back over
        // the list.
        Write(location_.path + QStringLiteral("-journal"), journal);

        const Run run = Tool(location_, arguments);
        QCOMPARE(run.code, int(ExitDone));
        QVERIFY2(run.err.contains(QStringLiteral("n'appartient pas à cette liste")), qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("mis de côté sous ") + location_.path
                                  + QStringLiteral("-journal.autre-liste-")),
                 qPrintable(run.err));
        const QStringList aside = QDir(QFileInfo(location_.path).path())
                                      .entryList({QStringLiteral("BD.mdb-journal.autre-liste-*")}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        // Set aside means renamed and otherwise untouched: the journal may still be needed by the
        // list it came from, so its bytes must be the same under the new name.
        QCOMPARE(Content(QFileInfo(location_.path).path() + QLatin1Char('/') + aside.first()), journal);
        QVERIFY(!QFileInfo::exists(location_.path + QStringLiteral("-journal")));
        // For lister the word file itself must keep its bytes. For restaurer the file is replaced,
        // so the proof lies in the backup: it equals the list from before, hence nothing of the
        // journal went in before the old list was kept.
        if (arguments.first() == QLatin1String("lister")) {
            QCOMPARE(Content(location_.path), before_);
            QVERIFY(run.out.contains(QStringLiteral("1\tChat\n")));
        } else {
            QCOMPARE(Content(location_.path + QStringLiteral(".sauvegarde-1")), before_);
        }
    }

    // Only the three newest old lists stay, and the tool says which one it
    // wrote and which ones it took away.
    void threeBackupsAtMost()
    {
        // The first three runs only add backups. The fourth writes number 4 and takes away 1, the
        // fifth writes 5 and takes away 2, so the word "retirées" has to appear exactly when n is
        // above 3, and 3, 4 and 5 remain.
        for (int n = 1; n <= 5; ++n) {
            const Run run = Tool(location_, {QStringLiteral("restaurer")});
            QCOMPARE(run.code, int(ExitDone));
            QVERIFY2(run.out.contains(
                         QStringLiteral("Ancienne liste gardée dans %1.sauvegarde-%2\n").arg(location_.path).arg(n)),
                     qPrintable(run.out));
            QCOMPARE(run.out.contains(QStringLiteral("retirées")), n > 3);
            if (n == 5)
                QVERIFY2(run.out.contains(location_.path + QStringLiteral(".sauvegarde-2\n")), qPrintable(run.out));
        }
        QCOMPARE(Entries(),
                 (QStringList{"BD.mdb", "BD.mdb.sauvegarde-3", "BD.mdb.sauvegarde-4", "BD.mdb.sauvegarde-5"}));
        // Numbers go on after the newest, whatever other names are there.
        Write(location_.path + QStringLiteral(".sauvegarde-x"), "autre\n");
        // Leaves a hole between 3 and 5. The next number is one more than the highest, 6, and the
        // hole isn't filled, so a higher number still means a newer list.
        QVERIFY(QFile::remove(location_.path + QStringLiteral(".sauvegarde-4")));
        QCOMPARE(Tool(location_, {QStringLiteral("restaurer")}).code, int(ExitDone));
        // Numbers 3, 5 and 6 are three backups, so none has to go. The name that ends in "x" has
        // no number and is neither counted nor removed.
        QCOMPARE(Entries(),
                 (QStringList{"BD.mdb", "BD.mdb.sauvegarde-3", "BD.mdb.sauvegarde-5", "BD.mdb.sauvegarde-6",
                              "BD.mdb.sauvegarde-x"}));
    }

    // A replaced list keeps the old one's rights and owner, whichever
    // command replaced it.
    void rightsAndOwnerKept_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("ajouter") << QStringList{"ajouter", "@list"};
        QTest::newRow("supprimer") << QStringList{"supprimer", "nom", "Chat"};
        QTest::newRow("remplacer") << QStringList{"remplacer", "@list"};
        QTest::newRow("restaurer") << QStringList{"restaurer"};
    }

    void rightsAndOwnerKept()
    {
        QFETCH(QStringList, arguments);
        const QString list = dir_.filePath(QStringLiteral("liste.txt"));
        Write(list, "1\tOurs\n");
        arguments.replaceInStrings(QStringLiteral("@list"), list);
        // Only the owner may read or write. A new file under the usual settings would also be
        // readable by others, so a list replaced without carrying the rights over would show a
        // different mode.
        QVERIFY(::chmod(location_.path.toUtf8().constData(), 0600) == 0);
        // Giving a file to another user takes the superuser, and a file system may refuse even
        // then. The owner is compared only if the change really took place; the mode is compared
        // in any case.
        const bool chowned = Root() && ::chown(location_.path.toUtf8().constData(), 4321, 4322) == 0;
        const Run run = Tool(location_, arguments);
        QCOMPARE(run.code, int(ExitDone));
        struct stat st {};
        QVERIFY(::stat(location_.path.toUtf8().constData(), &st) == 0);
        // st_mode also holds the kind of file; the mask keeps the permission bits and the three
        // special ones above them.
        QCOMPARE(st.st_mode & 07777, mode_t(0600));
        if (chowned) {
            QCOMPARE(st.st_uid, uid_t(4321));
            QCOMPARE(st.st_gid, gid_t(4322));
        }
    }

    // A word file named through a symbolic link: the file it names takes
    // the change, its old list is kept beside it, and the link stays.
    void symbolicLinkKept()
    {
        const QString realFolder = dir_.filePath(QStringLiteral("ailleurs"));
        QVERIFY(QDir().mkpath(realFolder));
        const QString real = realFolder + QStringLiteral("/mots.db");
        // The folder lies outside "bin", so Fresh() doesn't empty it. A file left by a run that
        // stopped early would make the rename fail, as QFile::rename doesn't replace an existing
        // file.
        QFile::remove(real);
        QVERIFY(QFile::rename(location_.path, real));
        // The link is relative and is resolved from the folder that holds it: from "bin" one step
        // up, then into "ailleurs".
        QVERIFY(QFile::link(QStringLiteral("../ailleurs/mots.db"), location_.path));
        const QString list = dir_.filePath(QStringLiteral("liste.txt"));
        Write(list, "1\tOurs\n");
        const Run run = Tool(location_, {QStringLiteral("ajouter"), list});
        QCOMPARE(run.code, int(ExitDone));
        // Putting the new list in place by renaming it over the name given would have replaced the
        // link by a file. That it is still a link, with the same target, shows that the path was
        // resolved first.
        QVERIFY(QFileInfo(location_.path).isSymLink());
        QCOMPARE(QFileInfo(location_.path).symLinkTarget(), real);
        QVERIFY(Words(real).contains(QStringLiteral("1\tOurs")));
        QVERIFY2(run.out.contains(real + QStringLiteral(".sauvegarde-1")), qPrintable(run.out));
        QCOMPARE(Content(real + QStringLiteral(".sauvegarde-1")), before_);
        // Beside the link there is nothing new: the backup lies in the folder of the real file,
        // where it was looked for just before.
        QCOMPARE(Entries(), QStringList{"BD.mdb"});
        QDir(realFolder).removeRecursively();
    }

    // No room for the new list: exit 6, said as such, not as a damaged
    // file; the old list stays.
    void fullDisk()
    {
        // A disk of its own is needed because the test fills it. Without the superuser or a mount
        // the test is skipped, not failed.
        if (!Root())
            QSKIP("mounting a small file system needs the superuser");
        const SmallDisk disk(QStringLiteral("1m"));
        if (!disk.Mounted())
            QSKIP("no tmpfs could be mounted here");
        const QString place = disk.Place();
        WordFileLocation location;
        location.path = location.shown = place + QStringLiteral("/BD.mdb");
        QString error;
        QVERIFY2(CreateWordFile(location.path, NumberedWords(1000, 1000, 1000), &error), qPrintable(error));
        // Less room beside the file than its copy takes.
        const qint64 size = QFileInfo(location.path).size();
        {
            // Fills the disk until less than half the size of the list is free. With a list of 400
            // KiB, for example, the filler grows until it reaches 1024 - 400 - 200 = 424 KiB, so
            // at most 200 KiB are free for a copy that takes 400. The loop also ends when a block
            // no longer fits.
            QFile filler(place + QStringLiteral("/remplissage"));
            // Unbuffered, so that each block reaches the disk at once and a full disk shows in the
            // result of write(). The enclosing block closes the file before the tool runs.
            QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray block(4096, 'x');
            while (filler.size() + size < 1024 * 1024 - size / 2 && filler.write(block) == 4096) {
            }
        }
        const QByteArray start = Content(location.path);
        const QString list = dir_.filePath(QStringLiteral("liste.txt"));
        Write(list, "1\tOurs\n");
        const Run run = Tool(location, {QStringLiteral("ajouter"), list});
        QCOMPARE(run.code, int(ExitCannotWrite));
        QVERIFY2(run.err.contains(QStringLiteral("impossible d'écrire la nouvelle liste dans le dossier ") + place
                                  + QStringLiteral("\u00A0: plus de place sur le disque")),
                 qPrintable(run.err));
        // "restaurez" is the advice given for a damaged list; here the list is sound and following
        // that advice would replace it for nothing.
        QVERIFY2(!run.err.contains(QStringLiteral("restaurez")), qPrintable(run.err));
        QCOMPARE(Content(location.path), start);
        // The part of the new list that did get written has to be removed again, or it would go on
        // taking up the little room there is.
        QCOMPARE(QDir(place).entryList(QDir::Files | QDir::Hidden), (QStringList{"BD.mdb", "remplissage"}));
    }

    // No key free below the highest a word may have: ajouter adds nothing.
    void noFreeKey()
    {
        const QString list = dir_.filePath(QStringLiteral("liste.txt"));
        Write(list, "1\tOurs\n1\tLoup\n");
        // The small list has 15 words, so a ceiling of 16 leaves room for one more: Ours gets the
        // last number and Loup, the second, finds none. The message names Loup for this reason.
        WordTable::SetKeyCeiling(16);
        const Run run = Tool(location_, {QStringLiteral("ajouter"), list});
        // The ceiling belongs to the whole process, so it goes back before any check can leave the
        // function; otherwise the tests that follow would run out of numbers as well.
        WordTable::SetKeyCeiling(WordTable::kHighestKey);
        QCOMPARE(run.code, int(ExitCannotWrite));
        QVERIFY2(run.err.contains(QStringLiteral("n'a plus de numéro libre pour «\u00A0Loup\u00A0»")),
                 qPrintable(run.err));
        // Ours could have been added, but the bytes and the missing backup show that the change is
        // dropped entirely when one of its words has no number.
        QCOMPARE(Content(location_.path), before_);
        QCOMPARE(Entries(), QStringList{"BD.mdb"});
    }

    // A wrong command line is told in one line, which leads to the help;
    // "COMMANDE --aide" gives that command's own.
    void usageInOneLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no command") << QStringList{};
        QTest::newRow("unknown command") << QStringList{"effacer"};
        QTest::newRow("missing file") << QStringList{"ajouter"};
        QTest::newRow("too many") << QStringList{"chemin", "x"};
        QTest::newRow("unknown type") << QStringList{"lister", "animal"};
    }

    void usageInOneLine()
    {
        QFETCH(QStringList, arguments);
        const Run run = Tool(location_, arguments);
        QCOMPARE(run.code, int(ExitUsage));
        // Nothing may go to the standard output, where a caller expects words or a path. Exactly
        // one line break in the errors means that the help isn't printed along with the complaint,
        // only named at its end.
        QCOMPARE(run.out, QString());
        QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
        QVERIFY2(run.err.endsWith(QStringLiteral(" Aide\u00A0: tamberlune-mots --aide\n")), qPrintable(run.err));
    }

    void commandHelp_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("option");
        // Every command goes through the same check with "--aide"; the two rows below cover the
        // other spellings of the option, each with one command only.
        for (const char* command :
             {"chemin", "lister", "restaurer", "remplacer", "ajouter", "supprimer", "exporter", "convertir"})
            QTest::addRow("%s", command) << QString::fromLatin1(command) << QStringLiteral("--aide");
        QTest::newRow("ajouter -h") << "ajouter"
                                    << "-h";
        QTest::newRow("lister --help") << "lister"
                                       << "--help";
    }

    void commandHelp()
    {
        QFETCH(QString, command);
        QFETCH(QString, option);
        const Run run = Tool(location_, {command, option});
        QCOMPARE(run.code, int(ExitDone));
        QCOMPARE(run.err, QString());
        QVERIFY2(run.out.startsWith(QStringLiteral("Utilisation\u00A0: tamberlune-mots ") + command),
                 qPrintable(run.out));
        // A page about one command has no list of commands, so this word tells it from a general
        // help text.
        QVERIFY(!run.out.contains(QStringLiteral("Commandes")));
        // The separate question of whether the arguments ask for help must give the same answer as
        // the run did.
        QVERIFY(ToolHelpAsked({command, option}));
        QCOMPARE(Content(location_.path), before_);
        QCOMPARE(Entries(), QStringList{"BD.mdb"});
    }

    // What the tool says of the words it wrote: each count agrees with its
    // noun, and groups its thousands with a no-break space.
    void countsAgree_data()
    {
        QTest::addColumn<QByteArray>("list");   // the list given to remplacer; empty: restaurer
        QTest::addColumn<QString>("replaced");  // what remplacer or restaurer says
        QTest::addColumn<QString>("exported");  // what exporter says
        // The built-in list has 1202 words, the only row with a number long enough to be grouped.
        QTest::newRow("the starter list") << QByteArray() << "(1\u00A0202\u00A0mots)."
                                          << "1\u00A0202\u00A0mots écrits dans ";
        QTest::newRow("one word") << QByteArray("1\tChat\n") << "(1\u00A0mot)."
                                  << "1\u00A0mot écrit dans ";
        // Three lines, of which "chat" repeats Chat once normalised: one double is reported and
        // two words are left for the export. One double takes the singular "gardé".
        QTest::newRow("one word twice") << QByteArray("1\tChat\n1\tchat\n2\tRouge\n")
                                        << "1\u00A0mot en double, gardé une seule fois.\n"
                                        << "2\u00A0mots écrits dans ";
        // Four lines with two repetitions leave two words. Here the plural "gardés" is expected.
        QTest::newRow("two words twice") << QByteArray("1\tChat\n1\tChat\n2\tRouge\n2\trouge\n")
                                         << "2\u00A0mots en double, gardés une seule fois.\n"
                                         << "2\u00A0mots écrits dans ";
    }

    void countsAgree()
    {
        QFETCH(QByteArray, list);
        QFETCH(QString, replaced);
        QFETCH(QString, exported);
        const QString listFile = dir_.filePath(QStringLiteral("liste.txt"));
        Write(listFile, list);
        // An empty list in the row isn't given to remplacer, which would refuse it: it stands for
        // a restoration of the starter list.
        const Run put = list.isEmpty() ? Tool(location_, {QStringLiteral("restaurer")})
                                       : Tool(location_, {QStringLiteral("remplacer"), listFile});
        QCOMPARE(put.code, int(ExitDone));
        QVERIFY2(put.out.contains(replaced), qPrintable(put.out));
        const Run exportRun =
            Tool(location_, {QStringLiteral("exporter"), dir_.filePath(QStringLiteral("export.txt"))});
        QCOMPARE(exportRun.code, int(ExitDone));
        QVERIFY2(exportRun.out.startsWith(exported), qPrintable(exportRun.out));
    }

    // Each restoration keeps the list it replaces under the next number.
    void restoreKeepsNumberedBackups()
    {
        // Puts the built-in words into the form Words() returns, "type<TAB>word", so that the two
        // lists can be compared directly, order included.
        const QStringList builtIn = [] {
            QStringList lines;
            for (const ListedWord& word : BuiltInStarterList())
                lines << QString::number(word.type) + QLatin1Char('\t') + word.word;
            return lines;
        }();
        // Guards the comparisons below: were the built-in list empty, an empty word file would
        // pass them.
        QVERIFY(builtIn.size() > 400);
        const QString backup1 = location_.path + QStringLiteral(".sauvegarde-1");
        const QString backup2 = location_.path + QStringLiteral(".sauvegarde-2");

        Run run = Tool(location_, {QStringLiteral("restaurer")});
        QCOMPARE(run.code, int(ExitDone));
        QVERIFY2(run.out.contains(backup1), qPrintable(run.out));
        QCOMPARE(Content(backup1), before_);
        QCOMPARE(Words(location_.path), builtIn);

        const QByteArray restored = Content(location_.path);
        run = Tool(location_, {QStringLiteral("restaurer")});
        QCOMPARE(run.code, int(ExitDone));
        // The second restoration leaves the first backup as it was, and its own backup holds the
        // exact bytes that the first restoration had produced. Backups are thus added, not
        // rewritten.
        QCOMPARE(Content(backup1), before_);
        QCOMPARE(Content(backup2), restored);
        QCOMPARE(Entries(), (QStringList{"BD.mdb", "BD.mdb.sauvegarde-1", "BD.mdb.sauvegarde-2"}));

        // No file at all: the list is made, and there is nothing to keep.
        QVERIFY(QFile::remove(location_.path));
        // With the old backups gone as well, the single name expected below proves that no number
        // 1 was written for a file that didn't exist.
        QVERIFY(QFile::remove(backup1));
        QVERIFY(QFile::remove(backup2));
        run = Tool(location_, {QStringLiteral("restaurer")});
        QCOMPARE(run.code, int(ExitDone));
        QCOMPARE(Entries(), QStringList{"BD.mdb"});
        QCOMPARE(Words(location_.path), builtIn);
    }

    // Words that the program left in its journal go with the old list.
    void restoreKeepsJournalledWords()
    {
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open_v2(location_.path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        // In this mode SQLite appends changes to the "-wal" file, and a setting of 0 stops it from
        // moving them into the database by itself. The result isn't checked here; the size of the
        // log on the next lines tells whether it worked.
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                     "INSERT INTO tblMots (Mot, IDType) VALUES ('Journalisé', 1)",
                     nullptr, nullptr, nullptr);
        // Left open, as by a program killed: the word is only in the journal.
        QVERIFY(QFileInfo(location_.path + QStringLiteral("-wal")).size() > 0);
        // Closing the connection would merge the log into the file, so the pair is copied while it
        // is still open and put back once it is closed. This leaves on disk what a killed program
        // would: the list without the word, and the log with it.
        const QString copy = dir_.filePath(QStringLiteral("copie"));
        QFile::remove(copy);
        QFile::remove(copy + QStringLiteral("-wal"));
        QVERIFY(QFile::copy(location_.path, copy));
        QVERIFY(QFile::copy(location_.path + QStringLiteral("-wal"), copy + QStringLiteral("-wal")));
        sqlite3_close(db);  // folds the journal into the original
        QVERIFY(QFile::remove(location_.path));
        QVERIFY(QFile::copy(copy, location_.path));
        QVERIFY(QFile::copy(copy + QStringLiteral("-wal"), location_.path + QStringLiteral("-wal")));

        const Run run = Tool(location_, {QStringLiteral("restaurer")});
        QCOMPARE(run.code, int(ExitDone));
        // The word has to be found through the backup, whether the log was merged into it or kept
        // beside it, since Words() takes a log along. The restored list mustn't have it, which it
        // would if the old log stayed next to the new file.
        QVERIFY(Words(location_.path + QStringLiteral(".sauvegarde-1")).contains(QStringLiteral("1\tJournalisé")));
        QVERIFY(!Words(location_.path).contains(QStringLiteral("1\tJournalisé")));
    }

    // A list read from a file or from the standard input, normalised as the
    // window does, each word once; written out again the same.
    void replaceAndExport_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("file") << "file";
        QTest::newRow("standard input") << "-";
    }

    void replaceAndExport()
    {
        QFETCH(QString, source);
        // Eight lines hold a word, and "chAT" and "Chat" are the same once normalised, so seven
        // are expected. Literals are split after the byte escapes because a hexadecimal escape
        // goes on for as long as digits follow: the 'c' of "ciel" would be read as part of the one
        // before it. The line ending in "\\r\\n" has to be read without the "\\r".
        const QByteArray text = "# ma liste\n1\t  chAT \n\n2\trouge\n1\tChat\n3\tmanger\n2\tÉlégant\n1\tl'été ; \"x\"\n"
                                // Line breaks other than the end of the line join the word's
                                // parts with a space, as in the word box.
                                "2\tbleu\xe2\x80\xa8"
                                "ciel\r\n3\tcourt\x0b"
                                "vite\n";
        const QString list = dir_.filePath(QStringLiteral("liste.txt"));
        Write(list, text);
        const Run run = source == QLatin1String("-")
            ? Tool(location_, {QStringLiteral("remplacer"), QStringLiteral("-")}, QString::fromUtf8(text))
            : Tool(location_, {QStringLiteral("remplacer"), list});
        QCOMPARE(run.code, int(ExitDone));
        QVERIFY2(run.out.contains(QStringLiteral("1\u00A0mot en double, gardé une seule fois.")), qPrintable(run.out));
        // Words stay in the order of their first appearance, not sorted and not grouped by type.
        // Each begins with a capital, the rest is in small letters, and the accent, the quotes and
        // the semicolon are kept.
        const QStringList expected{"1\tChat",          "2\tRouge",     "3\tManger",    "2\tÉlégant",
                                   "1\tL'été ; \"x\"", "2\tBleu ciel", "3\tCourt vite"};
        QCOMPARE(Words(location_.path), expected);
        QCOMPARE(Content(location_.path + QStringLiteral(".sauvegarde-1")), before_);

        const QString out = dir_.filePath(QStringLiteral("export.txt"));
        QCOMPARE(Tool(location_, {QStringLiteral("exporter"), out}).code, int(ExitDone));
        const QString written = QString::fromUtf8(Content(out));
        QVERIFY(written.startsWith(QLatin1Char('#')));
        // section() from field 1 on drops the first line, the comment; the rest must be the word
        // lines and nothing else.
        QCOMPARE(written.section(QLatin1Char('\n'), 1).split(QLatin1Char('\n'), Qt::SkipEmptyParts), expected);
        // Read back in, it gives the same list.
        QCOMPARE(Tool(location_, {QStringLiteral("remplacer"), out}).code, int(ExitDone));
        QCOMPARE(Words(location_.path), expected);
    }

    // A text list with control characters no word holds: they are dropped,
    // the list is taken, and the summary says how many words changed.
    void replaceDropsControlCharacters()
    {
        const QString list = dir_.filePath(QStringLiteral("liste.txt"));
        // An array and not a pointer, so that sizeof gives the full length. One is taken off for
        // the NUL that ends the literal, while the one within "nul" and "apres" is kept and
        // reaches the file.
        static const char text[] = "1\tnul\0apres\n2\trouge\x1b\n3\tmanger\n";
        Write(list, QByteArray(text, sizeof text - 1));
        const Run run = Tool(location_, {QStringLiteral("remplacer"), list});
        QCOMPARE(run.code, int(ExitDone));
        // Two words are counted as changed, the one with the NUL and the one with the escape
        // character; "manger" only gets its capital and isn't counted. Dropping the NUL joins both
        // parts without a space, hence "Nulapres".
        QVERIFY2(run.out.contains(QString::fromUtf8("2\u00a0mots contenaient des caractères de contrôle")),
                 qPrintable(run.out));
        QCOMPARE(Words(location_.path), (QStringList{"1\tNulapres", "2\tRouge", "3\tManger"}));
    }

    // exporter, then remplacer, gives back every word the list can hold,
    // byte for byte: tabs, C1 controls, quotes, marks and letters of every
    // script, a word of 100 000 characters.
    void exportThenReplaceGivesTheSameList()
    {
        // A word that holds a tab (the word box takes one) is written out
        // as it is, and read back as a line with a field too many: see
        // exportedTabIsRefusedOnReading.
        const QStringList held{QString::fromUtf8("C1\u0080\u0081\u008d\u009f"),
                               QString::fromUtf8("Espace\u00a0insécable\u202fet fine"),
                               QStringLiteral("L'été ; \"x\" # pas un commentaire"),
                               QStringLiteral("#dièse"),
                               QString::fromUtf8("E\u0301crit"),
                               QString::fromUtf8("\U0001F600 sourire"),
                               QString::fromUtf8("Ça"),
                               QString::fromUtf8("Ωμέγα"),
                               QString::fromUtf8("Ж"),
                               QString::fromUtf8("\u05e9\u05dc\u05d5\u05dd"),
                               QChar(u'A') + QString(99999, QLatin1Char('z'))};
        // Built directly and stored with CreateWordFile(), so the words don't first go through the
        // reading of text lists that is being tested.
        std::vector<ListedWord> words;
        qint16 type = 1;
        for (const QString& word : held) {
            // Each word must already be in its normalised form. Otherwise a difference after the
            // round trip could come from the normalisation and would say nothing about writing and
            // reading.
            QCOMPARE(WordText(word), word);
            words.push_back({type, word});
            // Goes through the types in turn, 1 to 2, 2 to 3 and 3 back to 1, so that words of
            // every type make the trip.
            type = static_cast<qint16>(type % 3 + 1);
        }
        QVERIFY(QFile::remove(location_.path));
        QString error;
        QVERIFY2(CreateWordFile(location_.path, words, &error), qPrintable(error));
        const QStringList before = Words(location_.path);
        const QString out = dir_.filePath(QStringLiteral("export.txt"));
        QCOMPARE(Tool(location_, {QStringLiteral("exporter"), out}).code, int(ExitDone));
        const Run run = Tool(location_, {QStringLiteral("remplacer"), out});
        QCOMPARE(run.code, int(ExitDone));
        // The C1 characters in the first word are allowed in a word, so nothing may be dropped and
        // no such remark made.
        QVERIFY2(!run.out.contains(QStringLiteral("contrôle")), qPrintable(run.out));
        const QStringList after = Words(location_.path);
        QCOMPARE(after.size(), before.size());
        // Comparing the bytes keeps "E" with a combining accent distinct from the single letter
        // "É", which look the same on the screen. The sizes are compared first so that the index
        // is valid in both lists.
        for (qsizetype i = 0; i < before.size(); ++i)
            QCOMPARE(after.at(i).toUtf8(), before.at(i).toUtf8());
    }

    // A word holding a tab is written out as it is, with a warning; read
    // back, its line has a field too many, and is refused by its number.
    void exportedTabIsRefusedOnReading()
    {
        QVERIFY(QFile::remove(location_.path));
        QString error;
        // The word with the tab goes in through CreateWordFile(), as a text list couldn't bring it
        // in: the tab would end the field there.
        QVERIFY2(
            CreateWordFile(location_.path, {{1, QStringLiteral("Chat")}, {2, QStringLiteral("Au\tmilieu")}}, &error),
            qPrintable(error));
        const QString out = dir_.filePath(QStringLiteral("export.txt"));
        const Run exported = Tool(location_, {QStringLiteral("exporter"), out});
        QCOMPARE(exported.code, int(ExitDone));
        QVERIFY2(exported.err.contains(QStringLiteral("tabulation")), qPrintable(exported.err));
        const Run run = Tool(location_, {QStringLiteral("remplacer"), out});
        QCOMPARE(run.code, int(ExitBadList));
        QVERIFY2(run.err.contains(QStringLiteral("ligne 3\u00A0: une tabulation de trop")), qPrintable(run.err));
    }

    // The list is written where its name leads: through a link to the file
    // it names, into a named pipe as it is; a file replaced keeps its mode.
    void exportWhereTheNameLeads_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("link to a text file") << "link";
        QTest::newRow("named pipe") << "pipe";
        QTest::newRow("text file of mode 600") << "mode";
    }

    void exportWhereTheNameLeads()
    {
        QFETCH(QString, kind);
        // Two names in play: "named" is what the tool is given, "real" is where the words end up
        // for the link and the pipe. Both are removed first because neither a link nor a pipe can
        // be created over an existing name.
        const QString real = dir_.filePath(QStringLiteral("mots.txt"));
        const QString named = dir_.filePath(QStringLiteral("nom.txt"));
        QFile::remove(real);
        QFile::remove(named);
        QProcess reader;
        if (kind == QLatin1String("link")) {
            Write(real, "ancien\n");
            QVERIFY(QFile::link(real, named));
        } else if (kind == QLatin1String("pipe")) {
            // A pipe opened for writing waits until someone opens it for reading, so "cat" is
            // started before the tool and copies what it gets into the file at "real". Without it
            // the run wouldn't come back.
            QCOMPARE(::mkfifo(QFile::encodeName(named).constData(), 0600), 0);
            reader.setStandardOutputFile(real);
            reader.start(QStringLiteral("cat"), {named});
            QVERIFY(reader.waitForStarted());
        } else {
            Write(named, "ancien\n");
            // Only the owner may read and write, the mode that has to be found again after the
            // export although the content is new.
            QVERIFY(QFile::setPermissions(named, QFile::ReadOwner | QFile::WriteOwner));
        }
        const Run run = Tool(location_, {QStringLiteral("exporter"), named});
        QCOMPARE(run.code, int(ExitDone));
        // "cat" ends when the tool has closed its end of the pipe. Only then is its output
        // complete, so the wait comes before the comparison; ten seconds bound it if the end never
        // arrives.
        if (kind == QLatin1String("pipe"))
            QVERIFY(reader.waitForFinished(10000));
        const QString written = kind == QLatin1String("mode") ? named : real;
        QCOMPARE(QString::fromUtf8(Content(written))
                     .section(QLatin1Char('\n'), 1)
                     .split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 Words(location_.path));
        if (kind == QLatin1String("link"))
            QVERIFY(QFileInfo(named).isSymLink());
        // An export that writes a new file and renames it over the target would have turned the
        // pipe into an ordinary file.
        if (kind == QLatin1String("pipe"))
            QCOMPARE(QFileInfo(named).isFile(), false);
        // Of the three rights asked for only the owner's may be set: neither the group nor others
        // may read the file, and the owner can still write it.
        if (kind == QLatin1String("mode"))
            QCOMPARE(QFileInfo(named).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOwner),
                     QFile::WriteOwner);
        QFile::remove(named);
        QFile::remove(real);
    }

    // After a hard stop in the middle of a change, the file's journal still
    // holds the old pages: the export rolls the change back first and writes
    // out the list as it was, as the program would read it.
    void exportAfterAHardStop()
    {
        // Enough words for the change to reach the file itself before the
        // stop, the old pages being in the journal.
        QVERIFY(QFile::remove(location_.path));
        QString error;
        QVERIFY2(CreateWordFile(location_.path, NumberedWords(2000, 2000, 2000), &error), qPrintable(error));
        const QStringList before = Words(location_.path);
        const QByteArray bytesBefore = Content(location_.path);
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open_v2(location_.path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        // With a page cache this small SQLite can't keep 6000 changed words in memory and has to
        // write changed pages into the file before the transaction ends. Their old content goes to
        // the journal first, which is what the recovery needs.
        QCOMPARE(sqlite3_exec(db, "PRAGMA cache_size=1; BEGIN; UPDATE tblMots SET Mot = Mot || 'x'", nullptr, nullptr,
                              nullptr),
                 SQLITE_OK);
        const QString journal = location_.path + QStringLiteral("-journal");
        QVERIFY(QFileInfo::exists(journal));
        // The file and its journal as a killed program leaves them.
        const QString copy = dir_.filePath(QStringLiteral("arrêt"));
        QFile::remove(copy);
        QFile::remove(copy + QStringLiteral("-journal"));
        QVERIFY(QFile::copy(location_.path, copy));
        QVERIFY(QFile::copy(journal, copy + QStringLiteral("-journal")));
        // Proves that the change did reach the file. If it were still the same as before, the test
        // would pass without any rolling back.
        QVERIFY(Content(copy) != bytesBefore);
        // The transaction is ended properly on the original and that file is thrown away. The pair
        // copied in the middle of the change takes its place, the journal under the one name by
        // which SQLite looks for it, with no connection left that holds a lock.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        QVERIFY(QFile::remove(location_.path));
        QVERIFY(QFile::rename(copy, location_.path));
        QVERIFY(QFile::rename(copy + QStringLiteral("-journal"), journal));

        const Run run = Tool(location_, {QStringLiteral("exporter"), QStringLiteral("-")});
        QVERIFY2(run.code == int(ExitDone), qPrintable(run.err));
        QCOMPARE(run.out.section(QLatin1Char('\n'), 1).split(QLatin1Char('\n'), Qt::SkipEmptyParts), before);
        // Once the old pages are back in the file the journal is removed; if it stayed, it could
        // be played again into a later state of the list.
        QVERIFY(!QFileInfo::exists(journal));
    }

    // An Access file's words replace the list, the old list kept; the
    // Access file is only read. The word file itself may be the Access file.
    void convert_data()
    {
        QTest::addColumn<bool>("ownFile");
        QTest::newRow("an Access file elsewhere") << false;
        QTest::newRow("the word file is an Access file") << true;
    }

    void convert()
    {
        QFETCH(bool, ownFile);
        const QString fixture = AccessFixturePath(QStringLiteral("access2000_varied_rows.mdb"));
        const QByteArray access = Content(fixture);
        QString source = fixture;
        // What the backup has to contain: the small list, or in the second row the Access file
        // itself, since that is what lay under the name of the word file.
        QByteArray old = before_;
        if (ownFile) {
            Write(location_.path, access);
            source = location_.path;
            old = access;
        }
        const Run run = Tool(location_, {QStringLiteral("convertir"), source});
        QCOMPARE(run.code, int(ExitDone));
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
        // Four nouns, one adjective and two verbs make seven, while eight rows are expected
        // further down: Rouge has the type 7, is copied with it, and isn't counted in any of these
        // three lines.
        QVERIFY2(run.out.contains(QStringLiteral("- 4\u00A0noms\n- 1\u00A0adjectif\n- 2\u00A0verbes\n")),
                 qPrintable(run.out));
        QVERIFY2(run.out.contains(QStringLiteral("\n2\u00A0lignes vides laissées de côté (sans mot).\n1\u00A0doublon "
                                                 "laissé de côté (même mot, même type).\n")),
                 qPrintable(run.out));
        // Neither a word joiner nor a carriage return may get into the text printed at the
        // terminal, where they would be invisible or disturb the line.
        QVERIFY(!run.out.contains(QChar(u'\u2060')));
        QVERIFY(!run.out.contains(QLatin1Char('\r')));
        const QString backup = location_.path + QStringLiteral(".sauvegarde-1");
        QVERIFY2(run.out.contains(QStringLiteral("Ancienne liste gardée dans ") + backup), qPrintable(run.out));
        QCOMPARE(Content(backup), old);
        // The comparison is with the fixture on disk in both rows: in the first it was the source
        // itself, which a conversion may not write to.
        QCOMPARE(Content(fixture), access);
        QCOMPARE(IntegrityOf(location_.path), QStringLiteral("ok"));
        // The words keep the numbers they had in the Access file, gaps included, as with 3 and 8;
        // they aren't numbered again from 1.
        QCOMPARE(Described(RowsOf(location_.path)),
                 (QStringList{"1|Chat|1|1", "2|Éléphant|1|0", "4|Pomme de terre|1|1", "5|Aujourd'hui|1|1",
                              "6|Rouge|7|1", "7|Âgé|2|0", "9|Mange|3|1", "10|Hésite|3|1"}));
        QCOMPARE(Entries(), (QStringList{"BD.mdb", "BD.mdb.sauvegarde-1"}));
    }

    // An Access file damaged in the ways its format invites: exit 5,
    // « abîmé », and the list, its folder and the Access file as they were.
    void convertDamaged_data()
    {
        // A row either shortens the file or writes a few bytes over it. Where "cut" is 0 the file
        // keeps its length; where it isn't, "bytes" is empty and nothing is overwritten.
        QTest::addColumn<qsizetype>("cut");  // 0: whole
        QTest::addColumn<qsizetype>("at");
        QTest::addColumn<QByteArray>("bytes");
        // Pages have 4096 bytes, so page 24 begins at 98304 and page 27 at 110592. These places
        // hold for access2000_words.mdb, the file convertDamaged() starts from.
        const qsizetype definition = 24 * 4096, data = 27 * 4096;
        QTest::newRow("cut after the catalog") << qsizetype(4 * 4096) << qsizetype(0) << QByteArray();
        QTest::newRow("cut before the rows") << qsizetype(27 * 4096) << qsizetype(0) << QByteArray();
        // The four bytes are the number 24 with the lowest byte first, the page's own number. A
        // reader that follows the chain without noticing would go round for ever.
        QTest::newRow("definition chained to itself")
            << qsizetype(0) << definition + 4 << QByteArray("\x18\x00\x00\x00", 4);
        // The length is given because the first byte is a NUL. The three others, lowest byte
        // first, are page 8388607, far past the end of this file.
        QTest::newRow("usage map past the end")
            << qsizetype(0) << definition + 0x37 << QByteArray("\x00\xFF\xFF\x7F", 4);
        // 0x7FFF, or 32767 rows, is far more than a page of 4096 bytes can hold entries for, so a
        // reader that believed it would read past the page.
        QTest::newRow("more rows than the page") << qsizetype(0) << data + 0x0C << QByteArray("\xFF\x7F", 2);
        QTest::newRow("more columns than the definition")
            << qsizetype(0) << definition + 0x2D << QByteArray("\xFF\xFF", 2);
    }

    void convertDamaged()
    {
        QFETCH(qsizetype, cut);
        QFETCH(qsizetype, at);
        QFETCH(QByteArray, bytes);
        QByteArray access = Content(AccessFixturePath(QStringLiteral("access2000_words.mdb")));
        // Shortening comes first and the overwriting second; with an empty "bytes" the latter
        // replaces nothing by nothing. The bytes written have the length of those they cover, so
        // every other offset stays true.
        if (cut > 0)
            access.truncate(cut);
        access.replace(at, bytes.size(), bytes);
        // The damaged source lies in a folder of its own, so the check on the word file's folder
        // sees only what the conversion did there.
        const QTemporaryDir elsewhere;
        const QString source = QDir(elsewhere.path()).filePath(QStringLiteral("abime.mdb"));
        Write(source, access);
        const QStringList entries = Entries();
        const Run run = Tool(location_, {QStringLiteral("convertir"), source});
        QCOMPARE(run.code, int(ExitBadAccessFile));
        QVERIFY2(run.err.contains(QStringLiteral("abîmé")), qPrintable(run.err));
        QCOMPARE(Content(location_.path), before_);
        QCOMPARE(Content(source), access);
        QCOMPARE(Entries(), entries);
    }

    // A protected Access file: its password is asked for at the terminal,
    // never shown or written out. The right one converts; a wrong or an
    // empty one, or the input's end, is refused with nothing changed.
    void convertWithPassword_data()
    {
        QTest::addColumn<QString>("fixture");
        // Held as an int because test data needs a type known to Qt's type system; the password
        // reader in the test turns it back into the enumeration.
        QTest::addColumn<int>("typed");  // a Platform::SecretRead
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("said");
        const int read = int(Platform::SecretRead::Read);
        const int cancelled = int(Platform::SecretRead::Cancelled);
        const QString wrong = QStringLiteral("Le mot de passe donné n'est pas celui du fichier Access");
        QTest::newRow("Access 2000, right") << "access2000_password.mdb" << read << "secret" << int(ExitDone) << "";
        QTest::newRow("Access 97, right") << "access97_password.mdb" << read << "secret" << int(ExitDone) << "";
        QTest::newRow("Access 2000, wrong")
            << "access2000_password.mdb" << read << "secrets" << int(ExitBadAccessFile) << wrong;
        // The same letters in capitals are a wrong password: the comparison regards case, for the
        // older format as well.
        QTest::newRow("Access 97, wrong")
            << "access97_password.mdb" << read << "SECRET" << int(ExitBadAccessFile) << wrong;
        QTest::newRow("empty") << "access2000_password.mdb" << read << "" << int(ExitBadAccessFile) << wrong;
        // Ending the input isn't a wrong password, so the message says only that the file is
        // protected and that nothing was changed.
        QTest::newRow("input ended") << "access97_password.mdb" << cancelled << "" << int(ExitBadAccessFile)
                                     << "est protégé par un mot de passe\u00A0: ses mots ne peuvent être lus "
                                        "qu'avec lui.\nRien n'a été changé.";
        // The right password, although the code is that of a refusal: the message names the table
        // found in the file, which can be read only after the password has been accepted. The file
        // simply has no table of words.
        QTest::newRow("real file, right") << "real/mdbreader_V2003_with-password.mdb" << read << "password"
                                          << int(ExitBadAccessFile) << "Table trouvée\u00A0: «\u00A0Table1\u00A0»";
        QTest::newRow("real file, wrong")
            << "real/mdbreader_V2003_with-password.mdb" << read << "Password1" << int(ExitBadAccessFile) << wrong;
    }

    void convertWithPassword()
    {
        QFETCH(QString, fixture);
        QFETCH(int, typed);
        QFETCH(QString, password);
        QFETCH(int, code);
        QFETCH(QString, said);
        const QString source = AccessFixturePath(fixture);
        const QByteArray access = Content(source);
        QStringList prompts;
        // Takes the place of the terminal: it records each prompt, hands over the password of the
        // row and answers as the row says, so the whole conversation can be checked without anyone
        // typing.
        const Run run = Tool(location_, {QStringLiteral("convertir"), source}, QString(),
                             [&](const QString& prompt, QString& secret) {
                                 prompts << prompt;
                                 secret = password;
                                 return Platform::SecretRead(typed);
                             });
        // Comparing the whole list also shows that the question is put exactly once, so a wrong
        // password isn't followed by a second try.
        QCOMPARE(prompts,
                 QStringList{QStringLiteral("Mot de passe de la liste Access ") + source + QStringLiteral("\u00A0: ")});
        QCOMPARE(run.code, code);
        // The file's own name may hold the word.
        const QString told = QString(run.out + run.err).remove(source);
        // The empty password is left out because every text contains the empty string.
        QVERIFY2(password.isEmpty() || !told.contains(password), qPrintable(told));
        QCOMPARE(Content(source), access);
        if (code == int(ExitDone)) {
            QVERIFY2(run.out.contains(QStringLiteral("Les mots de la liste Access ont été copiés")),
                     qPrintable(run.out));
            QCOMPARE(IntegrityOf(location_.path), QStringLiteral("ok"));
            QCOMPARE(Content(location_.path + QStringLiteral(".sauvegarde-1")), before_);
            // The checks below are for the refused rows only; after a conversion the word file has
            // changed and a backup lies beside it.
            return;
        }
        QVERIFY2(run.err.contains(said), qPrintable(run.err));
        QVERIFY2(run.err.endsWith(QStringLiteral("Rien n'a été changé.\n")), qPrintable(run.err));
        QCOMPARE(Content(location_.path), before_);
        QCOMPARE(Entries(), QStringList{QStringLiteral("BD.mdb")});
    }

    void path()
    {
        const Run run = Tool(location_, {QStringLiteral("chemin")});
        QCOMPARE(run.code, int(ExitDone));
        // The path printed is the one meant for the user, "shown", followed by a line break and
        // nothing else, so that it can be taken over by another command.
        QCOMPARE(run.out, location_.shown + QLatin1Char('\n'));

        // Without a folder of the user's own, no path, as the program says.
        WordFileLocation nowhere;
        // The path stays empty while "shown" has a text, the state of a place that depends on the
        // user and couldn't be found. The run has to fail without printing "shown" as if it were a
        // usable path.
        nowhere.perUser = true;
        nowhere.shown = QStringLiteral("$XDG_DATA_HOME/tamberlune/BD.mdb");
        const Run none = Tool(nowhere, {QStringLiteral("chemin")});
        QCOMPARE(none.code, int(ExitNoWordFile));
        QVERIFY(none.out.isEmpty());
        QVERIFY2(none.err.contains(QStringLiteral("dossier de données est introuvable")), qPrintable(none.err));
    }
};

// Supplies a main() with a QCoreApplication, so the tests need no display. The generated .moc is
// included below it because the class with Q_OBJECT is defined in a source file and not in a
// header; without that include the test functions wouldn't be found.
QTEST_GUILESS_MAIN(WordListToolTest)
#include "tst_word_list_tool.moc"
