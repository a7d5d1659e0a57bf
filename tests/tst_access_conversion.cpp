// Access (Jet) word lists read by the program's own reader and turned into
// word files of the program's own kind: what is read from each fixture,
// which rows are kept, the new file, the texts the user reads, and every
// failure leaving the Access file and its folder exactly as they were.

#include "AccessConversion.h"
#include "AccessFixture.h"
#include "AccessValues.h"
#include "AccessWords.h"
#include "CodePageText.h"
#include "ConversionTexts.h"
#include "ConvertedFile.h"
#include "FileSteps.h"
#include "SmallDisk.h"
#include "WordSelection.h"
#include "WorkApartMain.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include <cstdio>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

// Bytes to write at offsets of a file.
using Patches = QList<std::pair<int, QByteArray>>;

// The data tables below carry these types as columns, and addColumn and QFETCH move them through
// Qt's meta-type system. The macro specialises a Qt template, so it has to stand at global scope,
// outside the anonymous namespace, and before the first use of the type.
Q_DECLARE_METATYPE(AccessReadOutcome)
Q_DECLARE_METATYPE(ConversionOutcome)
Q_DECLARE_METATYPE(std::vector<AccessRow>)
Q_DECLARE_METATYPE(Jet::Value)

namespace {

// The line end inside the texts the user reads; tablesNamed splits on it to pick out one line.
const QString kBreak = QStringLiteral("\r\n");
// ConversionFailure ends its text with this sentence, so the failure tests add it to the expected
// problem. ConversionProblem gives the problem alone, as keysRunOut compares it.
const QString kUnchanged = QStringLiteral("\r\n\r\nLe fichier Access n'a pas été modifié.");

// Gives one line a word, "id|mot|idType|disponible", the flag as 1 or 0. The overload for
// AccessRow writes the same form, so one expected list can serve for rows read, words selected and
// rows found in the new file. A failed comparison then prints readable text.
QStringList Described(const std::vector<SelectedWord>& words)
{
    QStringList lines;
    for (const SelectedWord& word : words)
        lines << QStringLiteral("%1|%2|%3|%4").arg(word.id).arg(word.mot).arg(word.idType).arg(word.disponible ? 1 : 0);
    return lines;
}

// A missing ID or type is written "-", which keeps it apart from a stored 0: a row with neither
// reads "-|A|-|1". SelectedWord has no such case, as a selected word has both.
QStringList Described(const std::vector<AccessRow>& rows)
{
    QStringList lines;
    for (const AccessRow& row : rows)
        lines << QStringLiteral("%1|%2|%3|%4")
                     .arg(row.hasId ? QString::number(row.id) : QStringLiteral("-"), row.mot,
                          row.hasType ? QString::number(row.idType) : QStringLiteral("-"))
                     .arg(row.disponible ? 1 : 0);
    return lines;
}

// "noms,adjectifs,verbes,autres / sans mot,sans type,doublons,renumérotés"
QString Counts(const WordSelection& s)
{
    // perType is indexed by the type less one. The four numbers before the slash add up to the
    // words kept. After it come three counts of rows left out, then the renumbered words, which
    // are kept and so counted on both sides: "3,1,0,0/0,0,0,2" is four words kept, two of them
    // under a new number.
    return QStringLiteral("%1,%2,%3,%4/%5,%6,%7,%8")
        .arg(s.perType[0])
        .arg(s.perType[1])
        .arg(s.perType[2])
        .arg(s.otherType)
        .arg(s.withoutWord)
        .arg(s.withoutType)
        .arg(s.duplicates)
        .arg(s.renumbered);
}

// Eleven rows with the keys 1 to 11, expected of several fixtures both as read and once converted:
// the keys are in range, no word is empty or repeated, so the selection changes nothing.
const QStringList kFixtureRows = WordListRows();

// The expected texts are compared after Shown, which makes special spaces visible. The "_" between
// a number and its noun stands where the raw text has U+00A0, as selectionKeepsWhatAWordHolds
// checks on the text itself. The counts are those of kFixtureRows: 5 + 3 + 3 = 11.
const QString kWordsSummary =
    QStringLiteral("Les mots de la liste Access ont été copiés_:\r\n- 5_noms\r\n- 3_adjectifs\r\n- 3_verbes\r\n\r\n"
                   "Rien n'a été laissé de côté.");

// The rows of access97_words.mdb as stored (no ID, no Disponible), with
// its words read in the code page 1252 or 1250.
QStringList Access97Rows(bool centralEuropean)
{
    // Picks between whole rows, because one stored byte is another letter in the other code page:
    // 0x9C is œ in 1252 and ś in 1250, 0xEF is ï or ď, 0xFB is û or ű. Byte 0x9D is undefined in
    // 1252 and ť in 1250, while 0x81 is undefined in both and so needs no choice.
    const auto cp = [centralEuropean](const char* western, const char* central) {
        return QString::fromUtf8(centralEuropean ? central : western);
    };
    // Twenty-three rows in the order stored, which matters since the converted keys follow it. The
    // last four are a second "Chat", an empty word, a word with no type, and "Deux", which shows
    // that numbering goes on without a gap after rows left out. " Chat " with its spaces is a word
    // of its own, not a third "Chat".
    return {QStringLiteral("-|Chat|1|1"),  QStringLiteral("-|Éléphant|1|1"),    cp("-|Cœur|1|1", "-|Cśur|1|1"),
            cp("-|Œil|1|1", "-|Śil|1|1"),  QStringLiteral("-|Aujourd’hui|1|1"), QStringLiteral("-|L'été|1|1"),
            QStringLiteral("-|Noël|1|1"),  QStringLiteral("-| Chat |1|1"),      QStringLiteral("-|€uro|1|1"),
            QStringLiteral("-|Rouge|2|1"), QStringLiteral("-|Âgé|2|1"),         cp("-|Naïf|2|1", "-|Naďf|2|1"),
            cp("-|Sûr|2|1", "-|Sűr|2|1"),  QStringLiteral("-|Mot\u0081|2|1"),   cp("-|Mot\u009D|2|1", "-|Motť|2|1"),
            QStringLiteral("-|Mange|3|1"), QStringLiteral("-|Hésite|3|1"),      QStringLiteral("-|Ça|3|1"),
            QStringLiteral("-|Crée|3|1"),  QStringLiteral("-|Chat|1|1"),        QStringLiteral("-||3|1"),
            QStringLiteral("-|Vide|-|1"),  QStringLiteral("-|Deux|2|1")};
}

// The same rows once converted: the empty word, the one with no type and
// the second "Chat" left out, every word numbered in the order read.
QStringList Access97Converted(bool centralEuropean)
{
    // Works out the expected result from the rows themselves, so that a row added to Access97Rows
    // is numbered here without a second list to keep in step.
    QStringList rows;
    qint64 key = 0;
    for (const QString& row : Access97Rows(centralEuropean)) {
        const QStringList parts = row.split(QLatin1Char('|'));
        // The parts are "-", the word and the type. The first row is the first "Chat" and is met
        // while key is still 0, so the test on key lets it in and drops the later one. Three of
        // the 23 rows go, leaving the keys 1 to 20.
        if (parts[1].isEmpty() || parts[2] == QLatin1String("-") || (key > 0 && row == QLatin1String("-|Chat|1|1")))
            continue;
        // mid(1) takes off the "-" that stood for the missing ID, and the new number goes in its
        // place: "-|Deux|2|1" becomes "20|Deux|2|1".
        rows << QString::number(++key) + row.mid(1);
    }
    return rows;
}

// Rows of the access2000_words.mdb list with their keys changed.
QStringList WithKeys(const QStringList& keys, QStringList rows = WordListRows())
{
    // Replaces what stands before the first "|" and leaves the rest of the row. keys is indexed by
    // row, so it needs at least as many entries as there are rows: eleven for the default list. A
    // key of "-" makes the expected row one without an ID.
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i] = keys[i] + rows[i].mid(rows[i].indexOf(QLatin1Char('|')));
    return rows;
}

// Makes a row as the reader would give it. The value -999, named kNone just below, stands for a
// missing ID or type and leaves the number at 0 with its flag off. Other negative numbers are real
// values, which the tests of -1 and -3 depend on.
AccessRow Row(qint64 id, const QString& mot, qint64 type, bool disponible = true)
{
    AccessRow row;
    row.hasId = id != -999;
    row.id = row.hasId ? id : 0;
    row.mot = mot;
    row.hasType = type != -999;
    row.idType = row.hasType ? type : 0;
    row.disponible = disponible;
    return row;
}
// Has to stay equal to the -999 written in Row, and must not be used as a real ID or type in a
// test.
constexpr qint64 kNone = -999;

// While it lives, the engine puts its temporary files in `folder`.
class EngineTemporaryFolder {
public:
    // sqlite3_temp_directory is one variable for the whole process, so the earlier pointer is
    // saved before the body replaces it. Make this object before the connection that should use
    // the folder is opened.
    explicit EngineTemporaryFolder(const QString& folder) : previous_(sqlite3_temp_directory)
    {
        // The engine asks for memory of its own allocator here, hence sqlite3_mprintf and not a Qt
        // buffer. Passing the path through "%s" keeps a percent sign in it from being read as a
        // format.
        sqlite3_temp_directory = sqlite3_mprintf("%s", folder.toUtf8().constData());
    }
    // Frees the string made by the constructor, then puts the earlier pointer back, so that later
    // tests find the engine as it was, also when a check returned early.
    ~EngineTemporaryFolder()
    {
        sqlite3_free(sqlite3_temp_directory);
        sqlite3_temp_directory = previous_;
    }
    // A copy would free the same string twice and restore the pointer twice.
    EngineTemporaryFolder(const EngineTemporaryFolder&) = delete;
    EngineTemporaryFolder& operator=(const EngineTemporaryFolder&) = delete;

private:
    // Only held to be put back; this class neither makes nor frees it.
    char* previous_;
};

// A file that cannot be opened gives empty bytes, the same as an empty file. Tests that rely on a
// file being there also check the folder's listing or the rows read.
QByteArray BytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY and QCOMPARE return from this helper only: the test is marked as failed, but its caller
// carries on. QFile closes at the end of the scope, so the bytes are on the file before the caller
// goes on.
void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Zeroes the page `damage` of the file, or with -n cuts it after n bytes;
// 0 leaves it whole.
void Damage(const QString& path, int damage)
{
    if (damage == 0)
        return;
    QByteArray bytes = BytesOf(path);
    // -8192 keeps the first two pages of a Jet 4 file. A positive number counts pages of 4096
    // bytes from 0, so 27 blanks the bytes 110592 to 114687 and leaves the length as it was. Jet 3
    // pages are 2048 bytes, so Access 97 files are only cut here, not blanked by page.
    if (damage < 0)
        bytes.truncate(-damage);
    else
        bytes.replace(damage * 4096, 4096, QByteArray(4096, '\0'));
    Write(path, bytes);
}

}  // namespace

