/*
 * Works out where the word list belongs and makes the file there from a starter when it is
 * missing. LocateWordFile looks at the program's folder and fills a WordFileLocation, creating
 * nothing; OwnAccessList and EnsureWordFile then work from that. A caller asks OwnAccessList
 * first, since EnsureWordFile refuses to convert the user's own Access list. CreateFromStarter
 * copies or converts by the starter's kind, and converting needs a function set beforehand through
 * SetAccessStarterConverter.
 */
#include "WordFileLocation.h"

#include "Commands.h"
#include "FileProbe.h"
#include "FileReplace.h"
#include "Files.h"
#include "FrenchText.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Must stay above kUnknownUserFile, which is built from it: constants in one source file are
// initialised in the order they are defined.
const QString kFileName = QStringLiteral("BD.mdb");

#ifdef Q_OS_WIN
// The folder in %LOCALAPPDATA%, named as Windows programs name theirs.
const QString kUserFolderName = QStringLiteral("Tamberlune");
const QString kUnknownUserFile = QStringLiteral("%LOCALAPPDATA%\\Tamberlune\\") + kFileName;
const QString kNoUserFolder = QStringLiteral("Votre dossier de données est introuvable : Windows ne donne pas de "
                                             "dossier LOCALAPPDATA complet.");
#else
const QString kUserFolderName = QStringLiteral("tamberlune");
const QString kUnknownUserFile = QStringLiteral("$XDG_DATA_HOME/tamberlune/") + kFileName;
const QString kNoUserFolder = QStringLiteral("Votre dossier de données est introuvable : ni XDG_DATA_HOME ni HOME ne "
                                             "donnent un chemin complet, et le système ne connaît pas votre dossier "
                                             "personnel.");
#endif

bool IsRegularFile(const QString& path)
{
    Platform::EntryStatus status;
    return Platform::Examine(path, status) && status.kind == Platform::EntryKind::Regular;
}

// Adds a slash only where none is there: "/" gives "/BD.mdb" and "/opt/x" gives "/opt/x/BD.mdb".
// An empty folder would also give "/BD.mdb", so callers must rule it out first.
QString Join(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

AccessStarterConverter accessConverter = nullptr;

bool ConvertAccessStarter(const QString& starter, const QString& target, QString* error)
{
    if (accessConverter)
        return accessConverter(starter, target, error);
    if (error)
        *error = QStringLiteral("La liste de départ %1 est un fichier Access, que ce programme ne sait pas lire")
                     .arg(QDir::cleanPath(starter));
    return false;
}

// The first starter file found.
QString StarterOf(const WordFileLocation& location)
{
    for (const QString& candidate : location.starters) {
        if (IsRegularFile(candidate))
            return candidate;
    }
    return QString();
}

}  // namespace

QString OwnAccessList(const WordFileLocation& location)
{
    if (location.ownList.isEmpty() || location.path.isEmpty() || Platform::NameTaken(location.path))
        return QString();
    // The installed starter comes before the user's list in `starters`, so the two paths are equal
    // only when no installed starter was found.
    const QString starter = StarterOf(location);
    return starter == location.ownList && ADODB::ProbeFile(starter) == ADODB::FileKind::Access ? starter : QString();
}

bool InstalledLayout(const ProgramFolder& program)
{
    // The name bin alone is not enough: without the depart folder, a program in a writable bin
    // keeps its word file beside itself.
    Platform::EntryStatus starters;
    return QFileInfo(program.shown).fileName() == QLatin1String("bin")
        && Platform::Examine(Join(program.path, QStringLiteral("../share/tamberlune/depart")), starters)
        && starters.kind == Platform::EntryKind::Folder;
}

WordFileLocation LocateWordFile(const ProgramFolder& program, const QString& userDataFolder)
{
    WordFileLocation location;
    const QString installedStarter = Join(program.path, QStringLiteral("../share/tamberlune/depart/") + kFileName);
    const bool installed = InstalledLayout(program);
    if (installed) {
        location.former = Join(program.path, kFileName);
        location.formerShown = QDir::toNativeSeparators(Join(program.shown, kFileName));
    }
    // Here the file beside the program is the word file itself, so `former` and `ownList` stay
    // empty and nothing is moved or offered for conversion.
    if (!installed && Platform::FolderWritable(program.path)) {
        location.path = Join(program.path, kFileName);
        location.shown = QDir::toNativeSeparators(Join(program.shown, kFileName));
        location.starters = QStringList{installedStarter};
        return location;
    }
    location.perUser = true;
    if (userDataFolder.isEmpty()) {
        // No folder of the user's own is known: no word file, rather than
        // one at the root of the disk.
        location.shown = kUnknownUserFile;
        return location;
    }
    location.path = Join(Join(userDataFolder, kUserFolderName), kFileName);
    location.shown = QDir::toNativeSeparators(location.path);
    // For an installed program this is the same path as `former`. When bin cannot be written the
    // move is skipped, and the file can still serve as the second starter.
    location.ownList = Join(program.path, kFileName);
    location.starters = QStringList{installedStarter, location.ownList};
    return location;
}

QString EnsureWordFile(const WordFileLocation& location)
{
    if (location.path.isEmpty())
        return FrenchText::Punctuated(kNoUserFolder);
    if (Platform::NameTaken(location.path))
        return QString();
    const QString starter = StarterOf(location);
    if (starter.isEmpty()) {
        QStringList tried;
        for (const QString& candidate : location.starters)
            tried << QDir::cleanPath(candidate);
        return FrenchText::Punctuated(
                   QStringLiteral("Le fichier n'existe pas, et aucune liste de départ n'a été trouvée pour le créer "
                                  "(cherchée : %1). Copiez-y un fichier BD.mdb de votre liste, ou réinstallez le "
                                  "programme, qui remet sa liste de départ."))
            .arg(tried.join(QStringLiteral(", ")));
    }
    // Has to come before CreateFromStarter, which would convert the list without asking the user.
    if (!OwnAccessList(location).isEmpty())
        return FrenchText::Punctuated(
                   QStringLiteral("Le fichier %1, à côté du programme, est votre liste de mots faite avec Microsoft "
                                  "Access : lancez Tamberlune, qui propose de la convertir, ou tapez tamberlune-mots "
                                  "convertir %2"))
            .arg(QDir::cleanPath(starter), ShellArgument(QDir::cleanPath(starter)));
    const QString folder = QFileInfo(location.path).path();
    if (!QDir().mkpath(folder))
        return QStringLiteral("Impossible de créer le dossier %1.").arg(folder);
    QString error;
    // Error texts may end with the system's own message, so a full stop is added only when
    // missing.
    if (!CreateFromStarter(starter, location.path, &error))
        return error.endsWith(QLatin1Char('.')) ? error : error + QLatin1Char('.');
    return QString();
}

bool CreateFromStarter(const QString& starter, const QString& target, QString* error)
{
    // The kind is judged from the file's first bytes, because an Access file and an SQLite one can
    // both be named BD.mdb.
    if (ADODB::ProbeFile(starter) == ADODB::FileKind::Access)
        return ConvertAccessStarter(starter, target, error);
    // `placed` is not asked for: a file another process made meanwhile serves just as well.
    return CopyIntoPlace(starter, target, error);
}

void SetAccessStarterConverter(AccessStarterConverter converter) { accessConverter = converter; }
