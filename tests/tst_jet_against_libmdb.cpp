// The program's reader of Access files against libmdb (mdbtools), the
// reference, on every Access file of the tests and on damaged copies made
// here: where libmdb reads tblMots, ours reads the same rows; where libmdb
// fails or crashes, ours says the file is damaged or reads the table whole.
// Every file where the two differ is listed below with its reason.

#include "AccessFixture.h"
#include "AccessWords.h"
#include "WordSelection.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What a reader made of a file: its outcome, and for Read its rows, one a
// line, as the reference helper prints them.
struct Reading {
    // One of the names in kNames of Ours, or "Crash" or "Hang", which ByLibmdb alone gives. Kept
    // as text so that the two readers' outcomes can be compared directly.
    QString outcome;
    // For NoWordTable this holds the names of the tables found instead of rows.
    QStringList rows;
};

// Runs the reference helper in a process of its own, so that a crash or an endless loop in libmdb
// ends the helper and not the test. The helper gets the path of the Access file and the path where
// it must write its answer.
Reading ByLibmdb(const QString& path)
{
    // A new folder for each call, so an answer left by an earlier file cannot be taken for this
    // one's. Declared before the process, it is removed after the process object is gone.
    const QTemporaryDir folder;
    const QString answer = QDir(folder.path()).filePath(QStringLiteral("answer"));
    QProcess process;
    // The answer comes through the file, so whatever the helper prints is dropped.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // Under the sanitizers, what libmdb leaks is not ours to report.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // This replaces any ASAN_OPTIONS already set in the environment; the other variables are
    // passed on as they are.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    process.setProcessEnvironment(environment);
    // TAMBERLUNE_LIBMDB_WORDS must be defined as a string literal, since QStringLiteral takes
    // nothing else.
    process.start(QStringLiteral(TAMBERLUNE_LIBMDB_WORDS), {path, answer});
    if (!process.waitForFinished(20000)) {
        process.kill();
        // Waits for the killed process to be gone before its answer folder is removed.
        process.waitForFinished();
        return {QStringLiteral("Hang"), {}};
    }
    // A crash, or under the sanitizers the report of one.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {QStringLiteral("Crash"), {}};
    // Read only after the exit was found normal, so the half-written answer of a crashed helper is
    // not used.
    QFile file(answer);
    // A missing or empty answer still splits into one empty string, which is removed below. The
    // outcome is then empty, matches none of our names, and shows up in sameAnswers as a
    // difference.
    QStringList lines =
        QString::fromUtf8(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray()).split(QLatin1Char('\n'));
    // An answer ending in a newline splits into one empty string too many: "Read\nrow\n" gives
    // "Read", "row" and "". The list is not empty here, as split gives at least one item.
    if (lines.value(lines.size() - 1).isEmpty())
        lines.removeLast();
    Reading reading{lines.value(0), lines.mid(1)};
    // Rows for Read; the tables for NoWordTable.
    if (reading.outcome != QLatin1String("Read") && reading.outcome != QLatin1String("NoWordTable"))
        reading.rows.clear();
    return reading;
}

// Reads the file with the program's own reader and writes the result in the helper's format, line
// for line, so that the two can be compared as text.
Reading Ours(const QString& path)
{
    const AccessWordTable table = ReadAccessWords(path);
    // The numeric value of the outcome is the index here, so the names must stand in the order of
    // AccessReadOutcome. A value added to that enumeration needs its name at the same place, or
    // the lookup goes past the end or gives the wrong name.
    static const char* const kNames[] = {"Read",           "Damaged",     "PasswordProtected",
                                         "WrongPassword",  "Encrypted",   "NewerFormat",
                                         "UnusableColumn", "NoWordTable", "MissingColumn"};
    Reading reading{QString::fromLatin1(kNames[static_cast<int>(table.outcome)]), {}};
    // All the table names go on one line, separated by tabs, so their order is part of what is
    // compared.
    if (table.outcome == AccessReadOutcome::NoWordTable)
        reading.rows << table.tables.join(QLatin1Char('\t'));
    // Six fields separated by tabs. The word goes as the hexadecimal of its UTF-8, so a tab or
    // newline inside it cannot break the line: key 7, word "Nom", type 1, available gives 1, 7,
    // 4e6f6d, 1, 1, 1. A missing key or type is written as 0 after its 0 flag, whatever the field
    // holds.
    for (const AccessRow& row : table.rows)
        reading.rows << QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6")
                            .arg(row.hasId)
                            .arg(row.hasId ? row.id : 0)
                            .arg(QString::fromLatin1(row.mot.toUtf8().toHex()))
                            .arg(row.hasType)
                            .arg(row.hasType ? row.idType : 0)
                            .arg(row.disponible);
    return reading;
}