// Qt Test runs the private slots in the order declared and pairs a slot with its "_data" slot by
// name, so the two need not stand together. The tests follow the path of a conversion:
// ReadAccessWords gives rows, SelectWords keeps and numbers them, WriteConvertedFile makes the new
// file. ConvertAccessFile runs all of it towards a target path, and ConvertInPlace also keeps the
// Access file under another name. ConversionSummary and ConversionFailure turn the report into the
// text checked here.
class AccessConversionTest : public QObject {
    Q_OBJECT

private slots:
    void readsFixtures_data()
    {
        // The values after newRow follow the order of these columns, and the names are those
        // QFETCH asks for. Where the outcome is not Read, the rows are empty and hasDisponible is
        // false. The Jet version is known even then, and the tables too unless a password stops
        // the reading first.
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<AccessReadOutcome>("outcome");
        QTest::addColumn<int>("jet");
        QTest::addColumn<QStringList>("tables");
        QTest::addColumn<QString>("missingColumn");
        QTest::addColumn<bool>("hasDisponible");
        QTest::addColumn<QStringList>("rows");

        const QStringList wordsAndNotes{QStringLiteral("tblMots"), QStringLiteral("Notes")};
        const QStringList words{QStringLiteral("tblMots")};
        QTest::newRow("Access 2000") << "access2000_words.mdb" << AccessReadOutcome::Read << 4 << wordsAndNotes
                                     << QString() << true << kFixtureRows;
        QTest::newRow("Access 2003") << "access2003_words.mdb" << AccessReadOutcome::Read << 4 << wordsAndNotes
                                     << QString() << true << kFixtureRows;
        QTest::newRow("no Disponible: available")
            << "access2000_no_disponible.mdb" << AccessReadOutcome::Read << 4 << words << QString() << false
            << QStringList{QStringLiteral("1|Chien|1|1")};
        // The table and its columns are found whatever the case of their letters, while the
        // table's name is reported as stored.
        QTest::newRow("names in another letter case")
            << "access2000_other_case.mdb" << AccessReadOutcome::Read << 4 << QStringList{QStringLiteral("TBLMOTS")}
            << QString() << false << QStringList{QStringLiteral("1|Chien|1|1")};
        QTest::newRow("3000 words") << "access2000_3000_words.mdb" << AccessReadOutcome::Read << 4 << words << QString()
                                    << true << ThreeThousandWordRows();
        // The reader judges nothing: an empty word, a type 7 and the second "Chat" all come
        // through, with NULL and empty text both read as an empty word. Leaving rows out is the
        // work of SelectWords, seen for this same file in convertsFixtures.
        QTest::newRow("empty, NULL, other type, duplicate")
            << "access2000_varied_rows.mdb" << AccessReadOutcome::Read << 4 << wordsAndNotes << QString() << true
            << QStringList{QStringLiteral("1|Chat|1|1"),
                           QStringLiteral("2|Éléphant|1|0"),
                           QStringLiteral("3||1|1"),
                           QStringLiteral("4|Pomme de terre|1|1"),
                           QStringLiteral("5|Aujourd'hui|1|1"),
                           QStringLiteral("6|Rouge|7|1"),
                           QStringLiteral("7|Âgé|2|0"),
                           QStringLiteral("8|Chat|1|1"),
                           QStringLiteral("9|Mange|3|1"),
                           QStringLiteral("10|Hésite|3|1"),
                           QStringLiteral("11||3|1")};
        // Keys come as stored, even -5, and a missing one as "-". Replacing them is again left to
        // the selection.
        QTest::newRow("keys out of range and missing")
            << "access2000_high_keys.mdb" << AccessReadOutcome::Read << 4 << wordsAndNotes << QString() << true
            << WithKeys({"1", "2", "3", "4", "5", "6", "7", "8", "-5", "-", "2147483647"});
        // 3000000000 is more than a 32-bit number holds, so keys have to stay 64 bits wide from
        // the reader on, or this one would turn into another number before its range is checked.
        QTest::newRow("keys in a Double column")
            << "access2000_decimal_keys.mdb" << AccessReadOutcome::Read << 4 << wordsAndNotes << QString() << true
            << WithKeys({"1", "2", "3", "4", "5", "6", "7", "8", "9", "-", "3000000000"});
        // U+1F600 takes two UTF-16 units, which must stay together on the way in. The list is
        // copied first because replaceInStrings changes the list it is called on and kFixtureRows
        // is const.
        QTest::newRow("a character beyond the Basic Multilingual Plane")
            << "access2000_outside_bmp.mdb" << AccessReadOutcome::Read << 4 << wordsAndNotes << QString() << true
            << QStringList(kFixtureRows)
                   .replaceInStrings(QStringLiteral("Pomme de terre"), QStringLiteral("Sourire \U0001F600 gai"));
        QTest::newRow("Access 97, code page 1252, two undefined bytes")
            << "access97_words.mdb" << AccessReadOutcome::Read << 3 << words << QString() << false
            << Access97Rows(false);
        QTest::newRow("Access 97, code page 1250") << "access97_cp1250.mdb" << AccessReadOutcome::Read << 3 << words
                                                   << QString() << false << Access97Rows(true);
        // The pattern needs a "|" on both sides, so it touches the type and not the key at the
        // start or the flag at the end: "10|Hésite|3|1" becomes "10|Hésite|7|1". Such a file reads
        // well; the conversion refuses it later with NoWords.
        QTest::newRow("only words of another type")
            << "access2000_other_types_only.mdb" << AccessReadOutcome::Read << 4 << wordsAndNotes << QString() << true
            << QStringList(kFixtureRows)
                   .replaceInStrings(QRegularExpression(QStringLiteral("\\|[123]\\|")), QStringLiteral("|7|"));
        // An empty table is a good reading with no rows, not an error of the reader. The refusal
        // comes from the conversion.
        QTest::newRow("no row") << "access2000_empty_words.mdb" << AccessReadOutcome::Read << 4 << wordsAndNotes
                                << QString() << true << QStringList();
        // Without the password nothing is told of the tables, hence the empty list next to a known
        // Jet version.
        QTest::newRow("Access 2000 with a password")
            << "access2000_password.mdb" << AccessReadOutcome::PasswordProtected << 4 << QStringList() << QString()
            << false << QStringList();
        QTest::newRow("Access 97 with a password") << "access97_password.mdb" << AccessReadOutcome::PasswordProtected
                                                   << 3 << QStringList() << QString() << false << QStringList();
        QTest::newRow("no word table") << "access2000_no_word_table.mdb" << AccessReadOutcome::NoWordTable << 4
                                       << QStringList{QStringLiteral("Clients")} << QString() << false << QStringList();
        QTest::newRow("Access 97, no word table")
            << "access97_no_word_table.mdb" << AccessReadOutcome::NoWordTable << 3
            << QStringList{QStringLiteral("Table")} << QString() << false << QStringList();
        QTest::newRow("Access 97, a name in CP1252")
            << "access97_cp1252_name.mdb" << AccessReadOutcome::NoWordTable << 3 << QStringList{QStringLiteral("Tœble")}
            << QString() << false << QStringList();
        QTest::newRow("no Mot") << "access2000_no_mot.mdb" << AccessReadOutcome::MissingColumn << 4 << words
                                << QStringLiteral("Mot") << false << QStringList();
        QTest::newRow("no IDType") << "access2000_no_idtype.mdb" << AccessReadOutcome::MissingColumn << 4 << words
                                   << QStringLiteral("IDType") << false << QStringList();
    }

    void readsFixtures()
    {
        QFETCH(QString, fixture);
        QFETCH(AccessReadOutcome, outcome);
        QFETCH(int, jet);
        QFETCH(QStringList, tables);
        QFETCH(QString, missingColumn);
        QFETCH(bool, hasDisponible);
        QFETCH(QStringList, rows);

        // The fixture is read where it lies, with no copy made, so comparing its bytes afterwards
        // also guards the file that the other tests share.
        const QByteArray before = BytesOf(AccessFixturePath(fixture));
        const AccessWordTable table = ReadAccessWords(AccessFixturePath(fixture));
        QCOMPARE(table.outcome, outcome);
        QCOMPARE(table.jetVersion, jet);
        QCOMPARE(table.tables, tables);
        QCOMPARE(table.missingColumn, missingColumn);
        QCOMPARE(table.hasDisponible, hasDisponible);
        QCOMPARE(Described(table.rows), rows);
        QCOMPARE(BytesOf(AccessFixturePath(fixture)), before);
    }

