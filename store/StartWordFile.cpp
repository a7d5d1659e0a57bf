/*
 * Locates the word file, has EnsureWordFile check it and marks it as in use, ending the program
 * with a message when the program's folder is not found or the check gives a reason.
 */
#include "StartWordFile.h"

#include "Prompter.h"
#include "ProgramFolder.h"
#include "WordFileLocation.h"
#include "WordFileLock.h"

namespace {

// The program ends here; under a test's stand-in the caller returns at once.
void StartFailure(const QString& path, const QString& reason)
{
    MsgBox(StartFailureText(path, reason), vbExclamation, QStringLiteral("Erreur"));
    EndProgram(1);
}

}  // namespace

QString StartWordFile() { return StartWordFile(FindProgramFolder(), UserDataFolder(), 10000); }

QString StartWordFile(const ProgramFolder& program, const QString& userDataFolder, int markWaitMs)
{
    if (program.path.isEmpty()) {
        // With no folder to show, the message names what was asked for instead.
        StartFailure(program.shown.isEmpty() ? program.tried : program.shown,
                     QStringLiteral("Le dossier du programme est introuvable (cherché par %1).").arg(program.tried));
        return QString();
    }
    const WordFileLocation location = LocateWordFile(program, userDataFolder);
    const QString reason = EnsureWordFile(location);
    if (!reason.isEmpty()) {
        StartFailure(location.shown, reason);
        return QString();
    }
    // Marked last: the mark needs an existing file and does not create one.
    WordFileLock::HoldWhileRunning(location.path, markWaitMs);
    return location.path;
}
