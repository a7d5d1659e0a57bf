// The platform layer as the rest of the program relies on it, on every
// system: bytes through files unchanged, a file's identity, the in-use
// mark's locks between two open files, work run apart, and a path written
// into a command for the user to type.

#include "ChildWork.h"
#include "Commands.h"
#include "FileReplace.h"
#include "Files.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>

using Platform::File;

Q_DECLARE_METATYPE(File::Lock)
Q_DECLARE_METATYPE(File::Locked)
Q_DECLARE_METATYPE(ChildResult)

namespace {

QByteArray AllBytes()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(static_cast<char>(i));
    return bytes;
}

bool WriteNew(const QString& path, const QByteArray& bytes)
{
    File file;
    return file.Open(path, File::Mode::CreateNew) && file.WriteAll(bytes) && file.Flush() && file.Close();
}

QByteArray ReadBack(const QString& path)
{
    File file;
    QByteArray bytes;
    if (!file.Open(path, File::Mode::Read) || !file.ReadAll(bytes))
        return QByteArrayLiteral("(unreadable)");
    return bytes;
}

QByteArray Echo(const QByteArray& input) { return input + input; }
[[noreturn]] QByteArray Crash(const QByteArray&) { std::abort(); }
QByteArray Endless(const QByteArray&)
{
    for (;;)
        QTest::qSleep(1000);
}

[[maybe_unused]] const bool kRegistered = RegisterChildWork("test-echo", Echo) && RegisterChildWork("test-crash", Crash)
    && RegisterChildWork("test-endless", Endless);

}  // namespace