    // The password the file keeps opens it, and no other; a file without
    // one is read whatever is given.
    void passwords_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("password");
        QTest::addColumn<AccessReadOutcome>("outcome");
        QTest::addColumn<int>("rows");
        QTest::newRow("Access 2000, right") << "access2000_password.mdb"
                                            << "secret" << AccessReadOutcome::Read << 11;
        // The wrong passwords here differ by the case of one letter, by one letter more, and for
        // Access 97 by one letter less. A comparison that ignored case or stopped at the shorter
        // length would let one of them in.
        QTest::newRow("Access 2000, wrong") << "access2000_password.mdb"
                                            << "Secret" << AccessReadOutcome::WrongPassword << 0;
        QTest::newRow("Access 2000, longer") << "access2000_password.mdb"
                                             << "secrets" << AccessReadOutcome::WrongPassword << 0;
        QTest::newRow("Access 97, right") << "access97_password.mdb"
                                          << "secret" << AccessReadOutcome::Read << 23;
        QTest::newRow("Access 97, wrong") << "access97_password.mdb"
                                          << "secre" << AccessReadOutcome::WrongPassword << 0;
        // This file holds no word table, so NoWordTable is the sign that the password was taken: a
        // refused one would give WrongPassword.
        QTest::newRow("real Access 2003, right") << "real/mdbreader_V2003_with-password.mdb"
                                                 << "password" << AccessReadOutcome::NoWordTable << 0;
        QTest::newRow("no password set") << "access2000_words.mdb"
                                         << "secret" << AccessReadOutcome::Read << 11;
    }

    void passwords()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, password);
        QFETCH(AccessReadOutcome, outcome);
        QFETCH(int, rows);
        const AccessWordTable table = ReadAccessWords(AccessFixturePath(fixture), password);
        QCOMPARE(table.outcome, outcome);
        QCOMPARE(int(table.rows.size()), rows);
    }

    // Access 97 text is read as CP1252 whatever the environment asks of the
    // library.
    void jet3CodePageSetInCode()
    {
        // qgetenv gives a null array for a variable that is not set and an empty one for a
        // variable set to nothing. The restoring lines below tell the two apart with isNull.
        const QByteArray charset = qgetenv("MDB_JET3_CHARSET");
        const QByteArray target = qgetenv("MDBICONV");
        // In ISO-8859-1 the byte 0x9C is a control character, so "Tœble" comes out right only if
        // these settings are not followed.
        qputenv("MDB_JET3_CHARSET", "ISO-8859-1");
        qputenv("MDBICONV", "ISO-8859-1");
        const AccessWordTable table = ReadAccessWords(AccessFixturePath(QStringLiteral("access97_cp1252_name.mdb")));
        const AccessWordTable jet4 = ReadAccessWords(AccessFixturePath(QStringLiteral("access2000_words.mdb")));
        // Both variables are put back before the first check, because a failing QCOMPARE leaves
        // the function at once and the later tests would run with the changed environment.
        charset.isNull() ? qunsetenv("MDB_JET3_CHARSET") : qputenv("MDB_JET3_CHARSET", charset);
        target.isNull() ? qunsetenv("MDBICONV") : qputenv("MDBICONV", target);
        QCOMPARE(table.tables, QStringList{QStringLiteral("Tœble")});
        QCOMPARE(table.codePage, 1252);
        // The Jet 4 file is read under the same settings, to show that they do not reach its text
        // either.
        QCOMPARE(jet4.rows.at(2).mot, QStringLiteral("Cœur"));
    }

    // The code page the header names, the Western one for none.
    void jet3CodePageOfTheFile()
    {
        const AccessWordTable western = ReadAccessWords(AccessFixturePath(QStringLiteral("access97_words.mdb")));
        const AccessWordTable central = ReadAccessWords(AccessFixturePath(QStringLiteral("access97_cp1250.mdb")));
        QCOMPARE(western.codePage, 1252);
        QCOMPARE(central.codePage, 1250);
        // The third row shows the difference: the same byte 0x9C gives "Cśur" here and "Cœur" in
        // the Western file.
        QCOMPARE(central.rows.at(2).mot, QStringLiteral("Cśur"));
    }

    // Each byte the code page leaves undefined stays a character of its own:
    // U+0080 to U+009F for 0x80 to 0x9F, the private use area for others;
    // a pair cut short at the end as well.
    void undefinedBytes_data()
    {
        QTest::addColumn<int>("codePage");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // A hex escape in a C++ string runs on over as many hex digits as follow. The "z" ends the
        // last one; a letter from a to f in its place would be taken into the number.
        QTest::newRow("1252: 0x81, 0x8D, 0x8F, 0x90, 0x9D")
            << 1252 << QByteArray("a\x81\x8D\x8F\x90\x9Dz") << QStringLiteral("a\u0081\u008D\u008F\u0090\u009Dz");
        QTest::newRow("1252: defined ones around") << 1252 << QByteArray("\x80\x9C\xE9") << QStringLiteral("€œé");
        QTest::newRow("1250: 0x81 undefined, 0x9D defined")
            << 1250 << QByteArray("\x81\x9D") << QStringLiteral("\u0081ť");
        // Outside 0x80 to 0x9F an undefined byte becomes U+F700 plus its value, so 0xAA gives
        // U+F7AA. The defined byte after it still gives α, which shows that decoding goes on.
        QTest::newRow("1253: 0xAA undefined") << 1253 << QByteArray("\xAA\xE1") << QStringLiteral("\uF7AAα");
        // Bytes Windows would give characters of its private use area, and
        // an accent a converter could compose with the letter before it:
        // one character a byte, by the program's own table, on every
        // system.
        QTest::newRow("1257: 0xA1 undefined") << 1257 << QByteArray("\xA1") << QStringLiteral("\uF7A1");
        // The undefined bytes stand on both sides of a defined one, 0xE0 for U+05D0, so neither
        // the first nor the last byte may disturb its neighbour.
        QTest::newRow("1255: 0xCA, 0xFF undefined")
            << 1255 << QByteArray("\xCA\xE0\xFF") << QStringLiteral("\uF7CA\u05D0\uF7FF");
        QTest::newRow("874: 0xDB undefined") << 874 << QByteArray("\xA1\xDB") << QStringLiteral("\u0E01\uF7DB");
        // 0xEC is the combining acute accent U+0301. QString compares code units without
        // normalising, so a decoder giving the single letter á would fail here.
        QTest::newRow("1258: a letter and its accent stay two")
            << 1258 << QByteArray("a\xEC") << QStringLiteral("a\u0301");
        // 0x82 0xA0 is one whole pair and gives U+3042. 0xE0 opens a pair that never ends, and is
        // then treated as an undefined byte: U+F7E0.
        QTest::newRow("932: a pair cut short") << 932 << QByteArray("\x82\xA0\xE0") << QStringLiteral("\u3042\uF7E0");
        // A code page of 0 and one that does not exist both fall back to 1252, where 0x9C is œ.
        QTest::newRow("no code page: 1252") << 0 << QByteArray("\x9C") << QStringLiteral("œ");
        QTest::newRow("unknown code page: 1252") << 99999 << QByteArray("\x9C") << QStringLiteral("œ");
        QTest::newRow("empty") << 1252 << QByteArray() << QString();
    }

    void undefinedBytes()
    {
        QFETCH(int, codePage);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        const CodePageText decoder(codePage);
        QCOMPARE(decoder.Decode(bytes), text);
    }

    // Each kind of column a word table's IDType, ID or Disponible can be
    // gives its whole values as whole numbers: a Currency's "1.0000", a
    // Double's 1.0, a Decimal's "2.00", Yes/No; a fraction is no key.
    void valuesAsKeys_data()
    {
        QTest::addColumn<Jet::Value>("value");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<qint64>("number");
        QTest::addColumn<bool>("isType");  // as the IDType, not only as a key
        QTest::addColumn<bool>("available");
        // Fills all the fields so that a row states its value completely. The rows below set the
        // field that belongs to the kind and leave the others at zero or empty, so a reading from
        // the wrong field would show up as 0, false or no key.
        const auto of = [](Jet::ValueKind kind, std::int64_t integer, double real, const char* text, bool boolean) {
            Jet::Value value;
            value.kind = kind;
            value.integer = integer;
            value.real = real;
            value.text = QString::fromLatin1(text);
            value.boolean = boolean;
            return value;
        };
        using K = Jet::ValueKind;
        QTest::newRow("Long") << of(K::Integer, 3, 0, "", false) << true << qint64(3) << true << true;
        // A 0 is a whole number and thus a possible key or type for AccessValues, but it means not
        // available. The range of a key is checked later, in SelectWords.
        QTest::newRow("Byte 0") << of(K::Integer, 0, 0, "", false) << true << qint64(0) << true << false;
        QTest::newRow("Double 1.0") << of(K::Real, 0, 1.0, "", false) << true << qint64(1) << true << true;
        QTest::newRow("Single 2.0") << of(K::Real, 0, double(2.0F), "", false) << true << qint64(2) << true << true;
        QTest::newRow("Double -1.0") << of(K::Real, 0, -1.0, "", false) << true << qint64(-1) << true << true;
        // A fraction is no key and no type, yet it is not zero and so counts as available.
        QTest::newRow("Double 1.5") << of(K::Real, 0, 1.5, "", false) << false << qint64(0) << false << true;
        // Currency and Decimal values come as text with their decimals. Zeros after the point
        // leave the number whole, so "1.0000" is the key 1 while "1.5000" gives none.
        QTest::newRow("Currency 1.0000") << of(K::Decimal, 0, 0, "1.0000", false) << true << qint64(1) << true << true;
        QTest::newRow("Currency -3.0000")
            << of(K::Decimal, 0, 0, "-3.0000", false) << true << qint64(-3) << true << true;
        QTest::newRow("Currency 0.0000") << of(K::Decimal, 0, 0, "0.0000", false) << true << qint64(0) << true << false;
        QTest::newRow("Currency 1.5000") << of(K::Decimal, 0, 0, "1.5000", false) << false << qint64(0) << false
                                         << true;
        // Tells a test for "not zero" from one that first rounds or cuts to a whole number: the
        // latter would make this value 0 and the word unavailable.
        QTest::newRow("Currency 0.0001") << of(K::Decimal, 0, 0, "0.0001", false) << false << qint64(0) << false
                                         << true;
        QTest::newRow("Decimal 2.00") << of(K::Decimal, 0, 0, "2.00", false) << true << qint64(2) << true << true;
        QTest::newRow("Decimal scale 0") << of(K::Decimal, 0, 0, "3", false) << true << qint64(3) << true << true;
        // Beyond a double's precision: the last digit is kept.
        QTest::newRow("Decimal 2^53 + 1")
            << of(K::Decimal, 0, 0, "9007199254740993.00", false) << true << qint64(9007199254740993LL) << true << true;
        // More than the 9223372036854775807 a qint64 can hold. The value is refused as a key,
        // neither wrapped round nor brought down to the highest one, and is still available
        // because it is not zero.
        QTest::newRow("Decimal beyond 64 bits")
            << of(K::Decimal, 0, 0, "99999999999999999999.0", false) << false << qint64(0) << false << true;
        QTest::newRow("Yes") << of(K::Boolean, 0, 0, "", true) << true << qint64(1) << true << true;
        QTest::newRow("No") << of(K::Boolean, 0, 0, "", false) << true << qint64(0) << true << false;
        // Spaces around a number kept as text are passed over, for a key and for a type.
        QTest::newRow("Text 2") << of(K::Text, 0, 0, " 2 ", false) << true << qint64(2) << true << true;
        // The rule for a type is narrower than for a key when the column is text: "2" is taken as
        // a type, "2.0" is not.
        QTest::newRow("Text 2.0: a key, no type")
            << of(K::Text, 0, 0, "2.0", false) << true << qint64(2) << false << true;
        QTest::newRow("Text word") << of(K::Text, 0, 0, "Nom", false) << false << qint64(0) << false << false;
        // NULL in a Disponible column means not available, unlike a list with no such column at
        // all, where the words are all available.
        QTest::newRow("NULL") << of(K::Null, 0, 0, "", false) << false << qint64(0) << false << false;
    }

    void valuesAsKeys()
    {
        QFETCH(Jet::Value, value);
        QFETCH(bool, whole);
        QFETCH(qint64, number);
        QFETCH(bool, isType);
        QFETCH(bool, available);
        // Both start from a number no row expects, so a function that returns true without setting
        // its result is found out. What they hold after false is left unchecked.
        qint64 key = -99, type = -99;
        QCOMPARE(AccessValues::Key(value, key), whole);
        if (whole)
            QCOMPARE(key, number);
        QCOMPARE(AccessValues::Type(value, type), isType);
        if (isType)
            QCOMPARE(type, number);
        QCOMPARE(AccessValues::Available(value), available);
    }

    void selection_data()
    {
        // The kept words are expected in the order of their final keys, not in the order read.
        QTest::addColumn<std::vector<AccessRow>>("rows");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<QString>("counts");

        QTest::newRow("empty words left out")
            << std::vector<AccessRow>{Row(1, QString(), 1), Row(2, QStringLiteral("Chat"), 1), Row(3, QString(), 3)}
            << QStringList{QStringLiteral("2|Chat|1|1")} << "1,0,0,0/2,0,0,0";
        // Word and type together make a duplicate. Of the three "Chat" of type 1, with the IDs 5,
        // 2 and 4, the one with 2 stays, with its own flag and not that of the row read first.
        // "Chat" as type 2 is another word, so two duplicates are counted.
        QTest::newRow("duplicate: the lowest ID kept, whatever the order read")
            << std::vector<AccessRow>{Row(5, QStringLiteral("Chat"), 1, false), Row(2, QStringLiteral("Chat"), 1),
                                      Row(9, QStringLiteral("Chat"), 2), Row(4, QStringLiteral("Chat"), 1)}
            << QStringList{QStringLiteral("2|Chat|1|1"), QStringLiteral("9|Chat|2|1")} << "1,1,0,0/0,0,2,0";
        QTest::newRow("other letter case or accents: not the same word")
            << std::vector<AccessRow>{Row(1, QStringLiteral("chat"), 1), Row(2, QStringLiteral("Chat"), 1),
                                      Row(3, QStringLiteral("Chât"), 1)}
            << QStringList{QStringLiteral("1|chat|1|1"), QStringLiteral("2|Chat|1|1"), QStringLiteral("3|Chât|1|1")}
            << "3,0,0,0/0,0,0,0";
        // The types 0, 4 and -1 are kept as stored and counted as otherType; only a missing type
        // leaves a word out.
        QTest::newRow("types outside 1 to 3 kept")
            << std::vector<AccessRow>{Row(1, QStringLiteral("A"), 0), Row(2, QStringLiteral("B"), 4),
                                      Row(3, QStringLiteral("C"), -1), Row(4, QStringLiteral("D"), 3)}
            << QStringList{QStringLiteral("1|A|0|1"), QStringLiteral("2|B|4|1"), QStringLiteral("3|C|-1|1"),
                           QStringLiteral("4|D|3|1")}
            << "0,0,1,3/0,0,0,0";
        QTest::newRow("no type left out")
            << std::vector<AccessRow>{Row(1, QStringLiteral("A"), kNone), Row(2, QStringLiteral("B"), 2)}
            << QStringList{QStringLiteral("2|B|2|1")} << "0,1,0,0/0,1,0,0";
        // B is read first with 7 and keeps it, and D keeps 3. C, whose 7 is taken, gets 1, and A,
        // which had none, gets 2, although A was read before C. The two words given a number are
        // counted as renumbered, not as duplicates.
        QTest::newRow("missing or repeated ID: the lowest free one")
            << std::vector<AccessRow>{Row(kNone, QStringLiteral("A"), 1), Row(7, QStringLiteral("B"), 1),
                                      Row(7, QStringLiteral("C"), 2), Row(3, QStringLiteral("D"), 1)}
            << QStringList{QStringLiteral("1|C|2|1"), QStringLiteral("2|A|1|1"), QStringLiteral("3|D|1|1"),
                           QStringLiteral("7|B|1|1")}
            << "3,1,0,0/0,0,0,2";
        // 2 and 2147483647 are in range and stay. The other four take the free numbers in the
        // order read, going round the 2: A gets 1, B 3, C 4 and F 5. 2147483648 is the first
        // number above the range.
        QTest::newRow("IDs below 1 or above 2147483647: the lowest free ones")
            << std::vector<AccessRow>{Row(0, QStringLiteral("A"), 1),          Row(-3, QStringLiteral("B"), 1),
                                      Row(2147483648, QStringLiteral("C"), 1), Row(2147483647, QStringLiteral("D"), 1),
                                      Row(2, QStringLiteral("E"), 1),          Row(3000000000, QStringLiteral("F"), 1)}
            << QStringList{QStringLiteral("1|A|1|1"), QStringLiteral("2|E|1|1"), QStringLiteral("3|B|1|1"),
                           QStringLiteral("4|C|1|1"), QStringLiteral("5|F|1|1"), QStringLiteral("2147483647|D|1|1")}
            << "6,0,0,0/0,0,0,4";
        // 1, 2 and 4 are reserved for their owners before a new number is given out. A therefore
        // gets 3 and not 1, though it is read first, and E gets 5.
        QTest::newRow("a new key passes over those kept")
            << std::vector<AccessRow>{Row(kNone, QStringLiteral("A"), 1), Row(1, QStringLiteral("B"), 1),
                                      Row(2, QStringLiteral("C"), 1), Row(4, QStringLiteral("D"), 1),
                                      Row(kNone, QStringLiteral("E"), 1)}
            << QStringList{QStringLiteral("1|B|1|1"), QStringLiteral("2|C|1|1"), QStringLiteral("3|A|1|1"),
                           QStringLiteral("4|D|1|1"), QStringLiteral("5|E|1|1")}
            << "5,0,0,0/0,0,0,2";
        // "Lowest ID" holds among IDs in range: -1 is lower than 9 but loses to it. The row
        // dropped is counted as a duplicate only, not as renumbered.
        QTest::newRow("a duplicate with an ID out of range loses to the one in range")
            << std::vector<AccessRow>{Row(-1, QStringLiteral("A"), 1), Row(9, QStringLiteral("A"), 1)}
            << QStringList{QStringLiteral("9|A|1|1")} << "1,0,0,0/0,0,1,0";
        QTest::newRow("a duplicate with no ID loses to the one with an ID")
            << std::vector<AccessRow>{Row(kNone, QStringLiteral("A"), 1), Row(20, QStringLiteral("A"), 1)}
            << QStringList{QStringLiteral("20|A|1|1")} << "1,0,0,0/0,0,1,0";
        // The word is compared with its spaces, so " Chat " and "Chat" both stay, and an
        // unavailable word stays unavailable.
        QTest::newRow("spaces and flags kept as stored")
            << std::vector<AccessRow>{Row(1, QStringLiteral(" Chat "), 1, false), Row(2, QStringLiteral("Chat"), 1)}
            << QStringList{QStringLiteral("1| Chat |1|0"), QStringLiteral("2|Chat|1|1")} << "2,0,0,0/0,0,0,0";
        // No rows still fit: the selection succeeds with nothing in it, and refusing a list
        // without words is left to the conversion.
        QTest::newRow("nothing") << std::vector<AccessRow>{} << QStringList() << "0,0,0,0/0,0,0,0";
    }

    void selection()
    {
        QFETCH(std::vector<AccessRow>, rows);
        QFETCH(QStringList, kept);
        QFETCH(QString, counts);
        const WordSelection selection = SelectWords(rows);
        QCOMPARE(Described(selection.words), kept);
        QCOMPARE(Counts(selection), counts);
        // The counts by type must add up to the number of words in the list, or the summary would
        // tell something else than the file holds.
        QCOMPARE(selection.Kept(), qint64(kept.size()));
        QVERIFY(selection.fits);
    }

    // More words than keys: nothing is kept, and the conversion is refused.
    void keysRunOut_data()
    {
        QTest::addColumn<qint64>("highest");
        QTest::addColumn<bool>("fits");
        // Four words need the keys 1 to 4. With 3 as the highest, no numbering can serve them all,
        // and the selection gives back an empty list, not the part that would have fitted.
        QTest::newRow("as many keys as words") << qint64(4) << true;
        QTest::newRow("one key short") << qint64(3) << false;
    }

    void keysRunOut()
    {
        QFETCH(qint64, highest);
        QFETCH(bool, fits);
        const std::vector<AccessRow> rows{Row(3, QStringLiteral("A"), 1), Row(kNone, QStringLiteral("B"), 1),
                                          Row(kNone, QStringLiteral("C"), 2), Row(9, QStringLiteral("D"), 3)};
        // The second argument stands in for the limit of 2147483647, so that running out can be
        // tested with four rows. With 4 as the highest, the ID 9 of D is out of range and is
        // replaced by 4; A keeps its 3, and B and C take 1 and 2.
        const WordSelection selection = SelectWords(rows, highest);
        QCOMPARE(selection.fits, fits);
        QCOMPARE(selection.words.size(), fits ? size_t(4) : size_t(0));
        if (fits)
            QCOMPARE(Described(selection.words), (QStringList{"1|B|1|1", "2|C|2|1", "3|A|1|1", "4|D|3|1"}));
        // The report is filled in by hand, since only the text is checked. The text names the real
        // limit and not the one given above.
        ConversionReport report;
        report.outcome = ConversionOutcome::TooManyWords;
        report.accessPath = report.targetPath = QStringLiteral("/x/BD.mdb");
        QCOMPARE(Shown(ConversionProblem(report)),
                 QStringLiteral("Le fichier Access BD.mdb contient plus de mots que Tamberlune ne peut en numéroter "
                                "(2_147_483_647)."));
    }

    // The words of an Access list are taken as the word box takes them:
    // control characters no word holds dropped, line breaks made spaces,
    // C1 controls kept; the summary counts the words changed.
    void selectionKeepsWhatAWordHolds()
    {
        // The length 9 is given because fromUtf8 would otherwise stop at the NUL inside the text.
        // The pair "\r\n" is expected to become one space, not two.
        const std::vector<AccessRow> rows{
            Row(1, QString::fromUtf8("nul\0apres", 9), 1), Row(2, QStringLiteral("deux\r\nlignes"), 2),
            Row(3, QString::fromUtf8("c1\u0081"), 3), Row(4, QStringLiteral("\x01\x02"), 1)};
        const WordSelection selection = SelectWords(rows);
        QCOMPARE(Described(selection.words),
                 (QStringList{QStringLiteral("1|nulapres|1|1"), QStringLiteral("2|deux lignes|2|1"),
                              QString::fromUtf8("3|c1\u0081|3|1")}));
        // The first, second and fourth words were changed; U+0081 in the third is kept, so that
        // one does not count. The fourth is left with no characters and is counted twice, as
        // cleaned and as a row without a word.
        QCOMPARE(selection.cleaned, qint64(3));
        QCOMPARE(selection.withoutWord, qint64(1));
        ConversionReport report;
        report.outcome = ConversionOutcome::Converted;
        report.words = selection;
        QVERIFY2(
            ConversionSummary(report).contains(QString::fromUtf8("3\u00a0mots contenaient des caractères de contrôle")),
            qPrintable(ConversionSummary(report)));
    }

    // A word that the file's own unique index holds equal to one before it
    // (two lone surrogates, both written as "?") is left out as a
    // duplicate, wherever it falls among the statements the words go in
    // by, and the others all go in, in order of their keys.
    void fileRefusesAWord_data()
    {
        // The counts and keys are picked to fall before, inside and after the end of a statement
        // in WriteConvertedFile. If the number of words one statement takes is changed, they have
        // to be chosen again, or the cases no longer test what their names say.
        QTest::addColumn<int>("words");
        QTest::addColumn<QList<int>>("refused");  // keys whose word is written as key 1's
        QTest::newRow("fewer words than a statement takes") << 7 << QList<int>{5};
        QTest::newRow("in the first statement") << 300 << QList<int>{2};
        QTest::newRow("two in one statement, one in the next") << 300 << QList<int>{120, 180, 250};
        QTest::newRow("the last word, in the last and shorter statement") << 257 << QList<int>{257};
        QTest::newRow("none") << 230 << QList<int>{};
    }

    void fileRefusesAWord()
    {
        QFETCH(int, words);
        QFETCH(QList<int>, refused);
        std::vector<AccessRow> rows;
        QStringList expected;
        // 0xD800 + id stays a lone surrogate up to an id of 2047, which the 300 used here are well
        // within. Words of type 2 throughout put the equal ones under the same type, as the file's
        // index needs to refuse them.
        for (int id = 1; id <= words; ++id) {
            const bool same = id == 1 || refused.contains(id);
            // A lone surrogate of its own for each: no two words are equal
            // as the selection compares them.
            rows.push_back(Row(id, same ? QStringLiteral("x") + QChar(0xD800 + id) : QStringLiteral("w%1").arg(id), 2));
            // The words refused by the file are expected to vanish and leave a gap in the keys:
            // the ones after them are not renumbered.
            if (!refused.contains(id))
                expected << QStringLiteral("%1|%2|2|1")
                                .arg(id)
                                .arg(id == 1 ? QStringLiteral("x?") : QStringLiteral("w%1").arg(id));
        }
        // Not const, because WriteConvertedFile corrects the selection when the file refuses a
        // word: it takes the word out and adjusts the counts that the summary is made from.
        WordSelection selection = SelectWords(rows);
        // Shows that SelectWords sees no equal words here, so the refusals checked below can come
        // from the file alone.
        QCOMPARE(selection.duplicates, qint64(0));
        const AccessFolder folder;
        const QString target = folder.PathOf(QStringLiteral("BD.mdb"));
        const WriteResult written = WriteConvertedFile(target, selection);
        QCOMPARE(written.outcome, WriteOutcome::Written);
        QCOMPARE(Described(RowsOf(target)), expected);
        QCOMPARE(IntegrityOf(target), QStringLiteral("ok"));
        // From here on the selection is checked as the writing left it. With the keys 120, 180 and
        // 250 refused out of 300, it must hold 3 duplicates and 297 words, all counted under type
        // 2.
        QCOMPARE(selection.duplicates, qint64(refused.size()));
        QCOMPARE(selection.perType[1], qint64(expected.size()));
        QCOMPARE(qint64(selection.words.size()), qint64(expected.size()));
        // When the highest key is itself refused, the one before it must be last: 256 for the case
        // of 257 words.
        QCOMPARE(selection.words.back().id, qint64(refused.contains(words) ? words - 1 : words));
    }

    // The new file needs no room outside its own folder: the words go in
    // with the engine's temporary folder full, also where a statement of
    // many words is refused and undone.
    void temporaryFolderFull_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("every word taken") << false;
        QTest::newRow("a word refused") << true;
    }

    void temporaryFolderFull()
    {
        QFETCH(bool, refused);
        SKIP_UNLESS_SMALL_DISK_MOUNTS();
        // The disk serves only as the engine's temporary folder; the new file is written to the
        // ordinary folder made below.
        SmallDisk disk(QStringLiteral("64k"));
        if (!disk.Mounted())
            QSKIP("no tmpfs could be mounted here");
        disk.Fill();
        // Made after the disk is filled, and declared after it, so that it is undone first: the
        // engine is turned away from the folder before the disk object goes.
        const EngineTemporaryFolder temporary(disk.Place());

        std::vector<AccessRow> rows;
        // 1500 gives 0xDDDC, a low surrogate, and 1 gives 0xD801, a high one. Either is alone in
        // its word, so both are written as "?".
        for (int id = 1; id <= 3000; ++id) {
            // Two lone surrogates, both written as "?": equal for the
            // file's unique index alone.
            const bool same = refused && (id == 1 || id == 1500);
            // The ordinary types go round with id % 3, which would give type 2 to the word 1 but
            // type 1 to the word 1500. Both are set to 2 here, because the same word under another
            // type would not be refused.
            rows.push_back(Row(id, same ? QStringLiteral("x") + QChar(0xD800 + id) : QStringLiteral("w%1").arg(id),
                               same ? 2 : 1 + id % 3));
        }
        WordSelection selection = SelectWords(rows);
        const AccessFolder folder;
        const QString target = folder.PathOf(QStringLiteral("BD.mdb"));
        const WriteResult written = WriteConvertedFile(target, selection);
        // Compared before the outcome so that a failing run prints the detail, which tells more
        // than the outcome does.
        QCOMPARE(written.detail, QString());
        QCOMPARE(written.outcome, WriteOutcome::Written);
        QCOMPARE(RowsOf(target).size(), size_t(refused ? 2999 : 3000));
        QCOMPARE(selection.duplicates, qint64(refused ? 1 : 0));
        QCOMPARE(IntegrityOf(target), QStringLiteral("ok"));
    }

    void convertsFixtures_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("summary");

        QTest::newRow("Access 2000") << "access2000_words.mdb" << kFixtureRows << kWordsSummary;
        QTest::newRow("Access 2003") << "access2003_words.mdb" << kFixtureRows << kWordsSummary;
        // A list of a single word shows the singular in the summary, which French also uses after
        // 0. The last line appears only for a list with no Disponible column.
        QTest::newRow("no Disponible")
            << "access2000_no_disponible.mdb" << QStringList{QStringLiteral("1|Chien|1|1")}
            << QStringLiteral("Les mots de la liste Access ont été copiés_:\r\n- 1_nom\r\n- 0_adjectif\r\n- 0_verbe\r\n"
                              "\r\nRien n'a été laissé de côté.\r\n"
                              "La liste n'avait pas de colonne Disponible_: tous les mots sont disponibles.");
        QTest::newRow("3000 words") << "access2000_3000_words.mdb" << ThreeThousandWordRows()
                                    << QStringLiteral("Les mots de la liste Access ont été copiés_:\r\n- 1_000_noms\r\n"
                                                      "- 1_000_adjectifs\r\n- 1_000_verbes\r\n\r\n"
                                                      "Rien n'a été laissé de côté.");
        // Of the eleven rows read, 3 and 11 are empty and 8 repeats 1, which leaves eight: four
        // nouns, one adjective, two verbs and one of another type. The keys 3 and 8 stay unused,
        // since words whose ID is good are not moved up.
        QTest::newRow("empty, NULL, other type, duplicate")
            << "access2000_varied_rows.mdb"
            << QStringList{QStringLiteral("1|Chat|1|1"),           QStringLiteral("2|Éléphant|1|0"),
                           QStringLiteral("4|Pomme de terre|1|1"), QStringLiteral("5|Aujourd'hui|1|1"),
                           QStringLiteral("6|Rouge|7|1"),          QStringLiteral("7|Âgé|2|0"),
                           QStringLiteral("9|Mange|3|1"),          QStringLiteral("10|Hésite|3|1")}
            << QStringLiteral(
                   "Les mots de la liste Access ont été copiés_:\r\n- 4_noms\r\n- 1_adjectif\r\n- 2_verbes\r\n"
                   "- 1_mot d'un autre type, gardé mais jamais tiré\r\n\r\n"
                   "2_lignes vides laissées de côté (sans mot).\r\n"
                   "1_doublon laissé de côté (même mot, même type).");
        // Shared by two fixtures in which two words have no usable key. In the first, -5 and the
        // missing one become 9 and 10 while 2147483647 stays; in the second, the missing one and
        // 3000000000 become 10 and 11, which makes the rows equal to kFixtureRows.
        const QString renumberedTwo = QStringLiteral(
            "\r\n2_mots ont reçu un nouveau numéro_: le leur manquait, était déjà pris, ou n'était pas un nombre "
            "entier de 1 à 2_147_483_647.");
        QTest::newRow("keys out of range and missing: the lowest free ones")
            << "access2000_high_keys.mdb" << WithKeys({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "2147483647"})
            << kWordsSummary + renumberedTwo;
        QTest::newRow("keys of a Double column: whole ones in range kept")
            << "access2000_decimal_keys.mdb" << kFixtureRows << kWordsSummary + renumberedTwo;
        QTest::newRow("a character beyond the Basic Multilingual Plane")
            << "access2000_outside_bmp.mdb"
            << QStringList(kFixtureRows)
                   .replaceInStrings(QStringLiteral("Pomme de terre"), QStringLiteral("Sourire \U0001F600 gai"))
            << kWordsSummary;
        // Of 23 rows three are left out, one for each reason, and 9 + 7 + 4 = 20 stay. All 20 are
        // renumbered because the table has no ID column. The counts are the same for both code
        // pages, as only the letters differ.
        const QString access97Summary = QStringLiteral(
            "Les mots de la liste Access ont été copiés_:\r\n- 9_noms\r\n- 7_adjectifs\r\n- 4_verbes\r\n\r\n"
            "1_ligne vide laissée de côté (sans mot).\r\n1_ligne sans type laissée de côté.\r\n"
            "1_doublon laissé de côté (même mot, même type).\r\n"
            "20_mots ont reçu un nouveau numéro_: le leur manquait, était déjà pris, ou n'était pas un nombre entier "
            "de 1 à 2_147_483_647.\r\n"
            "La liste n'avait pas de colonne Disponible_: tous les mots sont disponibles.");
        QTest::newRow("Access 97, code page 1252: undefined bytes kept apart")
            << "access97_words.mdb" << Access97Converted(false) << access97Summary;
        QTest::newRow("Access 97, code page 1250")
            << "access97_cp1250.mdb" << Access97Converted(true) << access97Summary;
    }

    // Files written by Microsoft Access: each is no word list, its tables
    // named, or asks for its password; never « abîmé ».
    void realFiles_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<AccessReadOutcome>("outcome");
        QTest::addColumn<QStringList>("tables");
        QTest::newRow("Jet 3, 74 columns")
            << "real/test2V1997.mdb" << AccessReadOutcome::NoWordTable << QStringList{QStringLiteral("MSP_PROJECTS")};
        QTest::newRow("Jet 4, moved rows")
            << "real/overflowTestV2000.mdb" << AccessReadOutcome::NoWordTable << QStringList{QStringLiteral("Table1")};
        QTest::newRow("Jet 4, compressed text") << "real/testUnicodeCompV2003.mdb" << AccessReadOutcome::NoWordTable
                                                << QStringList{QStringLiteral("Table")};
        QTest::newRow("Jet 4, password") << "real/mdbreader_V2003_with-password.mdb"
                                         << AccessReadOutcome::PasswordProtected << QStringList();
        QStringList many;
        for (const char* name : {"Table1", "Table2", "Table3", "Table4", "Table5", "Table6", "Table8", "Table9",
                                 "Table10", "Table11", "Table12", "Table13", "Table14", "Table15"})
            many << QString::fromLatin1(name);
        QTest::newRow("Jet 3, many tables") << "real/testIndexCodesV1997.mdb" << AccessReadOutcome::NoWordTable << many;
    }

    void realFiles()
    {
        QFETCH(QString, fixture);
        QFETCH(AccessReadOutcome, outcome);
        QFETCH(QStringList, tables);
        const AccessWordTable table = ReadAccessWords(AccessFixturePath(fixture));
        QCOMPARE(table.outcome, outcome);
        // With several tables expected, it is enough that each is among those found; with one, the
        // list must match exactly. The password case expects none and checks the outcome alone.
        for (const QString& name : tables)
            QVERIFY2(table.tables.contains(name), qPrintable(name));
        if (tables.size() == 1)
            QCOMPARE(table.tables, tables);
    }

    // The real Access 2000 file with a tblMots added converts to exactly the
    // rows its .tsv lists.
    void realWordList()
    {
        QFile expected(AccessFixturePath(QStringLiteral("real/real_indexTestV2000_with_words.expected.tsv")));
        QVERIFY(expected.open(QIODevice::ReadOnly));
        QStringList rows;
        // The columns of the .tsv stand in the order Described uses, so putting "|" for the tabs
        // makes the lines comparable.
        for (const QString& line : QString::fromUtf8(expected.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            rows << line.split(QLatin1Char('\t')).join(QLatin1Char('|'));
        // Guards the expected list itself: a file cut short would otherwise only show as a
        // confusing difference further down.
        QCOMPARE(rows.size(), 218);

        const AccessFolder folder;
        const QString access =
            folder.Place(QStringLiteral("real/real_indexTestV2000_with_words.mdb"), QStringLiteral("liste.mdb"));
        const QString target = folder.PathOf(QStringLiteral("BD.mdb"));
        const QByteArray before = BytesOf(access);
        ConversionReport report;
        QVERIFY2(ConvertAccessFile(access, target, report), qPrintable(ConversionFailure(report)));
        QStringList converted = Described(RowsOf(target));
        QCOMPARE(converted, rows);
        QCOMPARE(BytesOf(access), before);
    }

    // The word files made by the starter tool from an Access file.
    void convertsFixtures()
    {
        QFETCH(QString, fixture);
        QFETCH(QStringList, rows);
        QFETCH(QString, summary);

        const AccessFolder folder;
        const QString access = folder.Place(fixture, QStringLiteral("liste.mdb"));
        const QString target = folder.PathOf(QStringLiteral("BD.mdb"));
        const QByteArray before = BytesOf(access);
        ConversionReport report;
        // QVERIFY2 prints the failure text meant for the user, so a refused conversion tells its
        // reason in the test's output.
        QVERIFY2(ConvertAccessFile(access, target, report), qPrintable(ConversionFailure(report)));
        QCOMPARE(report.outcome, ConversionOutcome::Converted);
        QCOMPARE(Described(RowsOf(target)), rows);
        QCOMPARE(IntegrityOf(target), QStringLiteral("ok"));
        QCOMPARE(Shown(ConversionSummary(report)), summary);
        QCOMPARE(BytesOf(access), before);
        // The exact list of names also proves that no lock, journal or half-written file is left
        // beside the new one.
        QCOMPARE(folder.Snapshot().keys(), (QStringList{QStringLiteral("BD.mdb"), QStringLiteral("liste.mdb")}));

        // The usual layout and indexes, and a rollback journal (file format
        // bytes 18 and 19 are 1, not the 2 of a write-ahead log).
        const TempDatabase usual;
        QCOMPARE(LayoutOf(target), LayoutOf(usual.Path()));
        const QByteArray header = BytesOf(target).left(20);
        QCOMPARE(int(header.at(18)), 1);
        QCOMPARE(int(header.at(19)), 1);
    }

    void targetAlreadyThere()
    {
        const AccessFolder folder;
        const QString access = folder.Place(QStringLiteral("access2000_words.mdb"), QStringLiteral("liste.mdb"));
        const QString target = folder.PathOf(QStringLiteral("BD.mdb"));
        // The file in the way is no word file at all: that something has the name is enough for
        // the refusal, whatever it holds.
        Write(target, QByteArrayLiteral("mes mots"));
        const auto before = folder.Snapshot();
        ConversionReport report;
        QVERIFY(!ConvertAccessFile(access, target, report));
        QCOMPARE(report.outcome, ConversionOutcome::TargetExists);
        QCOMPARE(Shown(ConversionFailure(report)),
                 QStringLiteral("Le fichier BD.mdb existe déjà_: il n'a pas été remplacé.") + kUnchanged);
        QCOMPARE(folder.Snapshot(), before);
    }

    void inPlace()
    {
        const AccessFolder folder;
        const QString db = folder.Place(QStringLiteral("access2000_words.mdb"));
        const QByteArray before = BytesOf(db);
        // Asked before the conversion, as the question shown to the user needs the name; the
        // conversion must then use that very name, which keptPath confirms below.
        QCOMPARE(KeptAccessName(db), QDir::toNativeSeparators(folder.PathOf(QStringLiteral("BD (Access).mdb"))));
        QCOMPARE(Shown(ConversionQuestion(db, KeptAccessName(db))),
                 QStringLiteral("Le fichier BD.mdb est une liste de mots faite avec Microsoft Access.\r\n\r\n"
                                "Tamberlune peut copier ses mots dans un nouveau fichier BD.mdb à son propre "
                                "format. Le fichier Access restera intact, à côté, sous le nom «_BD (Access).mdb_».\r\n"
                                "\r\nCopier les mots maintenant~?"));

        ConversionReport report;
        QVERIFY2(ConvertInPlace(db, report), qPrintable(ConversionFailure(report)));
        QCOMPARE(report.keptPath, QDir::toNativeSeparators(folder.PathOf(QStringLiteral("BD (Access).mdb"))));
        // The Access file has moved to its new name with its bytes unchanged, and the old name now
        // belongs to the program's own file. No third file may remain.
        QCOMPARE(folder.Snapshot().keys(), (QStringList{QStringLiteral("BD (Access).mdb"), QStringLiteral("BD.mdb")}));
        QCOMPARE(BytesOf(folder.PathOf(QStringLiteral("BD (Access).mdb"))), before);
        QCOMPARE(Described(RowsOf(db)), kFixtureRows);
        QCOMPARE(IntegrityOf(db), QStringLiteral("ok"));
        QCOMPARE(Shown(ConversionSummary(report)),
                 kWordsSummary
                     + QStringLiteral("\r\n\r\nLe fichier Access d'origine est gardé, intact, sous le nom "
                                      "«_BD (Access).mdb_»."));

        // Done once: the file is now the program's own.
        ConversionReport again;
        // The second call sees that the file is no longer an Access one and stops before any name
        // is given, so no "BD (Access) 2.mdb" appears.
        QVERIFY(!ConvertInPlace(db, again));
        QCOMPARE(again.outcome, ConversionOutcome::AlreadyConverted);
        QCOMPARE(folder.Snapshot().keys(), (QStringList{QStringLiteral("BD (Access).mdb"), QStringLiteral("BD.mdb")}));
    }

    // On a file system without hard links (FAT) the kept file is a whole
    // copy; one left by a conversion stopped there is used again.
    void inPlaceWithoutHardLinks_data()
    {
        QTest::addColumn<bool>("copyLeft");
        QTest::newRow("first time") << false;
        QTest::newRow("copy left by a stopped conversion") << true;
    }

    void inPlaceWithoutHardLinks()
    {
        QFETCH(bool, copyLeft);
        const AccessFolder folder;
        const QString db = folder.Place(QStringLiteral("access2000_words.mdb"));
        const QByteArray before = BytesOf(db);
        // The copy left behind has the same bytes as the Access file, so it is taken as the kept
        // one and no numbered second copy is made. In keptNameNumbered the file in the way holds
        // other bytes and is passed over.
        if (copyLeft)
            folder.Place(QStringLiteral("access2000_words.mdb"), QStringLiteral("BD (Access).mdb"));
        // A switch for the whole process. It is turned off again before the first check, since a
        // failing one would return and leave the later tests without hard links.
        FileSteps::RefuseHardLinks(true);
        ConversionReport report;
        const bool converted = ConvertInPlace(db, report);
        FileSteps::RefuseHardLinks(false);
        QVERIFY2(converted, qPrintable(ConversionFailure(report)));
        QCOMPARE(folder.Snapshot().keys(), (QStringList{QStringLiteral("BD (Access).mdb"), QStringLiteral("BD.mdb")}));
        QCOMPARE(BytesOf(folder.PathOf(QStringLiteral("BD (Access).mdb"))), before);
        QCOMPARE(Described(RowsOf(db)), kFixtureRows);
    }

    // Kept names already taken are never overwritten.
    void keptNameNumbered()
    {
        const AccessFolder folder;
        const QString db = folder.Place(QStringLiteral("access2003_words.mdb"));
        const QByteArray before = BytesOf(db);
        Write(folder.PathOf(QStringLiteral("BD (Access).mdb")), QByteArrayLiteral("un"));
        Write(folder.PathOf(QStringLiteral("BD (Access) 2.mdb")), QByteArrayLiteral("deux"));
        // Both taken names hold other contents, so counting goes on to 3. The unnumbered name
        // comes first, then 2: there is no "BD (Access) 1.mdb".
        QCOMPARE(KeptAccessName(db), QDir::toNativeSeparators(folder.PathOf(QStringLiteral("BD (Access) 3.mdb"))));
        ConversionReport report;
        QVERIFY2(ConvertInPlace(db, report), qPrintable(ConversionFailure(report)));
        QCOMPARE(BytesOf(folder.PathOf(QStringLiteral("BD (Access).mdb"))), QByteArrayLiteral("un"));
        QCOMPARE(BytesOf(folder.PathOf(QStringLiteral("BD (Access) 2.mdb"))), QByteArrayLiteral("deux"));
        QCOMPARE(BytesOf(folder.PathOf(QStringLiteral("BD (Access) 3.mdb"))), before);
        QVERIFY(Shown(ConversionSummary(report)).endsWith(QStringLiteral("sous le nom «_BD (Access) 3.mdb_».")));
        QCOMPARE(Described(RowsOf(db)), kFixtureRows);
    }

    // What a conversion stopped part-way leaves: a half-written file and its
    // journal, the kept name already given, an empty lock (killed while
    // making it); and an old journal of an earlier word file of that name.
    // None of it reaches the new file, nor keeps the conversion waiting.
    void leftoversOfAStoppedConversion()
    {
        const AccessFolder folder;
        const QString db = folder.Place(QStringLiteral("access2000_words.mdb"));
        const QByteArray before = BytesOf(db);
        Write(db + QStringLiteral(".conversion-lock"), QByteArray());
        {
            QFile lock(db + QStringLiteral(".conversion-lock"));
            QVERIFY(lock.open(QIODevice::ReadWrite));
            // Sets the lock two seconds back, so that it looks left behind and not like one
            // another conversion is just making. The block closes the file before the conversion
            // has to deal with it.
            QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-2), QFileDevice::FileModificationTime));
        }
        // The 16 bytes are the opening of a real SQLite file, its ending NUL included, which is
        // why the length is given. The leftover thus looks like a database but holds only filler
        // after that.
        Write(db + QStringLiteral(".conversion"), QByteArray("SQLite format 3\0", 16) + QByteArray(3000, 'x'));
        Write(db + QStringLiteral(".conversion-journal"), QByteArray(512, 'j'));
        // SQLite finds a journal or log by the name of its database. One of an earlier BD.mdb left
        // here would be taken as belonging to the new file, so both have to be gone before the new
        // file is opened under this name.
        Write(db + QStringLiteral("-journal"), QByteArray(4096, 'o'));
        Write(db + QStringLiteral("-wal"), QByteArray(4096, 'w'));
        // Gives the Access file its second name, as a conversion stopped after that step leaves
        // it. The next one must recognise the same file there and go on with this name, not choose
        // "BD (Access) 2.mdb".
        QCOMPARE(FileSteps::AddName(db, folder.PathOf(QStringLiteral("BD (Access).mdb"))), Platform::NameResult::Done);

        ConversionReport report;
        QVERIFY2(ConvertInPlace(db, report), qPrintable(ConversionFailure(report)));
        QCOMPARE(report.keptPath, QDir::toNativeSeparators(folder.PathOf(QStringLiteral("BD (Access).mdb"))));
        QCOMPARE(folder.Snapshot().keys(), (QStringList{QStringLiteral("BD (Access).mdb"), QStringLiteral("BD.mdb")}));
        QCOMPARE(BytesOf(report.keptPath), before);
        QCOMPARE(Described(RowsOf(db)), kFixtureRows);
        QCOMPARE(IntegrityOf(db), QStringLiteral("ok"));
    }

    void failures_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("damage");  // 0 none; else a page to zero, or -n: cut after n bytes
        QTest::addColumn<ConversionOutcome>("outcome");
        QTest::addColumn<QString>("text");

        const QString damaged =
            QStringLiteral("Le fichier Access BD.mdb est abîmé_: ses mots ne peuvent pas être lus.");
        const QString protectedText = QStringLiteral(
            "Le fichier Access BD.mdb est protégé par un mot de passe_: ses mots ne peuvent être lus qu'avec lui.");
        // Told both for a table with no rows and for one whose words all have another type, since
        // neither holds a word the program could draw.
        const QString noWords = QStringLiteral(
            "Le fichier Access BD.mdb ne contient aucun mot à copier_: sa table «_tblMots_» n'a ni nom, ni adjectif, "
            "ni verbe (types 1, 2 et 3). Une liste sans mot ne servirait à rien.");
        QTest::newRow("no word table")
            << "access2000_no_word_table.mdb" << 0 << ConversionOutcome::NoWordTable
            << QStringLiteral("Le fichier Access BD.mdb ne contient pas de table «_tblMots_»_: ce n'est pas une "
                              "liste de mots de Tamberlune.\r\nTable trouvée_: «_Clients_».");
        QTest::newRow("Access 97, no word table")
            << "access97_no_word_table.mdb" << 0 << ConversionOutcome::NoWordTable
            << QStringLiteral("Le fichier Access BD.mdb ne contient pas de table «_tblMots_»_: ce n'est pas une "
                              "liste de mots de Tamberlune.\r\nTable trouvée_: «_Table_».");
        QTest::newRow("no Mot") << "access2000_no_mot.mdb" << 0 << ConversionOutcome::MissingColumn
                                << QStringLiteral("Dans le fichier Access BD.mdb, la table «_tblMots_» n'a pas de "
                                                  "colonne «_Mot_»_: ses mots ne peuvent pas être copiés.");
        QTest::newRow("no IDType") << "access2000_no_idtype.mdb" << 0 << ConversionOutcome::MissingColumn
                                   << QStringLiteral("Dans le fichier Access BD.mdb, la table «_tblMots_» n'a pas de "
                                                     "colonne «_IDType_»_: ses mots ne peuvent pas être copiés.");
        QTest::newRow("only words of another type")
            << "access2000_other_types_only.mdb" << 0 << ConversionOutcome::NoWords << noWords;
        QTest::newRow("no row") << "access2000_empty_words.mdb" << 0 << ConversionOutcome::NoWords << noWords;
        QTest::newRow("Access 2000, password")
            << "access2000_password.mdb" << 0 << ConversionOutcome::PasswordProtected << protectedText;
        QTest::newRow("Access 97, password")
            << "access97_password.mdb" << 0 << ConversionOutcome::PasswordProtected << protectedText;
        QTest::newRow("only the first page")
            << "access2000_words.mdb" << -4096 << ConversionOutcome::Damaged << damaged;
        // The file has 33 pages of 4096 bytes, 135168 in all, so half of it ends in the middle of
        // page 16. The definition of tblMots on page 24 is lost with the rest.
        QTest::newRow("cut in the middle")
            << "access2000_words.mdb" << -(135168 / 2) << ConversionOutcome::Damaged << damaged;
        QTest::newRow("catalog page blank") << "access2000_words.mdb" << 2 << ConversionOutcome::Damaged << damaged;
        QTest::newRow("page 6 blank: the catalog reads empty")
            << "access2000_words.mdb" << 6 << ConversionOutcome::Damaged << damaged;
        // An empty catalog could be mistaken for a good file without tables. It has to be told as
        // damage, or the user would read that the file is no word list.
        QTest::newRow("page 14 blank: the catalog reads empty")
            << "access2000_words.mdb" << 14 << ConversionOutcome::Damaged << damaged;
        QTest::newRow("table definition blank")
            << "access2000_words.mdb" << 24 << ConversionOutcome::Damaged << damaged;
        // Here the table is still found and only some rows are gone. The conversion must refuse
        // the whole file and not copy the words that are left.
        QTest::newRow("data page blank: rows would be lost")
            << "access2000_words.mdb" << 27 << ConversionOutcome::Damaged << damaged;
        // A crash of the library while reading must come back as an ordinary Damaged outcome, with
        // the test program still running.
        QTest::newRow("the reading library crashes on it")
            << "access2000_crashes_reader.mdb" << 0 << ConversionOutcome::Damaged << damaged;
        QTest::newRow("Access 97 cut") << "access97_no_word_table.mdb" << -2048 << ConversionOutcome::Damaged
                                       << damaged;
    }

    void failures()
    {
        QFETCH(QString, fixture);
        QFETCH(int, damage);
        QFETCH(ConversionOutcome, outcome);
        QFETCH(QString, text);

        const AccessFolder folder;
        const QString db = folder.Place(fixture);
        Damage(db, damage);
        // Taken after the damage is done, so it describes the damaged file, which a refused
        // conversion must leave exactly as it found it.
        const auto before = folder.Snapshot();
        ConversionReport report;
        QVERIFY(!ConvertInPlace(db, report));
        QCOMPARE(report.outcome, outcome);
        QCOMPARE(Shown(ConversionFailure(report)), text + kUnchanged);
        QCOMPARE(folder.Snapshot(), before);
    }

    // Later formats, encryption and columns of other kinds, each made on a
    // copy of access2000_words.mdb by bytes set (or, for the key in the
    // header's masked part, XORed) at their offsets.
    void otherFormats_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<Patches>("set");
        QTest::addColumn<Patches>("xored");
        QTest::addColumn<ConversionOutcome>("outcome");
        QTest::addColumn<QString>("text");
        // Page 24 starts at byte 98304, so the entry of ID is at 98379 and that of Mot, 25 bytes
        // on, at 98404. IDType would be at 0x7D from the page's start and Disponible is at 0x96,
        // three entries after ID. The numbers hold for access2000_words.mdb and need working out
        // again if that file is remade.
        const int definition = 24 * 4096;
        // The column entries of tblMots: ID, Mot, IDType, Disponible, 25
        // bytes each, from 0x4B; the kind is the first byte of each.
        const int id = definition + 0x4B, mot = definition + 0x64, disponible = definition + 0x96;
        // Sixteen bytes with the ending NUL, as long as the "Standard Jet DB" name they replace at
        // offset 4, so nothing after them moves.
        const QByteArray ace = QByteArray("Standard ACE DB\0", 16);
        const QByteArray blankPage(4096, '\0');
        const QString words = QStringLiteral("access2000_words.mdb");
        // The name is that of Access 2007, but the pages are left as they were. The words are
        // still read and converted, so the newer name alone is no reason to refuse.
        QTest::newRow("Access 2007, pages as in Jet 4") << words << Patches{{4, ace}, {0x14, QByteArray("\x02", 1)}}
                                                        << Patches{} << ConversionOutcome::Converted << QString();
        // Access 2007 and later keep no password in the header: what lies
        // there asks for none.
        QTest::newRow("Access 2007, bytes where Jet 4 keeps a password")
            << QStringLiteral("access2000_password.mdb") << Patches{{4, ace}, {0x14, QByteArray("\x02", 1)}}
            << Patches{} << ConversionOutcome::Converted << QString();
        // The catalog page is blanked as well, so nothing can be read. With this version byte the
        // answer has to be NewerFormat, which tells the user how to save the list again, and not
        // Damaged.
        QTest::newRow("Access 2016, pages of another layout")
            << words << Patches{{4, ace}, {0x14, QByteArray("\x05", 1)}, {2 * 4096, blankPage}} << Patches{}
            << ConversionOutcome::NewerFormat
            << QStringLiteral("Le fichier Access BD.mdb vient d'une version d'Access plus récente (2007 ou après), "
                              "dont Tamberlune ne sait pas lire le format. Ouvrez-le dans Microsoft Access et "
                              "enregistrez la liste au format Access 2002–2003 (.mdb), puis recommencez.");
        // The header keeps these bytes masked by XOR. XORing them again changes the value under
        // the mask by the same bits, with no need to know the mask. The pages themselves are not
        // encrypted, so the key that now seems to be there does not fit them.
        QTest::newRow("a key for pages that it does not decrypt")
            << words << Patches{} << Patches{{0x3E, "\x11\x22\x33\x44"}} << ConversionOutcome::Encrypted
            << QStringLiteral("Le fichier Access BD.mdb est codé (commande «_Coder/décoder une base de données_» de "
                              "Microsoft Access) d'une façon que Tamberlune ne sait pas lire. Décodez-le dans "
                              "Microsoft Access, puis recommencez.");
        QTest::newRow("Mot a date") << words << Patches{{mot, QByteArray("\x08", 1)}} << Patches{}
                                    << ConversionOutcome::UnusableColumn
                                    << QStringLiteral("Dans le fichier Access BD.mdb, la colonne «_Mot_» de la table "
                                                      "«_tblMots_» est de type «_Date/Heure_», qu'une liste de mots "
                                                      "n'emploie pas_: ses mots ne peuvent pas être copiés.");
        QTest::newRow("ID a replication ID")
            << words << Patches{{id, QByteArray("\x0F", 1)}} << Patches{} << ConversionOutcome::UnusableColumn
            << QStringLiteral("Dans le fichier Access BD.mdb, la colonne «_ID_» de la table «_tblMots_» est de type "
                              "«_N° de réplication_», qu'une liste de mots n'emploie pas_: ses mots ne peuvent pas "
                              "être copiés.");
        // Disponible may be missing altogether, but one that is there with a kind that cannot be a
        // flag is refused, not ignored.
        QTest::newRow("Disponible an OLE object")
            << words << Patches{{disponible, QByteArray("\x0B", 1)}} << Patches{} << ConversionOutcome::UnusableColumn
            << QStringLiteral("Dans le fichier Access BD.mdb, la colonne «_Disponible_» de la table «_tblMots_» est "
                              "de type «_Objet OLE_», qu'une liste de mots n'emploie pas_: ses mots ne peuvent pas "
                              "être copiés.");
    }

    void otherFormats()
    {
        QFETCH(QString, fixture);
        QFETCH(Patches, set);
        QFETCH(Patches, xored);
        QFETCH(ConversionOutcome, outcome);
        QFETCH(QString, text);

        const AccessFolder folder;
        const QString db = folder.Place(fixture);
        {
            QFile file(db);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QByteArray bytes = file.readAll();
            // The values go in over as many bytes as they have, so the file keeps its length and
            // the later offsets stay right.
            for (const auto& [at, value] : set)
                bytes.replace(at, value.size(), value);
            for (const auto& [at, value] : xored)
                for (qsizetype i = 0; i < value.size(); ++i)
                    bytes[at + i] = static_cast<char>(bytes.at(at + i) ^ value.at(i));
            // Reading has moved the position to the end, so without going back the bytes would be
            // added after the file. The end of the block closes it before the conversion opens it.
            QVERIFY(file.seek(0));
            QCOMPARE(file.write(bytes), bytes.size());
        }
        const auto before = folder.Snapshot();
        ConversionReport report;
        const bool converted = ConvertInPlace(db, report);
        QCOMPARE(report.outcome, outcome);
        // The files that convert hold the same eleven rows and have no failure text to compare, so
        // the test ends here for them.
        if (outcome == ConversionOutcome::Converted) {
            QVERIFY(converted);
            QCOMPARE(Described(RowsOf(db)), WordListRows());
            return;
        }
        QVERIFY(!converted);
        QCOMPARE(Shown(ConversionFailure(report)), text + kUnchanged);
        QCOMPARE(folder.Snapshot(), before);
    }

    // The reading library's own warnings (in English, on the standard
    // output or error) never reach the terminal, whatever the file.
    void libraryStaysSilent_data()
    {
        QTest::addColumn<int>("damage");  // a page to zero, or -n: cut after n bytes
        QTest::newRow("catalog's usage map points at a blank page") << 14;
        QTest::newRow("data page blank") << 27;
        QTest::newRow("cut after two pages") << -8192;
    }

    void libraryStaysSilent()
    {
#ifdef _WIN32
        QSKIP("the outputs are caught here through POSIX descriptors");
#else
        QFETCH(int, damage);
        const AccessFolder folder;
        const QString db = folder.Place(QStringLiteral("access2000_words.mdb"));
        Damage(db, damage);

        const QString caught = folder.PathOf(QStringLiteral("sortie.txt"));
        // What was buffered earlier is sent out first, or it would end up in the file and be taken
        // for the library's.
        std::fflush(stdout);
        std::fflush(stderr);
        // The outputs are caught at their descriptors, which also covers what a C library prints
        // without going through Qt. The copies made here are what the outputs are put back from.
        const int savedOut = ::dup(STDOUT_FILENO), savedErr = ::dup(STDERR_FILENO);
        const int file = ::open(QFile::encodeName(caught).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        QVERIFY(file >= 0 && savedOut >= 0 && savedErr >= 0);
        ::dup2(file, STDOUT_FILENO);
        ::dup2(file, STDERR_FILENO);
        const AccessWordTable table = ReadAccessWords(db);
        // Flushed while the file still stands in for both outputs. Text left in a buffer would
        // otherwise reach the terminal after the change back, and the file would look empty.
        std::fflush(stdout);
        std::fflush(stderr);
        ::dup2(savedOut, STDOUT_FILENO);
        ::dup2(savedErr, STDERR_FILENO);
        ::close(file);
        ::close(savedOut);
        ::close(savedErr);
        // Checked only once the outputs are back, because Qt Test reports a failure on the
        // standard output.
        QCOMPARE(table.outcome, AccessReadOutcome::Damaged);
        QCOMPARE(QString::fromUtf8(BytesOf(caught)), QString());
#endif
    }

    void tablesNamed_data()
    {
        QTest::addColumn<QStringList>("tables");
        QTest::addColumn<QString>("line");
        QTest::newRow("none") << QStringList() << "Il ne contient aucune table.";
        QTest::newRow("two") << QStringList{QStringLiteral("Clients"), QStringLiteral("Notes")}
                             << "Tables trouvées_: «_Clients_», «_Notes_».";
        // At most five names are given and the others counted: 7 - 5 = 2.
        QTest::newRow("seven: five named")
            << QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                           QStringLiteral("E"), QStringLiteral("F"), QStringLiteral("G")}
            << "Tables trouvées_: «_A_», «_B_», «_C_», «_D_», «_E_» et 2_autres.";
    }

    void tablesNamed()
    {
        QFETCH(QStringList, tables);
        QFETCH(QString, line);
        ConversionReport report;
        report.outcome = ConversionOutcome::NoWordTable;
        report.accessPath = QStringLiteral("/x/BD.mdb");
        report.tables = tables;
        // The list of tables is the second line of the text. value(1) gives an empty string if
        // there is no such line, so the comparison fails cleanly instead of reading past the list.
        QCOMPARE(Shown(ConversionFailure(report)).split(kBreak).value(1), line);
    }

    // Run as an ordinary user (see tests/CMakeLists.txt).
    void readOnlyFolder()
    {
#ifdef _WIN32
        QSKIP("a folder's read-only mark on Windows does not keep files from being made in it");
#else
        // The superuser may write to the folder whatever its permissions, so the failure expected
        // here could not happen.
        if (geteuid() == 0)
            QSKIP("permissions do not bind the superuser; run as another user");
#endif
        const AccessFolder folder;
        const QString db = folder.Place(QStringLiteral("access2000_words.mdb"));
        const auto before = folder.Snapshot();
        // Reading and entering stay allowed, so the Access file can still be opened and the
        // failure comes from creating a file beside it.
        QVERIFY(QFile::setPermissions(folder.Folder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        ConversionReport report;
        const bool converted = ConvertInPlace(db, report);
        const auto after = folder.Snapshot();
        // Write permission comes back before any check can return, or the folder and its file
        // could not be removed after a failed test.
        QFile::setPermissions(folder.Folder(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(!converted);
        QCOMPARE(report.outcome, ConversionOutcome::FolderNotWritable);
        QCOMPARE(Shown(ConversionFailure(report)),
                 QStringLiteral("Tamberlune n'a pas le droit d'écrire dans le dossier ")
                     + QDir::toNativeSeparators(folder.Folder())
                     + QStringLiteral("_: la nouvelle liste ne peut pas y être créée.") + kUnchanged);
        QCOMPARE(after, before);
    }

    // A small file system of its own, mounted as the superuser: too small
    // for the new file, or, without hard links, for the kept copy, or so
    // full that not even the conversion's lock can be written.
    void fullDisk_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<bool>("links");
        QTest::addColumn<bool>("filled");
        // The fixture with 3000 words fits on the disk, but the new file does not fit beside it.
        // In the second case the limit is larger and hard links are refused, so a full copy of the
        // Access file is needed and has no room. The sizes depend on that fixture and on how large
        // the new file becomes.
        QTest::newRow("no room for the new file") << "256k" << true << false;
        QTest::newRow("no room for the kept copy") << "440k" << false << false;
        QTest::newRow("no room at all") << "256k" << true << true;
    }

    void fullDisk()
    {
        QFETCH(QString, size);
        QFETCH(bool, links);
        QFETCH(bool, filled);
        SKIP_UNLESS_SMALL_DISK_MOUNTS();
        const SmallDisk disk(size);
        if (!disk.Mounted())
            QSKIP("no tmpfs could be mounted here");
        const QString place = disk.Place();

        const QString db = QDir(place).filePath(QStringLiteral("BD.mdb"));
        QVERIFY(QFile::copy(AccessFixturePath(QStringLiteral("access2000_3000_words.mdb")), db));
        const QByteArray before = BytesOf(db);
        // Without this step the small lock could still be written and the conversion would fail
        // only later, at the new file.
        if (filled) {
            // In a folder of its own, out of the listing below.
            QVERIFY(QDir(place).mkdir(QStringLiteral("plein")));
            QFile filler(QDir(place).filePath(QStringLiteral("plein/remplissage")));
            // Unbuffered, so that write tells at once when the disk takes no more. With QFile's
            // buffer a block could be reported as written before the disk has refused it, and the
            // loop would not end at the right moment.
            QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray block(4096, 'x');
            while (filler.write(block) == block.size()) {
            }
        }
        ConversionReport report;
        // Turned off again straight after the conversion and before the checks, for the same
        // reason as in inPlaceWithoutHardLinks.
        FileSteps::RefuseHardLinks(!links);
        const bool converted = ConvertInPlace(db, report);
        FileSteps::RefuseHardLinks(false);
        QVERIFY(!converted);
        QCOMPARE(report.outcome, ConversionOutcome::DiskFull);
        QCOMPARE(Shown(ConversionFailure(report)),
                 QStringLiteral("Le disque est plein_: la nouvelle liste ne peut pas être écrite dans le dossier ")
                     + QDir::toNativeSeparators(place) + QStringLiteral(".") + kUnchanged);
        // Only files are listed, hidden ones included, so the folder "plein" does not count while
        // a forgotten lock or half-written file would.
        QCOMPARE(QDir(place).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("BD.mdb")});
        QCOMPARE(BytesOf(db), before);
    }
};

// QCoreApplication is enough, since no window is opened. The .moc file is included after the class
// because Q_OBJECT stands in this source file and not in a header; without it the class's
// meta-object would be missing when linking.
TAMBERLUNE_WORK_APART_TEST_MAIN(AccessConversionTest, QCoreApplication)
#include "tst_access_conversion.moc"