// The rows as a conversion keeps them: the words with their keys, types and
// availability, one a line, and the counts of what was left out.
QStringList Converted(const QStringList& lines)
{
    // Undoes the line format of Ours, so that the rows of both readers go through the same
    // SelectWords and differ afterwards only if the rows or their order did.
    std::vector<AccessRow> rows;
    for (const QString& line : lines) {
        // value() gives an empty string for a field that is not there, which then reads as false,
        // 0 or an empty word.
        const QStringList fields = line.split(QLatin1Char('\t'));
        AccessRow row;
        row.hasId = fields.value(0) == QLatin1String("1");
        row.id = fields.value(1).toLongLong();
        row.mot = QString::fromUtf8(QByteArray::fromHex(fields.value(2).toLatin1()));
        row.hasType = fields.value(3) == QLatin1String("1");
        row.idType = fields.value(4).toLongLong();
        row.disponible = fields.value(5) == QLatin1String("1");
        rows.push_back(row);
    }
    const WordSelection selection = SelectWords(rows);
    QStringList converted;
    for (const SelectedWord& word : selection.words)
        converted << QStringLiteral("%1|%2|%3|%4").arg(word.id).arg(word.mot).arg(word.idType).arg(word.disponible);
    // The counts form the last line, so two readings that keep the same words but leave out
    // different numbers of rows still compare as different.
    converted << QStringLiteral("left out %1 %2 %3, renumbered %4, cleaned %5, fits %6")
                     .arg(selection.withoutWord)
                     .arg(selection.withoutType)
                     .arg(selection.duplicates)
                     .arg(selection.renumbered)
                     .arg(selection.cleaned)
                     .arg(selection.fits);
    return converted;
}

// Rows in any order: where a moved row comes is no part of the table.
QStringList Sorted(QStringList rows, const QString& outcome)
{
    // Tables named for NoWordTable keep their order, which is why testIndexCodesV1997 has to be
    // listed in KnownDifferences.
    if (outcome == QLatin1String("Read"))
        rows.sort();
    return rows;
}

// A file that cannot be opened gives an empty array, as an empty file does.
QByteArray BytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns nothing because QVERIFY and QCOMPARE leave the function with a plain return when they
// fail.
void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Why ours finds a file damaged that libmdb reads: each is a rule of the
// format that the damage broke, which libmdb does not check.
const QString kCatalogCount = QStringLiteral(
    "the catalog's definition counts other rows than the pages its usage map lists hold: a catalog row was lost or "
    "made up; libmdb does not count the catalog's rows");
const QString kRowTable =
    QStringLiteral("a data page counts more rows than 256, or than its table of row offsets can hold within the page");
const QString kRowBounds = QStringLiteral(
    "a row's bounds on its page are broken (it starts inside the page's table of row offsets, or after the row "
    "before it): libmdb reads the bytes there all the same");
const QString kNoDataPage =
    QStringLiteral("the page that holds the usage map, or a moved row's new place, is no data page");
const QString kRowLayout = QStringLiteral(
    "a row's count of columns or of variable values, or its variable offsets, lie outside the row or out of order: "
    "libmdb reads the bytes they point to all the same, or takes the values as missing");
const QString kDefinitionChain = QStringLiteral(
    "a table definition names as its next page one past the end of the file or one already met: libmdb does not "
    "follow the chain when the first page holds what it reads");