class PlatformTest : public QObject {
    Q_OBJECT

private slots:
    // A word file holds any byte: none is turned into another or taken for
    // the end of a text (0x1A ended a file opened as text on one system).
    void bytesUnchanged_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("0x1A inside") << QByteArrayLiteral("SQLite format 3\0\x1A rest");
        QTest::newRow("0x1A first") << QByteArrayLiteral("\x1A\x1A\x1A");
        QTest::newRow("CR LF pairs and lone LF") << QByteArray("a\r\nb\nc\rd\r\n");
        QTest::newRow("NUL bytes") << QByteArrayLiteral("\0\0x\0");
        QTest::newRow("every byte") << AllBytes();
        QTest::newRow("empty") << QByteArray();
    }

    void bytesUnchanged()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString written = dir.filePath(QStringLiteral("BD.mdb"));
        QVERIFY(WriteNew(written, bytes));
        QCOMPARE(ReadBack(written), bytes);
        const QString copy = dir.filePath(QStringLiteral("copie.mdb"));
        QString error;
        QVERIFY2(CopyIntoPlace(written, copy, &error), qPrintable(error));
        QCOMPARE(ReadBack(copy), bytes);
    }

    // A name another process took before the copy was in place keeps its
    // file, and the copy says it is not the file there: a caller that
    // would take the source away afterwards (a word file moved to another
    // disk) keeps it instead.
    void copyIntoATakenName()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("ancien.mdb"));
        const QString target = dir.filePath(QStringLiteral("BD.mdb"));
        QVERIFY(WriteNew(source, "ancien"));
        QVERIFY(WriteNew(target, "autre"));
        QString error;
        bool placed = true;
        QVERIFY2(CopyIntoPlace(source, target, &error, &placed), qPrintable(error));
        QVERIFY(!placed);
        QCOMPARE(ReadBack(target), QByteArray("autre"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
        const QString free = dir.filePath(QStringLiteral("libre.mdb"));
        QVERIFY2(CopyIntoPlace(source, free, &error, &placed), qPrintable(error));
        QVERIFY(placed);
        QCOMPARE(ReadBack(free), QByteArray("ancien"));
    }

    void createNewRefusesATakenName()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("BD.mdb"));
        QVERIFY(WriteNew(path, "premier"));
        File again;
        QVERIFY(!again.Open(path, File::Mode::CreateNew));
        QCOMPARE(errno, EEXIST);
        QCOMPARE(ReadBack(path), QByteArray("premier"));
    }

    // The guard and the in-use mark compare identities to know that a name
    // still leads to the file they have.
    void identity()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("BD.mdb"));
        const QString copy = dir.filePath(QStringLiteral("copie.mdb"));
        QVERIFY(WriteNew(path, "mots"));
        QVERIFY(WriteNew(copy, "mots"));

        Platform::EntryStatus first, again, other, opened;
        QVERIFY(Platform::Examine(path, first));
        QVERIFY(Platform::Examine(path, again));
        QVERIFY(Platform::Examine(copy, other));
        QCOMPARE(first.kind, Platform::EntryKind::Regular);
        QVERIFY(first.identity.IsKnown());
        QVERIFY(first.identity == again.identity);
        QVERIFY(first.identity != other.identity);
        File file;
        QVERIFY(file.Open(path, File::Mode::Read));
        QVERIFY(file.Status(opened));
        QVERIFY(opened.identity == first.identity);

        // The same file under a second name, where the file system has them.
        const QString second = dir.filePath(QStringLiteral("autre-nom.mdb"));
        if (Platform::AddName(path, second) == Platform::NameResult::Done) {
            Platform::EntryStatus named;
            QVERIFY(Platform::Examine(second, named));
            QVERIFY(named.identity == first.identity);
        }

        // Replaced under its name: another file. Windows replaces no file
        // that a handle holds open.
        if (!Platform::OpenFilesReplaceable())
            file.Close();
        QVERIFY(Platform::ReplaceInOneStep(copy, path));
        Platform::EntryStatus replaced;
        QVERIFY(Platform::Examine(path, replaced));
        QVERIFY(replaced.identity != first.identity);

        // Unknown identities equal nothing, so nothing is taken for the
        // same file by default.
        QVERIFY(Platform::FileIdentity() != Platform::FileIdentity());
        Platform::EntryStatus missing;
        QVERIFY(!Platform::Examine(dir.filePath(QStringLiteral("absent")), missing));
        QCOMPARE(errno, ENOENT);
        QVERIFY(missing.identity != first.identity);
    }

    void flushFolder()
    {
        QTemporaryDir dir;
        QVERIFY(Platform::FlushFolder(dir.path()));
        QVERIFY(WriteNew(dir.filePath(QStringLiteral("BD.mdb")), "mots"));
        QVERIFY(Platform::FlushFile(dir.filePath(QStringLiteral("BD.mdb"))));
    }

    // Two open files of one path, as the program and the word-list tool
    // hold them: the in-use mark's byte, far past the end of the file.
    void locks_data()
    {
        QTest::addColumn<File::Lock>("held");
        QTest::addColumn<File::Lock>("wanted");
        QTest::addColumn<File::Locked>("expected");
        QTest::newRow("two programs") << File::Lock::Shared << File::Lock::Shared << File::Locked::Taken;
        QTest::newRow("the tool while the program runs")
            << File::Lock::Shared << File::Lock::Exclusive << File::Locked::Busy;
        QTest::newRow("the program while the tool works")
            << File::Lock::Exclusive << File::Lock::Shared << File::Locked::Busy;
        QTest::newRow("two tools") << File::Lock::Exclusive << File::Lock::Exclusive << File::Locked::Busy;
    }

    void locks()
    {
        QFETCH(File::Lock, held);
        QFETCH(File::Lock, wanted);
        QFETCH(File::Locked, expected);
        constexpr qint64 kByte = 0x40001000;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("BD.mdb"));
        QVERIFY(WriteNew(path, "mots"));
        File holder, other;
        QVERIFY(holder.Open(path, File::Mode::ReadWriteNoWait));
        QVERIFY(other.Open(path, File::Mode::ReadWriteNoWait));
        QCOMPARE(holder.LockRange(kByte, 1, held), File::Locked::Taken);
        QCOMPARE(other.TestRange(kByte, 1, wanted), expected);
        QCOMPARE(other.LockRange(kByte, 1, wanted), expected);
        // Another byte is free, and the lock goes with its file.
        other.Close();
        QVERIFY(other.Open(path, File::Mode::ReadWriteNoWait));
        QCOMPARE(other.LockRange(kByte + 1, 1, File::Lock::Exclusive), File::Locked::Taken);
        holder.Close();
        QCOMPARE(other.LockRange(kByte, 1, File::Lock::Exclusive), File::Locked::Taken);
    }

    void childWork_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("limitMs");
        QTest::addColumn<ChildResult>("expected");
        QTest::addColumn<QByteArray>("result");
        QTest::newRow("done") << QByteArray("test-echo") << 20000 << ChildResult::Done
                              << QByteArrayLiteral("ab\x1A\0ab\x1A\0");
        QTest::newRow("crashed") << QByteArray("test-crash") << 20000 << ChildResult::Failed << QByteArray();
        QTest::newRow("too long") << QByteArray("test-endless") << 300 << ChildResult::Failed << QByteArray();
        QTest::newRow("not registered") << QByteArray("test-none") << 20000 << ChildResult::Unavailable << QByteArray();
    }

    void childWork()
    {
        QFETCH(QByteArray, name);
        QFETCH(int, limitMs);
        QFETCH(ChildResult, expected);
        QFETCH(QByteArray, result);
        QByteArray got;
        QCOMPARE(RunInChild(name.constData(), QByteArrayLiteral("ab\x1A\0"), limitMs, got), expected);
        QCOMPARE(got, result);
    }

    // A path put into a command for the user to type reaches the command
    // whole and unchanged through the system's shell; a plain one reads as
    // it is.
    void shellArgument_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<bool>("asItIs");
        QTest::newRow("plain path") << QStringLiteral("/home/moi/.local/share/tamberlune/BD.mdb") << true;
        QTest::newRow("spaces and parentheses") << QStringLiteral("/opt/Mes Programmes/BD (Access).mdb") << false;
        QTest::newRow("apostrophe") << QStringLiteral("/home/moi/Mots d'avant/BD.mdb") << false;
        QTest::newRow("what a shell expands") << QStringLiteral("/tmp/$HOME/`x`/\\n/\"q\"/*?[a]/!x;y&z|w") << false;
        QTest::newRow("accents and a line break") << QStringLiteral("/données/été\nhiver") << false;
        QTest::newRow("empty") << QString() << false;
    }

    void shellArgument()
    {
        QFETCH(QString, argument);
        QFETCH(bool, asItIs);
        const QString written = ShellArgument(argument);
        QCOMPARE(written == argument, asItIs);
#ifdef Q_OS_WIN
        QSKIP("the shell of this system is not run here");
#else
        QProcess shell;
        shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("printf %s ") + written});
        QVERIFY(shell.waitForFinished(10000));
        QCOMPARE(shell.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(shell.readAllStandardOutput()), argument);
#endif
    }
};

int main(int argc, char* argv[])
{
    // Where work apart starts the program again (Windows), this run may be
    // one: it does the work and ends.
    if (int exitCode = 0; RunAskedChildWork(argc, argv, exitCode))
        return exitCode;
    QCoreApplication app(argc, argv);
    PlatformTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_platform.moc"
