/*
 * Runs the program's own sentence generation and times it, either by calling SentenceGenerator
 * directly or by clicking the button of a real main window. Both ways go through the shared
 * connection of BD_Access97_Lib, so each run releases it before returning and the next starts
 * afresh. Failures end the process with status 2 instead of giving a figure, and the failing
 * prompter does the same for a dialog that would otherwise wait for an answer.
 */
#include "ProgramSide.h"

#include "BD_Access97_Lib.h"
#include "Prompter.h"
#include "SentenceGenerator.h"
#include "frmMain.h"

#include <sqlite3.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Each override ends the process, so none gives an answer back to the program and a batch can't go
// on after a box.
class FailingPrompter : public Prompter {
public:
    int MsgBox(const QString& prompt, int, const QString& title) override
    {
        std::fprintf(stderr, "bench: the program showed a box: %s: %s\n", qPrintable(title), qPrintable(prompt));
        std::exit(2);
    }
    PasswordAnswer AskPassword(const QString& prompt, const QString& title, QString&) override
    {
        std::fprintf(stderr, "bench: the program asked for a password: %s: %s\n", qPrintable(title),
                     qPrintable(prompt));
        std::exit(2);
    }
    void EndProgram(int exitCode) override
    {
        std::fprintf(stderr, "bench: the program ended itself (%d)\n", exitCode);
        std::exit(2);
    }
};

}  // namespace

void InstallFailingPrompter()
{
    // Static, because the installed pointer has to stay valid after this function returns.
    static FailingPrompter prompter;
    InstallPrompter(&prompter);
}

ProgramRun RunGenerator(const QString& path, int sentences, quint32 seed, bool countStatements)
{
    ProgramRun run;
    const QString failure = BD_Access97_Lib::TryConnect(path, QStringLiteral("4.0"));
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "bench: cannot open %s: %s\n", qPrintable(path), qPrintable(failure));
        std::exit(2);
    }
    if (countStatements) {
        // Moves the count from -1, which means not counted, to 0 before the first statement.
        run.statements = 0;
        // The observer refers to the local run, so it has to be removed before this function
        // returns.
        BD_Access97_Lib::SetStatementObserver([&run](const QString&) { ++run.statements; });
    }
    SentenceGenerator generator;
    generator.Random().Seed(seed);
    const QString count = QString::number(sentences);

    // Opening the file and seeding are done by now, so the time covers the generation alone.
    const Clock::time_point start = Clock::now();
    try {
        run.text = generator.GenerateSentences(count);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench: the batch failed: %s\n", e.what());
        std::exit(2);
    }
    run.ms = MillisecondsSince(start);
    // The window takes the text as it comes; the line breaks are made LF
    // only to compare it with the others'.
    run.text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));

    // The empty function takes the observer away before the database is closed, so closing can't
    // add to the count.
    BD_Access97_Lib::SetStatementObserver({});
    BD_Access97_Lib::CloseDatabase();
    BD_Access97_Lib::ReleaseConnection();
    return run;
}

ProgramRun RunWindow(const QString& folder, int sentences)
{
    ProgramRun run;
    {
        // The inner block destroys the window before the connection it used is released.
        frmMain window(folder);
        window.show();
        // Lets the window handle its pending show and paint events before the clock starts.
        QCoreApplication::processEvents();
        auto* count = window.findChild<QLineEdit*>(QStringLiteral("txtNbGenere"));
        auto* generate = window.findChild<QPushButton*>(QStringLiteral("cmdGenerer"));
        auto* sentencesBox = window.findChild<QPlainTextEdit*>(QStringLiteral("txtPhrases"));
        if (!count || !generate || !sentencesBox) {
            std::fprintf(stderr, "bench: the main window lacks its controls\n");
            std::exit(2);
        }
        count->setText(QString::number(sentences));
        // The count box shows what was typed before Return is pressed: its
        // paint is not the batch's.
        QCoreApplication::processEvents();

        const Clock::time_point start = Clock::now();
        // click() runs the connected handler before it returns, so the batch's work falls within
        // the measured time.
        generate->click();
        // repaint() paints at once, where update() would leave the painting to the event loop,
        // after the clock has stopped.
        sentencesBox->viewport()->repaint();
        run.ms = MillisecondsSince(start);

        run.text = sentencesBox->toPlainText();
        window.close();  // its Unload closes the file
    }
    BD_Access97_Lib::ReleaseConnection();
    return run;
}

// Opens and closes the window without a batch, then asks through a fresh connection. WAL mode is
// recorded in the file and would show here, while the other modes belong to a connection and read
// as the default. A file that can't be opened or queried gives "?".
QString JournalModeAfterProgram(const QString& folder)
{
    {
        frmMain window(folder);
        window.close();
    }
    BD_Access97_Lib::ReleaseConnection();
    sqlite3* db = nullptr;
    QString mode = QStringLiteral("?");
    const QByteArray path = (folder + QStringLiteral("/BD.mdb")).toUtf8();
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr) == SQLITE_OK
            && sqlite3_step(stmt) == SQLITE_ROW)
            mode = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
    }
    // Needed after a failed open as well, since SQLite usually hands out a handle then too.
    sqlite3_close(db);
    return mode;
}