const QString kMapType =
    QStringLiteral("the usage map is of no known type (neither an inline bitmap nor a list of bitmap pages)");

// The files where the two readers differ, each with its reason. The damaged
// copies are made the same way on every run.
const QMap<QString, QString>& KnownDifferences()
{
    // The keys are the names built in sameAnswers: the path below the fixture folder for a
    // fixture, the bare file name for a copy made by Corpus. An entry must be removed once the
    // readers agree on its file, or the test fails.
    static const QMap<QString, QString> known{
        {QStringLiteral("real/testIndexCodesV1997.mdb"),
         QStringLiteral("the catalog rows of Table10_desc and Table12_desc_desc were moved to another page: libmdb "
                        "lists them where they now lie, after the others, and ours where they were written, so the "
                        "tables named are the same in another order")},
        {QStringLiteral("access97_words_damaged_14.mdb"), kRowBounds},
        {QStringLiteral("access97_words_damaged_32.mdb"), kDefinitionChain},
        {QStringLiteral("access97_words_damaged_47.mdb"), kRowBounds},
        {QStringLiteral("access97_words_damaged_60.mdb"), kCatalogCount},
        {QStringLiteral("access97_words_damaged_77.mdb"), kRowLayout},
        {QStringLiteral("access97_words_damaged_92.mdb"), kDefinitionChain},
        {QStringLiteral("access97_words_damaged_93.mdb"), kRowBounds},
        {QStringLiteral("access2000_words_damaged_15.mdb"), kRowLayout},
        {QStringLiteral("access2000_words_damaged_25.mdb"), kRowBounds},
        {QStringLiteral("access2000_words_damaged_36.mdb"), kCatalogCount},
        {QStringLiteral("access2000_words_damaged_49.mdb"), kDefinitionChain},
        {QStringLiteral("access2000_words_damaged_50.mdb"), kRowLayout},
        {QStringLiteral("access2000_words_damaged_67.mdb"), kCatalogCount},
        {QStringLiteral("access2000_words_damaged_72.mdb"), kCatalogCount},
        {QStringLiteral("access2000_words_damaged_79.mdb"), kRowLayout},
        {QStringLiteral("access2000_words_damaged_91.mdb"), kDefinitionChain},
        {QStringLiteral("access2000_words_damaged_93.mdb"), kMapType},
        {QStringLiteral("access2000_words_damaged_105.mdb"), kRowLayout},
        {QStringLiteral("access2000_varied_rows_damaged_19.mdb"), kRowBounds},
        {QStringLiteral("access2000_varied_rows_damaged_20.mdb"), kRowLayout},
        {QStringLiteral("access2000_varied_rows_damaged_31.mdb"), kRowBounds},
        {QStringLiteral("access2000_varied_rows_damaged_87.mdb"), kRowLayout},
        {QStringLiteral("access2000_varied_rows_damaged_88.mdb"), kNoDataPage},
        {QStringLiteral("access2000_varied_rows_damaged_117.mdb"), kRowTable},
        {QStringLiteral("real_indexTestV2000_with_words_damaged_47.mdb"), kRowBounds},
        {QStringLiteral("real_indexTestV2000_with_words_damaged_86.mdb"), kRowBounds},
        {QStringLiteral("real_indexTestV2000_with_words_damaged_104.mdb"), kRowBounds},
    };
    return known;
}

