/*
 * Converts an Access table by feeding one sqlite3 process through a pipe with two writers in turn:
 * this process writes the prelude, mdb-export writes its statements, and this process ends with
 * COMMIT. RunPipeline waits for the exporter before it writes COMMIT, so the parts can't mix, and
 * closes its write end before it waits for sqlite3, which reads until end of file. A failed export
 * withholds the COMMIT, so the open transaction is never committed.
 */
#include "AccessPipeline.h"

#include <QStandardPaths>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// A pipe may take fewer bytes than offered, so the rest is offered again: of 10 bytes with 4
// taken, the next call starts at byte 4 with 6 left. An interrupted call is repeated, and empty
// input succeeds without a write.
bool WriteAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= written;
    }
    return true;
}

// Starts `arguments` with `in` and `out` as its standard input and output
// (-1: the benchmark's own). 0 when it could not be started.
pid_t Start(const std::vector<QByteArray>& arguments, int in, int out)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The benchmark ignores SIGPIPE, to see a failed write; the programs
    // end on it as they would in a shell's pipe.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    // An ignored signal stays ignored across exec, so the child has to have it reset explicitly.
    posix_spawnattr_setsigdefault(&attributes, &pipeSignal);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    if (in >= 0)
        posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
    if (out >= 0)
        posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    std::vector<char*> argv;
    for (const QByteArray& argument : arguments)
        argv.push_back(const_cast<char*>(argument.constData()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn doesn't search PATH, so the first argument has to be a path. It returns its
    // error code instead of -1.
    const int rc = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return rc == 0 ? pid : 0;
}

// True when the program ended by itself with status 0.
bool EndedWell(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

PipelinePrograms FindPipelinePrograms(QString* missing)
{
    PipelinePrograms programs;
    programs.mdbExport = QStandardPaths::findExecutable(QStringLiteral("mdb-export"));
    programs.sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (missing)
        *missing = programs.mdbExport.isEmpty() ? QStringLiteral("mdb-export")
            : programs.sqlite3.isEmpty()        ? QStringLiteral("sqlite3")
                                                : QString();
    return programs;
}

PipelineRun RunPipeline(const PipelinePrograms& programs, const QString& access, const QString& table,
                        const QString& target, const QString& layout)
{
    PipelineRun run;
    std::signal(SIGPIPE, SIG_IGN);
    const QByteArray prelude =
        "PRAGMA journal_mode=DELETE;\nPRAGMA synchronous=FULL;\nBEGIN IMMEDIATE;\n" + layout.toUtf8() + "\n";
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Both ends close on exec: a sqlite3 that inherited the write end would hold its own input
    // open and never see end of file. The copies dup2 makes in the child don't carry that flag.
    int pipe[2];
    if (null < 0 || ::pipe2(pipe, O_CLOEXEC) != 0) {
        run.error = QString::fromLocal8Bit(std::strerror(errno));
        if (null >= 0)
            ::close(null);
        return run;
    }

    const auto start = std::chrono::steady_clock::now();
    // sqlite3 answers the journal's pragma on its output: that goes nowhere.
    const pid_t sqlite = Start({programs.sqlite3.toLocal8Bit(), "-bail", target.toLocal8Bit()}, pipe[0], null);
    ::close(pipe[0]);
    // This process has given up its read end, so once sqlite3 dies a write fails instead of
    // blocking on a full pipe.
    bool ok = sqlite != 0 && WriteAll(pipe[1], prelude);
    if (ok) {
        const pid_t exporter = Start(
            {programs.mdbExport.toLocal8Bit(), "-I", "sqlite", access.toLocal8Bit(), table.toLocal8Bit()}, -1, pipe[1]);
        ok = exporter != 0 && EndedWell(exporter);
        if (!ok)
            run.error = QStringLiteral("mdb-export failed");
    } else {
        run.error = QStringLiteral("sqlite3 could not be started");
    }
    ok = ok && WriteAll(pipe[1], "COMMIT;\n");
    ::close(pipe[1]);
    // EndedWell stands before ok in the test so that sqlite3 is waited for after a failed export
    // too, while the earlier error text is kept.
    if (sqlite != 0 && !EndedWell(sqlite) && ok) {
        ok = false;
        run.error = QStringLiteral("sqlite3 failed");
    }
    run.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    ::close(null);
    run.ok = ok;
    return run;
}
