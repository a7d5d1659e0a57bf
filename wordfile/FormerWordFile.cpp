#include "FormerWordFile.h"

#include "FileReplace.h"
#include "Files.h"
#include "FrenchText.h"
#include "JournalSettle.h"
#include "SystemError.h"
#include "WordFileLock.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

FormerFile MoveFormerWordFile(const WordFileLocation& location, QString& text)
{
    using FrenchText::Punctuated;
    text.clear();
    Platform::EntryStatus status;
    if (location.former.isEmpty() || location.path.isEmpty() || !Platform::Examine(location.former, status)
        || status.kind != Platform::EntryKind::Regular || Platform::NameTaken(location.path)
        || !Platform::FolderWritable(QFileInfo(location.former).path()))
        return FormerFile::None;

    WordFileLock::ExclusiveClaim claim;
    switch (claim.Take(location.former)) {
    case WordFileLock::Claim::Claimed:
    case WordFileLock::Claim::ReadOnly:  // moved all the same: a rename does not write the file
        break;
    case WordFileLock::Claim::Missing:
        return FormerFile::None;
    case WordFileLock::Claim::InUse:
        text = Punctuated(QStringLiteral("Votre fichier de mots %1 doit aller dans votre dossier de données, "
                                         "%2, mais un autre programme l'a ouvert (une autre copie de "
                                         "Tamberlune ?). Fermez-le, puis recommencez."))
                   .arg(location.formerShown, location.shown);
        return FormerFile::InUse;
    case WordFileLock::Claim::Failed:
        text = Punctuated(QStringLiteral("Impossible d'ouvrir votre fichier de mots %1 pour le déplacer dans "
                                         "%2 : %3."))
                   .arg(location.formerShown, location.shown, SystemErrorText(errno));
        return FormerFile::Failed;
    }
    // The words a killed program left in a journal go with the file; a
    // journal of another list stays behind, set aside.
    const ADODB::JournalVerdict journal = SettleJournal(location.former);
    const QString folder = QFileInfo(location.path).path();
    QString error;
    bool moved = QDir().mkpath(folder);
    if (!moved) {
        error = SystemErrorText(errno);
    } else {
        switch (Platform::RenameWithoutReplacing(location.former, location.path)) {
        case Platform::NameResult::Done:
            Platform::FlushFolder(folder);
            Platform::FlushFolder(QFileInfo(location.former).path());
            break;
        case Platform::NameResult::Taken:
            return FormerFile::None;  // made meanwhile by another run: the former file stays
        case Platform::NameResult::Unsupported:
        case Platform::NameResult::Failed: {
            // Another file system: a whole copy, then the former name goes,
            // but only once the copy is the file in the user's place.
            bool placed = false;
            if (!CopyIntoPlace(location.former, location.path, &error, &placed)) {
                moved = false;
            } else if (!placed) {
                return FormerFile::None;  // made meanwhile by another run: the former file stays
            } else {
                moved = Platform::RemoveName(location.former);
            }
            if (!moved && error.isEmpty())
                error = SystemErrorText(errno);
            break;
        }
        }
    }
    if (!moved) {
        text = Punctuated(QStringLiteral("Impossible de déplacer votre fichier de mots %1 dans %2 : %3."))
                   .arg(location.formerShown, location.shown, error);
        return FormerFile::Failed;
    }
    text = Punctuated(QStringLiteral("Votre liste de mots était à côté du programme, dans %1 ; elle est "
                                     "maintenant dans votre dossier de données : %2."))
               .arg(location.formerShown, location.shown);
    if (journal.kind == ADODB::JournalVerdict::Kind::SetAside)
        text += Punctuated(QStringLiteral(" Un journal d'écriture d'une autre liste, trouvé à côté d'elle, ne lui a "
                                          "pas été appliqué : il a été mis de côté sous %1."))
                    .arg(QDir::toNativeSeparators(journal.setAside));
    return FormerFile::Moved;
}