// The files the readers are given: every Access file of the tests, and
// damaged copies of the word lists written into `folder`.
QStringList Corpus(const QString& folder)
{
    QStringList files;
    QDirIterator fixtures(AccessFixturePath(QString()), {QStringLiteral("*.mdb")}, QDir::Files,
                          QDirIterator::Subdirectories);
    while (fixtures.hasNext())
        files << fixtures.next();
    // The iterator gives files in no fixed order; sorted, they come the same way on every run.
    files.sort();

    // The bases share one random generator, so their order matters: moving, adding or removing one
    // changes the damage done to those after it.
    const QStringList bases{QStringLiteral("access97_words.mdb"), QStringLiteral("access2000_words.mdb"),
                            QStringLiteral("access2000_varied_rows.mdb"),
                            QStringLiteral("real/real_indexTestV2000_with_words.mdb")};
    // The fixed seed makes the numbered copies the same on every run, which the entries of
    // KnownDifferences rely on. Changing the seed, or the number or order of the draws below,
    // gives other files under the same names, and the list must then be established again.
    QRandomGenerator random(2027);
    for (const QString& base : bases) {
        const QByteArray file = BytesOf(AccessFixturePath(base));
        // The byte at offset 0x14 of the file decides the page size; the cuts and the damage below
        // both count in these pages.
        const qsizetype pageSize = file.at(0x14) == 0 ? 2048 : 4096;
        const QString stem = QFileInfo(base).completeBaseName();
        // Cut at every page boundary.
        for (qsizetype cut = pageSize; cut < file.size(); cut += pageSize) {
            // The number in the name is the count of pages kept: with pages of 2048 bytes, a cut
            // at 6144 is "_cut_3". Cutting draws no random number, so it leaves the damaged copies
            // as they are.
            const QString path = QDir(folder).filePath(QStringLiteral("%1_cut_%2.mdb").arg(stem).arg(cut / pageSize));
            Write(path, file.left(cut));
            files << path;
        }
        // A few bytes changed in the pages that hold definitions and rows,
        // in their headers and tables of rows or among their last rows, to
        // any value or to an extreme one.
        std::vector<qsizetype> pages;
        // Starts at page 1, so the first page, with the byte that gives the page size, is never
        // damaged.
        for (qsizetype page = 1; page < file.size() / pageSize; ++page)
            if (file.at(page * pageSize) == 0x01 || file.at(page * pageSize) == 0x02)
                pages.push_back(page);
        for (int copy = 0; copy < 120; ++copy) {
            // Each copy starts from the intact file, so damage does not add up from one to the
            // next.
            QByteArray damaged = file;
            const int changes = 1 + random.bounded(3);
            for (int i = 0; i < changes; ++i) {
                const qsizetype page = pages[random.bounded(int(pages.size()))];
                // Either one of the first 64 bytes of the page or one near its end. With pages of
                // 2048 bytes the second case gives offsets 1533 to 2044; as up to four bytes are
                // written from there, the last one touched is 2047, still inside the page.
                const qsizetype at = page * pageSize
                    + (random.bounded(2) == 0 ? random.bounded(64) : pageSize - 4 - random.bounded(512));
                // Kind 0 changes one byte to a random value, kind 1 four bytes to random values,
                // and kind 2 sets four bytes to 0xFF without drawing any value.
                const int kind = random.bounded(3);
                for (int b = 0; b < (kind == 0 ? 1 : 4); ++b)
                    damaged[at + b] = kind == 2 ? char(0xFF) : char(random.bounded(256));
            }
            const QString path = QDir(folder).filePath(QStringLiteral("%1_damaged_%2.mdb").arg(stem).arg(copy));
            Write(path, damaged);
            files << path;
        }
    }
    return files;
}

}  // namespace

