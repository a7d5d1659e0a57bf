/*
 * Feeds a short script to the sqlite3 shell, which must be on the path, and uses its first output
 * as the sign that the lock is held.
 */
#include "OtherProgram.h"

OtherProgram::~OtherProgram()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(10000);
    }
}

bool OtherProgram::Start(const QString& path, Hold hold, int ms)
{
    process_.start(QStringLiteral("sqlite3"), {path});
    if (!process_.waitForStarted(10000))
        return false;
    // A plain BEGIN locks nothing until the first read, so the SELECT in the script is what takes
    // the shared lock.
    const QString begin = hold == Hold::Writing ? QStringLiteral("BEGIN EXCLUSIVE") : QStringLiteral("BEGIN");
    process_.write(QStringLiteral("%1;\nSELECT count(*) FROM tblMots;\n.shell sleep %2\nCOMMIT;\n")
                       .arg(begin)
                       .arg(ms / 1000.0)
                       .toUtf8());
    // End of input makes the shell quit after COMMIT, which Finish waits for.
    process_.closeWriteChannel();
    // The count is written once the transaction holds the file.
    return process_.waitForReadyRead(10000);
}

bool OtherProgram::Finish() { return process_.waitForFinished(30000); }
