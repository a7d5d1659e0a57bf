#include "StartWordFile.h"

#include "FileProbe.h"
#include "Files.h"
#include "FormerWordFile.h"
#include "Places.h"
#include "PortableList.h"
#include "Prompter.h"
#include "StartFailure.h"
#include "WordFileLocation.h"
#include "WordFileLock.h"

namespace {

// The program ends here; under a test's stand-in the caller returns at once.
// The reason comes after its source, as the opening's own failures do.
void StartFailure(const QString& path, const QString& reason)
{
    MsgBox(StartFailureText(path, StartFailureSource() + QStringLiteral("-->") + reason), vbExclamation,
           QStringLiteral("Erreur"));
    EndProgram(1);
}

// False when the program has ended because the word-list tool is changing
// the file. Another failure to mark it leaves the file as it is, and the
// opening tells what is wrong with it, if anything.
bool Mark(const QString& path, const QString& shown, int waitMs)
{
    if (WordFileLock::HoldWhileRunning(path, waitMs) != WordFileLock::Mark::ToolBusy)
        return true;
    StartFailure(shown,
                 QStringLiteral("Le fichier de mots est en cours de modification par tamberlune-mots. "
                                "Attendez que tamberlune-mots ait terminé, puis relancez le programme."));
    return false;
}

}  // namespace

bool MarkWordFileOpen(const QString& path, int markWaitMs) { return Mark(path, path, markWaitMs); }

QString StartWordFile(QString* ownAccessList)
{
    return StartWordFile(FindProgramFolder(), UserDataFolder(), 10000, ownAccessList);
}

QString StartWordFile(const ProgramFolder& program, const QString& userDataFolder, int markWaitMs,
                      QString* ownAccessList)
{
    if (program.path.isEmpty()) {
        StartFailure(program.shown.isEmpty() ? program.tried : program.shown,
                     QStringLiteral("Le dossier du programme est introuvable (cherché par %1).").arg(program.tried));
        return QString();
    }
    const WordFileLocation location = LocateWordFile(program, userDataFolder);
    QString moveText;
    switch (MoveFormerWordFile(location, moveText)) {
    case FormerFile::None:
        break;
    case FormerFile::Moved:
        MsgBox(moveText, vbInformation, QStringLiteral("Information"));
        break;
    case FormerFile::InUse:
    case FormerFile::Failed:
        StartFailure(location.shown, moveText);
        return QString();
    }
    if (ownAccessList && !(*ownAccessList = OwnAccessList(location)).isEmpty())
        return location.path;
    const bool ownFileWasThere = Platform::NameTaken(location.path);
    const QString reason = EnsureWordFile(location);
    if (!reason.isEmpty()) {
        StartFailure(location.shown, reason);
        return QString();
    }
    if (const QString notice = PortableListNotice(location, ownFileWasThere); !notice.isEmpty())
        MsgBox(notice, vbInformation, QStringLiteral("Information"));
    // An Access file is marked once it has been converted: the mark stays
    // on the file it was taken on, which would then be the kept Access file.
    if (ADODB::ProbeFile(location.path) != ADODB::FileKind::Access && !Mark(location.path, location.shown, markWaitMs))
        return QString();
    return location.path;
}