// Its single test goes through the whole corpus and gathers the disagreements before it fails, so
// one run shows them all.
class JetAgainstLibmdbTest : public QObject {
    Q_OBJECT

private slots:
    void sameAnswers()
    {
        // Holds the damaged copies and is removed with them when the test returns, so it must
        // outlive the loop.
        const QTemporaryDir folder;
        const QStringList files = Corpus(folder.path());
        QStringList differences;
        // These counts serve only the summary printed at the end; they do not decide whether the
        // test passes.
        int readByBoth = 0, libmdbFailed = 0, oursReadWhole = 0;
        for (const QString& path : files) {
            // Made copies are known by file name and fixtures by relative path, such as
            // real/testIndexCodesV1997.mdb, to match the keys of KnownDifferences.
            const QString name = path.startsWith(folder.path())
                ? QFileInfo(path).fileName()
                : QDir(AccessFixturePath(QString())).relativeFilePath(path);
            const Reading reference = ByLibmdb(path);
            const Reading ours = Ours(path);
            QString difference;
            const bool referenceFailed = reference.outcome == QLatin1String("Crash")
                || reference.outcome == QLatin1String("Hang") || reference.outcome == QLatin1String("Damaged");
            // With no reference rows to compare, ours may either call the file damaged or read it.
            // Any other answer, such as PasswordProtected, is a difference.
            if (referenceFailed) {
                ++libmdbFailed;
                if (ours.outcome == QLatin1String("Read"))
                    ++oursReadWhole;
                if (ours.outcome != QLatin1String("Damaged") && ours.outcome != QLatin1String("Read"))
                    difference = QStringLiteral("libmdb %1, ours %2").arg(reference.outcome, ours.outcome);
            } else if (reference.outcome != ours.outcome) {
                // A file that libmdb reads and ours calls damaged ends up here, as "libmdb Read,
                // ours Damaged".
                difference = QStringLiteral("libmdb %1, ours %2").arg(reference.outcome, ours.outcome);
            } else if (reference.outcome == QLatin1String("Read")
                       && Converted(reference.rows) != Converted(ours.rows)) {
                // Compared before the raw rows and without sorting, because a conversion takes
                // rows in the order read: a moved row that changes the converted list is a
                // difference, while one that does not is let through by the sorted comparison
                // below.
                const QStringList referenceWords = Converted(reference.rows), ourWords = Converted(ours.rows);
                // Stops at the end of the shorter list, where value() gives an empty string for
                // the missing side. After three equal words, index 3 is the line of counts.
                int first = 0;
                while (first < referenceWords.size() && first < ourWords.size()
                       && referenceWords[first] == ourWords[first])
                    ++first;
                difference = QStringLiteral("converted words differ from word %1: libmdb «%2», ours «%3»")
                                 .arg(first)
                                 .arg(referenceWords.value(first), ourWords.value(first));
            } else if (Sorted(reference.rows, reference.outcome) != Sorted(ours.rows, ours.outcome)) {
                // The rows are walked in the order read, not sorted, so the index in the message
                // is the place in each reader's own output.
                int first = 0;
                while (first < reference.rows.size() && first < ours.rows.size()
                       && reference.rows[first] == ours.rows[first])
                    ++first;
                difference = QStringLiteral("rows differ from row %1 (libmdb %2 rows, ours %3): libmdb «%4», ours «%5»")
                                 .arg(first)
                                 .arg(reference.rows.size())
                                 .arg(ours.rows.size())
                                 .arg(reference.rows.value(first), ours.rows.value(first));
            } else if (reference.outcome == QLatin1String("Read")) {
                // Files on which both readers agree on an outcome other than Read are not counted
                // here, so the counts need not add up to the number of files.
                ++readByBoth;
            }
            const bool known = KnownDifferences().contains(name);
            // For a listed file any difference is accepted, whatever its form; the list records
            // the reason but does not check it.
            if (!difference.isEmpty() && !known)
                differences << name + QStringLiteral(": ") + difference;
            // A reference held up past its time limit on a loaded machine
            // gave no answer to agree or differ with.
            if (difference.isEmpty() && known && reference.outcome != QLatin1String("Hang"))
                differences << name + QStringLiteral(": listed as a difference, but the readers agree");
        }
        qInfo("%lld files: %d whose word table both read alike, %d that libmdb could not read (%d of them read "
              "whole by ours)",
              static_cast<long long>(files.size()), readByBoth, libmdbFailed, oursReadWhole);
        // Must come before the check below, which leaves the test on failure and lets the folder
        // be removed. Fixtures are copied too, without their subfolders, and QFile::copy does not
        // overwrite a file already there.
        if (qEnvironmentVariableIsSet("JET_KEEP_CORPUS"))
            for (const QString& path : files)
                QFile::copy(path,
                            qEnvironmentVariable("JET_KEEP_CORPUS") + QLatin1Char('/') + QFileInfo(path).fileName());
        for (const QString& difference : differences)
            qWarning("%s", qPrintable(difference));
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char('\n'))));
    }
};

// The test needs an application object but no graphical interface. The .moc file is included below
// because the class with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(JetAgainstLibmdbTest)
#include "tst_jet_against_libmdb.moc"
