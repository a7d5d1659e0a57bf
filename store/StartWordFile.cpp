#include "StartWordFile.h"

#include "Prompter.h"
#include "ProgramFolder.h"
#include "WordFileLocation.h"
#include "WordFileLock.h"

namespace {

[[noreturn]] void StartFailure(const QString& path, const QString& reason)
{
    MsgBox(StartFailureText(path, reason), vbExclamation, QStringLiteral("Erreur"));
    EndProgram(1);
}

}  // namespace

QString StartWordFile()
{
    const ProgramFolder program = FindProgramFolder();
    if (program.path.isEmpty())
        StartFailure(program.shown.isEmpty() ? program.tried : program.shown,
                     QStringLiteral("Le dossier du programme est introuvable (cherché par %1).").arg(program.tried));
    const WordFileLocation location = LocateWordFile(program, UserDataFolder());
    const QString reason = EnsureWordFile(location);
    if (!reason.isEmpty())
        StartFailure(location.shown, reason);
    WordFileLock::HoldWhileRunning(location.path);
    return location.path;
}
