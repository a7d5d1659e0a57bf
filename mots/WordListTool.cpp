#include "WordListTool.h"

#include "AccessConversion.h"
#include "ConversionTexts.h"
#include "EngineErrors.h"
#include "FileProbe.h"
#include "FileReplace.h"
#include "Files.h"
#include "FrenchText.h"
#include "JournalSettle.h"
#include "ListFile.h"
#include "NewWordFile.h"
#include "StrayJournal.h"
#include "SystemError.h"
#include "TextFiles.h"
#include "WordChanges.h"
#include "WordEntry.h"
#include "WordFileLock.h"
#include "WordTable.h"

#include <sqlite3.h>

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <functional>

namespace {

using FrenchText::Count;
using FrenchText::Punctuated;

const QString kTool = QStringLiteral("tamberlune-mots");

// How many of the old lists the tool keeps beside the word file.
constexpr int kKeptBackups = 3;

// The file a name leads to: itself, or the end of its symbolic links (the
// file they name even when it is not there yet).
QString FileNamedBy(const QString& path)
{
    const QFileInfo named(path);
    if (!named.isSymLink())
        return path;
    const QString canonical = named.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    QString target = named.symLinkTarget();
    for (int hops = 0; hops < 40 && QFileInfo(target).isSymLink(); ++hops)
        target = QFileInfo(target).symLinkTarget();
    return target;
}

// The numbers of the kept lists "<file>.sauvegarde-<n>" beside the file.
QList<qint64> BackupNumbers(const QString& path)
{
    const QFileInfo info(path);
    const QString prefix = info.fileName() + QStringLiteral(".sauvegarde-");
    QList<qint64> numbers;
    const QStringList names =
        QDir(info.path()).entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::System | QDir::Hidden);
    for (const QString& name : names) {
        bool ok = false;
        const QString digits = name.mid(prefix.size());
        const qint64 n = digits.toLongLong(&ok);
        if (ok && n > 0 && digits == QString::number(n))
            numbers << n;
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// Takes away all but the `kept` newest lists kept beside the file; their
// names, as shown.
QStringList DropOlderBackups(const QString& path, int kept)
{
    const QList<qint64> numbers = BackupNumbers(path);
    QStringList dropped;
    for (qsizetype i = 0; i + kept < numbers.size(); ++i) {
        const QString name = path + QStringLiteral(".sauvegarde-%1").arg(numbers[i]);
        if (Platform::RemoveName(name))
            dropped << QDir::toNativeSeparators(name);
    }
    return dropped;
}

// A run killed while it built a new list left that file, and perhaps its
// journal, under a hidden temporary name beside the word file (one more
// dot for a list converted from an Access file). Every command takes them
// away, but only while it may claim the word file for itself: then no
// other run and no program is making one.
void RemoveUnfinishedLists(const QString& path)
{
    WordFileLock::ExclusiveClaim claim;
    if (claim.Take(path) != WordFileLock::Claim::Claimed)
        return;
    const QFileInfo info(FileNamedBy(path));
    QDir folder(info.path());
    const QString hidden = QLatin1Char('.') + info.fileName() + QStringLiteral(".*.tmp");
    const QStringList left =
        folder.entryList({hidden, hidden + QLatin1Char('*'), QLatin1Char('.') + hidden + QLatin1Char('*')},
                         QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : left)
        folder.remove(name);
}

// A text of the program's boxes, with the line breaks of a terminal, and
// its names as they are typed.
QString Lines(const QString& text)
{
    return FrenchText::WithoutJoiners(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString Usage()
{
    return Punctuated(
        QStringLiteral("Utilisation : tamberlune-mots COMMANDE [ARGUMENTS]\n"
                       "\n"
                       "Commandes :\n"
                       "  chemin              affiche le chemin du fichier des mots\n"
                       "  lister [TYPE]       affiche les mots, d'un type (1 ou nom, 2 ou adjectif, 3 ou\n"
                       "                      verbe) ou de tous, une ligne par mot (type, tabulation, mot)\n"
                       "  restaurer           remet la liste de départ ; l'ancienne liste est gardée\n"
                       "                      dans BD.mdb.sauvegarde-N (les trois dernières le restent)\n"
                       "  remplacer FICHIER   remplace la liste par celle du fichier texte (une ligne\n"
                       "                      par mot : type, tabulation, mot ; type 1 ou nom, 2 ou\n"
                       "                      adjectif, 3 ou verbe) ; l'ancienne liste est gardée de même\n"
                       "  ajouter FICHIER     ajoute les mots du fichier texte qui n'y sont pas encore ;\n"
                       "                      l'ancienne liste est gardée de même\n"
                       "  supprimer TYPE MOT… retire ces mots de ce type ; l'ancienne liste est gardée\n"
                       "                      de même\n"
                       "  supprimer FICHIER   retire les mots du fichier texte\n"
                       "  exporter FICHIER    écrit la liste dans un fichier texte de ce format\n"
                       "  convertir FICHIER   remplace la liste par les mots d'un fichier Access (.mdb),\n"
                       "                      qui n'est que lu ; l'ancienne liste est gardée de même\n"
                       "\n"
                       "Options :\n"
                       "  --aide, --help, -h  affiche cette aide ; après une commande, l'aide de celle-ci\n"
                       "  --version           affiche la version de l'outil\n"
                       "\n"
                       "« - » comme FICHIER désigne l'entrée ou la sortie standard.\n"
                       "Tamberlune doit être fermé, sauf pour « chemin », « lister » et « exporter ».\n"));
}

bool HelpOption(const QString& argument)
{
    return argument == QLatin1String("--aide") || argument == QLatin1String("--help")
        || argument == QLatin1String("-h");
}

// Each command, with what it is given (none, an optional type, one file,
// or, for supprimer, a type and words or one file) and its own help.
struct Command {
    const char* name;
    int least, most;  // how many arguments; -1: no limit
    const char* missing;
    const char* help;
};

const Command kCommands[] = {
    {"chemin", 0, 0, "", "chemin\n\nAffiche le chemin du fichier des mots, celui que Tamberlune ouvrirait.\n"},
    {"lister", 0, 1, "",
     "lister [TYPE]\n\nAffiche les mots, une ligne par mot : le type, une tabulation, puis le mot, par type\n"
     "puis dans l'ordre alphabétique. Avec TYPE (1 ou nom, 2 ou adjectif, 3 ou verbe), les mots\n"
     "de ce type seulement. Marche aussi quand Tamberlune est ouvert.\n"},
    {"restaurer", 0, 0, "",
     "restaurer\n\nRemet la liste de départ. L'ancienne liste est gardée dans BD.mdb.sauvegarde-N ;\n"
     "les trois dernières sauvegardes sont gardées.\n"},
    {"remplacer", 1, 1, "il manque le nom du fichier texte à lire (« - » pour l'entrée standard).",
     "remplacer FICHIER\n\nRemplace la liste par celle du fichier texte en UTF-8 (« - » : l'entrée standard),\n"
     "une ligne par mot : le type (1 ou nom, 2 ou adjectif, 3 ou verbe), une tabulation, puis\n"
     "le mot, sans autre tabulation. Les lignes vides et celles qui commencent par # sont\n"
     "ignorées. Au moindre défaut du fichier, rien n'est changé. L'ancienne liste est gardée\n"
     "dans BD.mdb.sauvegarde-N ; les trois dernières sauvegardes sont gardées.\n"},
    {"ajouter", 1, 1, "il manque le nom du fichier texte à lire (« - » pour l'entrée standard).",
     "ajouter FICHIER\n\nAjoute les mots du fichier texte (du format de « remplacer ») qui n'y sont pas\n"
     "encore. L'ancienne liste est gardée dans BD.mdb.sauvegarde-N ; les trois dernières\n"
     "sauvegardes sont gardées.\n"},
    {"supprimer", 1, -1,
     "il manque le type et les mots à retirer (par exemple : supprimer nom Chat), ou le nom "
     "d'un fichier texte.",
     "supprimer TYPE MOT…\n        ou : tamberlune-mots supprimer FICHIER\n\nRetire ces mots de ce type (1 ou nom, 2 "
     "ou adjectif, 3 ou "
     "verbe), ou les mots\ndu fichier texte (du format de « remplacer »). L'ancienne liste est gardée dans\n"
     "BD.mdb.sauvegarde-N ; les trois dernières sauvegardes sont gardées.\n"},
    {"exporter", 1, 1, "il manque le nom du fichier texte à écrire (« - » pour la sortie standard).",
     "exporter FICHIER\n\nÉcrit la liste dans un fichier texte (« - » : la sortie standard), du format que\n"
     "« remplacer » relit. Un fichier de mots n'est jamais remplacé. Marche aussi quand\n"
     "Tamberlune est ouvert.\n"},
    {"convertir", 1, 1, "il manque le nom du fichier Access à lire.",
     "convertir FICHIER\n\nRemplace la liste par les mots de la table tblMots d'un fichier Access (.mdb),\n"
     "qui n'est que lu. L'ancienne liste est gardée dans BD.mdb.sauvegarde-N ; les trois\n"
     "dernières sauvegardes sont gardées.\n"},
};

const Command* CommandNamed(const QString& name)
{
    for (const Command& candidate : kCommands) {
        if (name == QLatin1String(candidate.name))
            return &candidate;
    }
    return nullptr;
}

// Whether the arguments ask for a command's help: "COMMANDE --aide".
bool CommandHelpAsked(const QStringList& arguments)
{
    return arguments.size() == 2 && CommandNamed(arguments.first()) && HelpOption(arguments.last());
}

struct Tool {
    const WordFileLocation& location;
    QTextStream& in;
    QTextStream& out;
    QTextStream& err;
    const SecretAsker& askSecret;

    // Returns the code it is given, so that a refusal can be reported and returned in one
    // statement.
    int Fail(int code, const QString& message)
    {
        err << kTool << Punctuated(QStringLiteral(" : ")) << FrenchText::WithoutJoiners(message) << '\n';
        err.flush();
        return code;
    }

    // A word file that cannot be read as a word list: `fault`, then what
    // to do about it.
    int Damaged(const QString& fault)
    {
        return Fail(ExitBadWordFile, fault + ADODB::RestoreAdvice() + QLatin1Char('.'));
    }

    // The new list could not be written beside the old one, for `reason`
    // (a full disk, a folder that cannot be written).
    int NotWritten(const QString& reason)
    {
        return Fail(ExitCannotWrite,
                    Punctuated(QStringLiteral("impossible d'écrire la nouvelle liste dans le dossier %1 : %2. Rien "
                                              "n'a été changé."))
                        .arg(QDir::toNativeSeparators(QFileInfo(FileNamedBy(location.path)).path()), reason));
    }

    // The list could not be read, for the engine's `reason`.
    QString Unreadable(const QString& reason) const
    {
        return Punctuated(QStringLiteral("impossible de lire la liste de %1 : %2 ; ")).arg(location.shown, reason);
    }

    // Another file's journal found beside the word file: told when it was
    // set aside; refused when it could not be.
    int StrayJournal(const ADODB::JournalVerdict& journal)
    {
        if (journal.kind == ADODB::JournalVerdict::Kind::Stuck)
            return Fail(ExitCannotWrite, Lines(ADODB::StrayJournalText(location.shown, QString())));
        if (journal.kind == ADODB::JournalVerdict::Kind::SetAside) {
            err << kTool << Punctuated(QStringLiteral(" : "))
                << Lines(ADODB::StrayJournalText(location.shown, journal.setAside)) << '\n';
            err.flush();
        }
        return ExitDone;
    }

    int InUse()
    {
        return Fail(ExitInUse,
                    QStringLiteral("le fichier des mots %1 est ouvert par Tamberlune (ou par un autre "
                                   "tamberlune-mots). Fermez le programme, puis recommencez. Rien n'a "
                                   "été changé.")
                        .arg(location.shown));
    }

    // Takes the file for this run alone; returns ExitDone or the refusal.
    int Claim(WordFileLock::ExclusiveClaim& claim, bool& missing)
    {
        missing = false;
        switch (claim.Take(location.path)) {
        case WordFileLock::Claim::Claimed:
            return ExitDone;
        case WordFileLock::Claim::InUse:
            return InUse();
        case WordFileLock::Claim::ReadOnly:
            return Fail(ExitCannotWrite,
                        QStringLiteral("le fichier des mots %1 est en lecture seule. Rien n'a été changé.")
                            .arg(location.shown));
        // A missing file is no refusal: the flag tells PutList to create the folder if need be and
        // to skip the steps that concern an old list.
        case WordFileLock::Claim::Missing:
            missing = true;
            return ExitDone;
        case WordFileLock::Claim::Failed:
            break;
        }
        return Fail(ExitBadWordFile,
                    Punctuated(QStringLiteral("impossible d'ouvrir le fichier des mots %1 : %2."))
                        .arg(location.shown, SystemErrorText(errno)));
    }

    // The word file, made from the starter list when missing, as a file the
    // tool can read words from; ExitDone, or the refusal.
    int ReadableWordFile()
    {
        // The user's own list beside the program, when it is an Access
        // file, is the word file still to convert: a word file that cannot
        // be read as one, as an Access file in its place is.
        const QString reason = EnsureWordFile(location);
        if (!reason.isEmpty())
            return Fail(OwnAccessList(location).isEmpty() ? ExitNoWordFile : ExitBadWordFile,
                        location.shown + Punctuated(QStringLiteral(" : ")) + reason);
        switch (ADODB::ProbeFile(location.path)) {
        case ADODB::FileKind::SQLite:
            return ExitDone;
        case ADODB::FileKind::Access:
            return Fail(ExitBadWordFile,
                        Punctuated(QStringLiteral("%1 est un fichier Access : ouvrez Tamberlune, qui propose d'en "
                                                  "copier les mots, ou lancez tamberlune-mots convertir %1."))
                            .arg(location.shown));
        default:
            return Damaged(
                Punctuated(QStringLiteral("%1 n'est pas un fichier de mots de Tamberlune : ")).arg(location.shown));
        }
    }

    // The words of the word file, of one type or (0) all; ExitDone, or the
    // refusal. No claim is taken: reading goes on while the program has
    // the file open, and waits for its writing to end.
    int StoredWords(qint16 type, std::vector<ListedWord>& words)
    {
        // The kind of file is settled before the engine opens it, so an Access file gets its own
        // advice and not a general reading error. With type 0 the words of all types are read.
        if (const int refused = ReadableWordFile(); refused != ExitDone)
            return refused;
        if (QString error; !ReadStoredWords(location.path, type, words, &error))
            return Damaged(Unreadable(error));
        return ExitDone;
    }

    // Makes the new word file at `built`: ExitDone, with what was put in
    // `done`, or the refusal. A build that finds nothing to change says so
    // in `changed`: the old list then stays as it is, and none is kept.
    using Build = std::function<int(const QString& built, QString& done, bool& changed)>;

    // Puts a new word file, made by `build`, in place of the old one, which
    // is kept under a numbered name. A word file named through a symbolic
    // link is the file the link leads to: that file is replaced, and the
    // link stays.
    int PutList(const Build& build)
    {
        WordFileLock::ExclusiveClaim claim;
        bool missing = false;
        if (const int refused = Claim(claim, missing); refused != ExitDone)
            return refused;
        const QString real = FileNamedBy(location.path);
        const QString folder = QFileInfo(real).path();
        if (missing && !QDir().mkpath(folder))
            return Fail(ExitCannotWrite, QStringLiteral("impossible de créer le dossier %1.").arg(folder));
        if (!Platform::FolderWritable(folder))
            return Fail(ExitCannotWrite,
                        Punctuated(QStringLiteral("le dossier %1 n'est pas accessible en écriture : %2. Rien "
                                                  "n'a été changé."))
                            .arg(QDir::toNativeSeparators(folder), SystemErrorText(errno)));
        if (!missing) {
            if (const int refused = StrayJournal(SettleJournal(location.path)); refused != ExitDone)
                return refused;
        }
        const QString built = TemporaryNameBeside(real);
        QString done;
        bool changed = true;
        if (const int refused = build(built, done, changed); refused != ExitDone || !changed) {
            QFile::remove(built);
            if (refused == ExitDone)
                out << done << QStringLiteral(" Rien n'a été changé.\n");
            out.flush();
            return refused;
        }
        // The new list keeps the old one's rights, and its owner where this
        // user may give it.
        if (!missing)
            Platform::CopyRights(real, built);
        QString backup;
        QString error;
        if (!missing) {
            backup = NextBackupName(real);
            if (!KeepUnderSecondName(real, backup, &error)) {
                QFile::remove(built);
                return Fail(ExitCannotWrite,
                            Punctuated(QStringLiteral("impossible de garder l'ancienne liste : %1. Rien n'a été "
                                                      "changé."))
                                .arg(error));
            }
        }
        // Windows renames nothing over an open file, the claim's own handle
        // included: the claim goes first. A program that opens the file
        // meanwhile makes the replacement fail, and the old list stays.
        if (!Platform::OpenFilesReplaceable())
            claim.Release();
        if (!MoveIntoPlace(built, real, &error)) {
            QFile::remove(built);
            return Fail(ExitCannotWrite, error + QStringLiteral(". L'ancienne liste est restée en place."));
        }
        out << done << '\n';
        if (!backup.isEmpty()) {
            out << QStringLiteral("Ancienne liste gardée dans %1\n").arg(QDir::toNativeSeparators(backup));
            const QStringList dropped = DropOlderBackups(real, kKeptBackups);
            if (!dropped.isEmpty())
                out << Punctuated(QStringLiteral("Sauvegardes plus anciennes retirées (les %1 dernières sont "
                                                 "gardées) : %2\n"))
                           .arg(kKeptBackups)
                           .arg(dropped.join(QStringLiteral(", ")));
        }
        out.flush();
        return ExitDone;
    }

    // A new word file with these words.
    int PutWords(const std::vector<ListedWord>& words, const QString& what)
    {
        return PutList([&](const QString& built, QString& done, bool&) {
            QString error;
            if (!CreateWordFile(built, words, &error))
                return NotWritten(error);
            done = what.arg(location.shown, Count(qint64(words.size()), QStringLiteral("mot"), QStringLiteral("mots")));
            return int(ExitDone);
        });
    }

    // Adding and taking out words: a copy of the list, changed, in place of
    // the old one, which is kept.
    using Change = bool (*)(const QString&, const std::vector<ListedWord>&, WordChange&, QString*);
    // How a number of words is said: "1 mot ajouté", "2 mots ajoutés".
    struct Said {
        QString one, many;
        QString Of(int count) const { return Count(count, one, many); }
    };
    int ChangeWords(const std::vector<ListedWord>& words, Change change, const Said& changedWhat,
                    const Said& unchangedWhat)
    {
        // A file whose words cannot be read is refused as such, before any
        // copy is made.
        std::vector<ListedWord> stored;
        if (const int refused = StoredWords(0, stored); refused != ExitDone)
            return refused;
        return PutList([&](const QString& built, QString& done, bool& changed) {
            QString error;
            if (bool written = true; !CopyWordFile(location.path, built, &error, &written))
                return written ? Damaged(Unreadable(error)) : NotWritten(error);
            WordChange counts;
            const bool changedWell = change(built, words, counts, &error);
            if (!changedWell && !counts.noKeyFor.isEmpty())
                return Fail(ExitCannotWrite,
                            Punctuated(QStringLiteral("la liste de %1 n'a plus de numéro libre pour « %2 » (chaque "
                                                      "mot a le sien, de 1 à %3) : retirez des mots pour en ajouter "
                                                      "d'autres. Rien n'a été changé."))
                                .arg(location.shown, counts.noKeyFor, FrenchText::Number(WordTable::kHighestKey)));
            if (!changedWell)
                return NotWritten(error);
            changed = counts.changed > 0;
            done = Punctuated(QStringLiteral("Liste de %1 : %2, %3."))
                       .arg(location.shown, changedWhat.Of(counts.changed), unchangedWhat.Of(counts.unchanged));
            return int(ExitDone);
        });
    }

    // A new word file with the words of an Access file, which is only read.
    int Convert(const QString& source)
    {
        if (!Platform::MayRead(source))
            return Fail(ExitBadAccessFile,
                        Punctuated(QStringLiteral("impossible de lire %1 : %2. Rien n'a été changé."))
                            .arg(source, SystemErrorText(errno)));
        if (ADODB::ProbeFile(source) != ADODB::FileKind::Access)
            return Fail(ExitBadAccessFile,
                        QStringLiteral("%1 n'est pas un fichier Access. Rien n'a été changé.").arg(source));
        return PutList([&](const QString& built, QString& done, bool&) {
            ConversionReport report;
            bool converted = ConvertAccessFile(source, built, report);
            if (!converted && report.outcome == ConversionOutcome::PasswordProtected) {
                // As Microsoft Access does at its opening: the password is
                // asked for, and the file read with it.
                QString password;
                switch (askSecret(Punctuated(QStringLiteral("Mot de passe de la liste Access %1 : ")).arg(source),
                                  password)) {
                case Platform::SecretRead::Read:
                    converted = ConvertAccessFile(source, built, report, password);
                    password.clear();
                    // An empty line typed as the password is a wrong one.
                    if (!converted && report.outcome == ConversionOutcome::PasswordProtected)
                        report.outcome = ConversionOutcome::WrongPassword;
                    break;
                case Platform::SecretRead::NoTerminal:
                    return Fail(ExitBadAccessFile,
                                Lines(ConversionProblem(report))
                                    + Punctuated(QStringLiteral("\n%1 le demande quand il est lancé dans un terminal "
                                                                "(une invite de commandes sous Windows), pas quand "
                                                                "son entrée vient d'un fichier ou d'un autre "
                                                                "programme. Rien n'a été changé."))
                                          .arg(kTool));
                case Platform::SecretRead::Cancelled:
                    break;
                }
            }
            if (!converted) {
                const bool unreadable = report.outcome == ConversionOutcome::NotAccess
                    || report.outcome == ConversionOutcome::Damaged
                    || report.outcome == ConversionOutcome::PasswordProtected
                    || report.outcome == ConversionOutcome::WrongPassword
                    || report.outcome == ConversionOutcome::Encrypted
                    || report.outcome == ConversionOutcome::NewerFormat
                    || report.outcome == ConversionOutcome::UnusableColumn
                    || report.outcome == ConversionOutcome::NoWords || report.outcome == ConversionOutcome::TooManyWords
                    || report.outcome == ConversionOutcome::NoWordTable
                    || report.outcome == ConversionOutcome::MissingColumn;
                return Fail(unreadable ? ExitBadAccessFile : ExitCannotWrite,
                            Lines(ConversionProblem(report)) + QStringLiteral("\nRien n'a été changé."));
            }
            done = QStringLiteral("Liste de %1 remplacée par les mots de %2.\n").arg(location.shown, source)
                + Lines(ConversionSummary(report));
            return int(ExitDone);
        });
    }

    // The list built into the tool goes the same way as one from a text file, so the old list is
    // kept here too.
    int Restore() { return PutWords(BuiltInStarterList(), QStringLiteral("Liste de départ remise dans %1 (%2).")); }

    // The words of a text list; ExitDone, or the refusal.
    int ListWords(const QString& source, ListFile& list)
    {
        // The problem text is empty when the list was read. `in` goes along so that the list can
        // come from standard input.
        if (const QString problem = ReadListFile(source, in, list); !problem.isEmpty())
            return Fail(ExitBadList, problem + QStringLiteral(" Rien n'a été changé."));
        // Repeated and cleaned words are told of but do not stop the command; the words kept in
        // `list` are used as they are.
        if (list.repeated > 0)
            out << Count(list.repeated, QStringLiteral("mot en double, gardé une seule fois."),
                         QStringLiteral("mots en double, gardés une seule fois."))
                << '\n';
        if (list.cleaned > 0)
            out << CleanedWordsText(list.cleaned) << '\n';
        return ExitDone;
    }

    int Replace(const QString& source)
    {
        // The text is read in full before PutList starts, so a faulty list is refused while the
        // word file is still unclaimed and unchanged.
        ListFile list;
        if (const int refused = ListWords(source, list); refused != ExitDone)
            return refused;
        return PutWords(list.words, QStringLiteral("Liste de %1 remplacée (%2)."));
    }

    int Add(const QString& source)
    {
        // The file's words are merged with the stored ones, not put in their place: those already
        // stored are counted as present, and the rest are inserted into the copy.
        ListFile list;
        if (const int refused = ListWords(source, list); refused != ExitDone)
            return refused;
        return ChangeWords(list.words, AddStoredWords, {QStringLiteral("mot ajouté"), QStringLiteral("mots ajoutés")},
                           {QStringLiteral("mot déjà présent"), QStringLiteral("mots déjà présents")});
    }

    // supprimer TYPE MOT…, or supprimer FICHIER.
    int Remove(const QStringList& arguments)
    {
        std::vector<ListedWord> words;
        // The first argument decides the form. "nom Chat" is a type and a word; "liste.txt" names
        // no type and is read as a file. A file called nom is therefore taken for the type; given
        // as ./nom it is read as a file.
        if (const qint16 type = TypeNamed(arguments.first()); type != 0) {
            if (arguments.size() < 2)
                return Usage(Punctuated(QStringLiteral("supprimer : il manque les mots à retirer, après leur type "
                                                       "(par exemple : supprimer nom Chat).")));
            // The words are checked before ChangeWords is called, so one empty word refuses the
            // whole command and nothing is taken out.
            for (const QString& given : arguments.mid(1)) {
                const QString word = NormaliseWord(WordText(given));
                if (word.isEmpty())
                    return Usage(Punctuated(QStringLiteral("supprimer : un mot vide ne peut pas être retiré.")));
                words.push_back({type, word});
            }
        } else if (arguments.size() > 1) {
            // Several arguments without a known type can be neither form: "nmo Chat" ends here
            // with nmo named as the unknown type, instead of being looked for as a file.
            return Usage(Punctuated(QStringLiteral("supprimer : type inconnu : %1 (1 ou nom, 2 ou adjectif, 3 ou "
                                                   "verbe), ou un seul fichier texte."))
                             .arg(arguments.first()));
        } else {
            ListFile list;
            if (const int refused = ListWords(arguments.first(), list); refused != ExitDone)
                return refused;
            words = list.words;
        }
        return ChangeWords(words, RemoveStoredWords, {QStringLiteral("mot retiré"), QStringLiteral("mots retirés")},
                           {QStringLiteral("mot absent"), QStringLiteral("mots absents")});
    }

    // lister [TYPE]: the words, in the order of the French alphabet, by type.
    int List(const QString& typeName)
    {
        // A null name means that no argument was given and selects all types. An empty but
        // non-null one was given, so it is looked up like any other, yields 0 and is refused
        // below.
        const qint16 type = typeName.isNull() ? 0 : TypeNamed(typeName);
        if (!typeName.isNull() && type == 0)
            return Usage(Punctuated(QStringLiteral("lister : type inconnu : %1 (1 ou nom, 2 ou adjectif, 3 ou verbe)."))
                             .arg(typeName));
        std::vector<ListedWord> words;
        if (const int refused = StoredWords(type, words); refused != ExitDone)
            return refused;
        QCollator french{QLocale(QLocale::French, QLocale::France)};
        // Type comes first, so an adjective "beau" follows a noun "zèbre"; within a type the
        // French collation puts accented letters with their base letters, which plain code order
        // would not. The stable sort leaves words that compare equal in the order of their IDs, as
        // they were read.
        std::stable_sort(words.begin(), words.end(), [&](const ListedWord& a, const ListedWord& b) {
            return a.type != b.type ? a.type < b.type : french.compare(a.word, b.word) < 0;
        });
        for (const ListedWord& word : words)
            out << word.type << '\t' << word.word << '\n';
        out.flush();
        return ExitDone;
    }

    int Export(const QString& target)
    {
        // A text written over a word file, this one, a kept copy or an
        // Access list, would take its words away.
        const ADODB::FileKind targetKind = ADODB::ProbeFile(target);
        if (targetKind == ADODB::FileKind::SQLite || targetKind == ADODB::FileKind::Access)
            return Fail(ExitCannotWrite,
                        Punctuated(QStringLiteral("%1 est un fichier de mots, pas un fichier texte : il n'a pas "
                                                  "été remplacé. Choisissez un autre nom."))
                            .arg(target));
        std::vector<ListedWord> words;
        if (const int refused = StoredWords(0, words); refused != ExitDone)
            return refused;
        QString lines =
            Punctuated(QStringLiteral("# Mots de Tamberlune : type (1 nom, 2 adjectif, 3 verbe), tabulation, mot\n"));
        for (const ListedWord& word : words) {
            if (word.word.contains(QLatin1Char('\t')) || word.word.contains(QLatin1Char('\n'))
                || word.word.contains(QLatin1Char('\r')))
                err << kTool
                    << Punctuated(QStringLiteral(" : le mot « %1 » contient une tabulation ou un saut de ligne ; il "
                                                 "est écrit tel quel, mais sa ligne ne se relira pas comme un "
                                                 "mot.\n"))
                           .arg(word.word);
            lines += QString::number(word.type) + QLatin1Char('\t') + word.word + QLatin1Char('\n');
        }
        if (target == QLatin1String("-")) {
            out << lines;
            out.flush();
            return ExitDone;
        }
        QString error;
        switch (WriteTextFile(target, lines.toUtf8(), &error)) {
        case TextWrite::Done:
            break;
        case TextWrite::ReadOnly:
            return Fail(ExitCannotWrite,
                        Punctuated(QStringLiteral("le fichier %1 est en lecture seule : il n'a pas été remplacé."))
                            .arg(target));
        case TextWrite::Failed:
            return Fail(ExitCannotWrite, error + QLatin1Char('.'));
        }
        out << QStringLiteral("%1 dans %2.\n")
                   .arg(Count(qint64(words.size()), QStringLiteral("mot écrit"), QStringLiteral("mots écrits")),
                        target);
        out.flush();
        return ExitDone;
    }

    // A refusal of the command line, in one line that leads to the help.
    int Usage(const QString& message)
    {
        return Fail(ExitUsage, message + Punctuated(QStringLiteral(" Aide : tamberlune-mots --aide")));
    }
};

}  // namespace

std::vector<ListedWord> BuiltInStarterList()
{
    // Makes sure the resource data is registered, which can fail to happen by itself when it is
    // linked from a static library. The macro does not work inside a namespace, so this function
    // has to stay outside one.
    Q_INIT_RESOURCE(mots);
    std::vector<ListedWord> words;
    ReadWordList(QStringLiteral(":/tamberlune-mots/starter_words.txt"), words, nullptr);
    return words;
}

QString NextBackupName(const QString& path)
{
    const QList<qint64> numbers = BackupNumbers(path);
    for (qint64 n = numbers.isEmpty() ? 1 : numbers.last() + 1;; ++n) {
        const QString name = path + QStringLiteral(".sauvegarde-%1").arg(n);
        if (!QFileInfo::exists(name) && !QFileInfo(name).isSymLink())
            return name;
    }
}

bool ToolHelpAsked(const QStringList& arguments)
{
    const QString command = arguments.value(0);
    return HelpOption(command) || command == QLatin1String("--version") || CommandHelpAsked(arguments);
}

int RunWordListTool(const QStringList& arguments, const WordFileLocation& location, QTextStream& in, QTextStream& out,
                    QTextStream& err, const SecretAsker& askSecret)
{
    Tool tool{location, in, out, err, askSecret};
    const QString command = arguments.value(0);
    const QStringList rest = arguments.mid(1);
    if (HelpOption(command)) {
        out << Usage();
        out.flush();
        return ExitDone;
    }
    if (CommandHelpAsked(arguments)) {
        out << Punctuated(QStringLiteral("Utilisation : tamberlune-mots ")
                          + QString::fromUtf8(CommandNamed(command)->help));
        out.flush();
        return ExitDone;
    }
    if (command == QLatin1String("--version")) {
        out << Punctuated(QStringLiteral("tamberlune-mots 1.00\nLicence GPL-3.0 ou ultérieure : logiciel libre, sans "
                                         "aucune garantie.\n"));
        out.flush();
        return ExitDone;
    }
    if (command.isEmpty())
        return tool.Usage(QStringLiteral("une commande est attendue."));

    const Command* found = CommandNamed(command);
    if (!found)
        return tool.Usage(Punctuated(QStringLiteral("commande inconnue : %1.")).arg(command));
    if (rest.size() < found->least)
        return tool.Usage(command + Punctuated(QStringLiteral(" : ") + QString::fromUtf8(found->missing)));
    if (found->most >= 0 && rest.size() > found->most)
        return tool.Usage(Punctuated(QStringLiteral("%1 : en trop : %2."))
                              .arg(command, rest.mid(found->most).join(QLatin1Char(' '))));

    // Whatever the command, what a killed run left half made goes first,
    // and a journal is played only into the file it belongs to.
    if (!location.path.isEmpty()) {
        RemoveUnfinishedLists(location.path);
        if (const int refused = tool.StrayJournal(ADODB::SettleStrayJournal(location.path)); refused != ExitDone)
            return refused;
    }

    if (command == QLatin1String("chemin")) {
        // As the program: no file without a folder of the user's own.
        if (location.path.isEmpty())
            return tool.Fail(ExitNoWordFile, EnsureWordFile(location));
        out << location.shown << '\n';
        out.flush();
        return ExitDone;
    }
    if (command == QLatin1String("lister"))
        return tool.List(rest.isEmpty() ? QString() : rest.first());
    if (command == QLatin1String("restaurer"))
        return tool.Restore();
    if (command == QLatin1String("remplacer"))
        return tool.Replace(rest.first());
    if (command == QLatin1String("ajouter"))
        return tool.Add(rest.first());
    if (command == QLatin1String("supprimer"))
        return tool.Remove(rest);
    if (command == QLatin1String("exporter"))
        return tool.Export(rest.first());
    return tool.Convert(rest.first());
}
