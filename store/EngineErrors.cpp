/*
 * Turns a SQLite result code, or an ErrorKind that the layer found itself, into the French
 * sentence shown to the user and the AdoError that carries it. An engine failure goes from
 * EngineError to KindOf, which picks the kind and a detail from the code, the engine's message and
 * the path, and then to Describe, which words the two. RaiseKind enters at Describe, since its
 * caller knows the kind already. EngineReason and StrayJournalText stand apart from that path and
 * return text only. Nothing is remembered between calls, but the engine's message belongs to the
 * handle's latest call, so a failure has to be described before the handle is used again.
 */
#include "EngineErrors.h"

#include "Files.h"
#include "FrenchText.h"
#include "StartFailure.h"

#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>

namespace ADODB {

// Has no capital and no full stop, because WithRestoreAdvice puts it after a colon and adds the
// stop itself.
QString RestoreAdvice()
{
    return QStringLiteral("restaurez une copie, ou reprenez la liste de départ avec tamberlune-mots restaurer");
}

namespace {

// A fault of the file itself, and what the user can do about it.
QString WithRestoreAdvice(const QString& fault)
{
    // The fault comes without closing punctuation. A %1 in it is still open here: Describe fills
    // it afterwards for a missing table or column, so the advice must not hold a %1 of its own.
    return FrenchText::Punctuated(fault + QStringLiteral(" : ") + RestoreAdvice() + QLatin1Char('.'));
}

}  // namespace

// What the detail means depends on the kind: a provider's name, a folder, a table, a column, the
// engine's own message, or the kDuringCommitWrites mark. Kinds whose text has no place for it
// ignore it.
QString Describe(ErrorKind kind, const QString& detail)
{
    switch (kind) {
    case ErrorKind::Missing:
        return QStringLiteral("Le fichier de base de données est introuvable.");
    case ErrorKind::Folder:
        return QStringLiteral("Ce chemin désigne un dossier, pas un fichier de base de données.");
    case ErrorKind::NotAFile:
        return QStringLiteral("Ce chemin désigne un tube, une socket ou un périphérique, "
                              "pas un fichier de base de données.");
    case ErrorKind::Unreadable:
        return FrenchText::Punctuated(QStringLiteral("Accès refusé : vous n'avez pas le droit de lire ce fichier."));
    case ErrorKind::PathTooLong:
        return FrenchText::Punctuated(
            QStringLiteral("Le chemin du fichier de base de données est trop long pour le moteur de base de "
                           "données : placez le programme dans un dossier au chemin plus court."));
    case ErrorKind::NotADatabase:
        return WithRestoreAdvice(QStringLiteral("Ce fichier n'est pas une base de données"));
    case ErrorKind::AccessFile:
        return QStringLiteral("Ce fichier est une base de données Access (Jet), que ce programme ne sait pas ouvrir.");
    case ErrorKind::ProviderNotFound:
        // The name goes in after Punctuated has run, so that only the sentence is passed through
        // it and the name appears as it was given.
        return FrenchText::Punctuated(QStringLiteral("Le fournisseur « %1 » est introuvable.")).arg(detail);
    case ErrorKind::Busy:
        return FrenchText::Punctuated(
            QStringLiteral("La base de données est occupée par un autre programme ; réessayez dans un instant."));
    case ErrorKind::ReadOnly:
        return FrenchText::Punctuated(
            QStringLiteral("La base de données est en lecture seule : impossible d'y écrire."));
    case ErrorKind::ReadOnlyFolder:
        return FrenchText::Punctuated(
                   QStringLiteral("Impossible d'écrire dans le dossier « %1 » : la base de données ne peut pas y être "
                                  "modifiée, car son journal ne peut pas y être créé."))
            .arg(detail);
    case ErrorKind::FileGone:
        return FrenchText::Punctuated(
            QStringLiteral("Le fichier de base de données a disparu : il a été supprimé, déplacé ou remplacé par un "
                           "fichier qui n'est pas une base de données pendant que le programme était ouvert. Une "
                           "fois le fichier remis à sa place, relancez le programme."));
    case ErrorKind::ReplacedWhileWriting:
        // The mark separates two outcomes that need opposite advice. With it, pages were already
        // going into the file, so the copy may be damaged and must be put back again; without it,
        // the text promises that nothing was written and the copy can be used as it is.
        if (detail == kDuringCommitWrites)
            return FrenchText::Punctuated(
                QStringLiteral("La liste des mots a été remplacée pendant que le programme écrivait dans le fichier "
                               "(par une sauvegarde recopiée sur le fichier, par exemple) : la copie mise en place à "
                               "ce moment-là est peut-être abîmée, et la série, l'ajout ou le vidage en cours n'y est "
                               "peut-être pas. Fermez le programme, recopiez la sauvegarde, puis relancez le "
                               "programme."));
        return FrenchText::Punctuated(
            QStringLiteral("La liste des mots a été remplacée pendant l'écriture (par une sauvegarde recopiée sur le "
                           "fichier, par exemple) : la série, l'ajout ou le vidage en cours n'a pas été gardé, et "
                           "rien n'a été écrit dans la liste remise en place. Le programme la reprend telle quelle."));
    case ErrorKind::Damaged:
        return WithRestoreAdvice(QStringLiteral("La base de données est endommagée"));
    case ErrorKind::DiskFull:
        return FrenchText::Punctuated(
            QStringLiteral("Le disque est plein : impossible d'écrire dans la base de données."));
    case ErrorKind::InputOutput:
        return QStringLiteral("Erreur de lecture ou d'écriture du fichier de base de données.");
    case ErrorKind::OutOfMemory:
        return QStringLiteral("Mémoire insuffisante.");
    case ErrorKind::TooBig:
        return QStringLiteral("Le texte est trop long pour la base de données.");
    case ErrorKind::MissingTable:
        return WithRestoreAdvice(QStringLiteral("La table « %1 » est absente de la base de données")).arg(detail);
    case ErrorKind::MissingColumn:
        return WithRestoreAdvice(QStringLiteral("La colonne « %1 » est absente de la table")).arg(detail);
    case ErrorKind::Duplicate:
        return QStringLiteral("Ce mot est déjà enregistré avec ce type.");
    case ErrorKind::Stopped:
        return QStringLiteral("L'opération a été interrompue : rien n'a été écrit.");
    case ErrorKind::Layout:
        // Column names are compared without regard to case, as SQLite itself does. Three columns
        // have a rule of their own; another one, such as Disponible, reaches the last text, about
        // a missing default value.
        if (detail.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
            return FrenchText::Punctuated(
                QStringLiteral("La colonne « ID » de la table tblMots doit être une clé entière que la base de "
                               "données numérote elle-même (ID INTEGER PRIMARY KEY)."));
        if (detail.compare(QLatin1String("IDType"), Qt::CaseInsensitive) == 0)
            return FrenchText::Punctuated(
                QStringLiteral("La colonne « IDType » de la table tblMots doit contenir des nombres entiers "
                               "(1, 2 ou 3)."));
        if (detail.compare(QLatin1String("Mot"), Qt::CaseInsensitive) == 0)
            return FrenchText::Punctuated(
                QStringLiteral("La colonne « Mot » de la table tblMots doit contenir du texte."));
        return FrenchText::Punctuated(
                   QStringLiteral("La colonne « %1 » de la table tblMots doit avoir une valeur par défaut : le "
                                  "programme ne la donne pas quand il ajoute un mot."))
            .arg(detail);
    // Listed by name rather than under a default, so that a compiler which checks switches over
    // enums can point out a new kind that has no text.
    case ErrorKind::None:
    case ErrorKind::Usage:
    case ErrorKind::Engine:
        break;
    }
    return QStringLiteral("Le moteur de base de données a refusé l'instruction (%1).").arg(detail);
}

QString EngineSource() { return StartFailureSource(); }

namespace {

// The name after "no such table: " and the like, from the engine's message.
QString NameAfter(const QString& message, const QString& prefix)
{
    // An empty result means that the message is of another sort, and KindOf relies on that to try
    // the next prefix. "no such table: tblMots" gives "tblMots".
    return message.startsWith(prefix) ? message.mid(prefix.size()) : QString();
}

// The column of "tblMots.Disponible" at the end of the engine's message.
QString ColumnAtEnd(const QString& message)
{
    // "NOT NULL constraint failed: tblMots.Disponible" gives "Disponible". A message without a dot
    // gives an empty name, and KindOf then treats the failure as a general one.
    const qsizetype dot = message.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : message.mid(dot + 1).trimmed();
}

// Detail is an output, filled for the kinds whose text needs it. The path serves only to name and
// test the folder; when it is empty, the kinds that speak of the folder are not chosen.
ErrorKind KindOf(int resultCode, const QString& message, QString& detail, const QString& path)
{
    // The low byte is the primary code and the higher bits refine it: SQLITE_CONSTRAINT_UNIQUE is
    // 2067, and 2067 & 0xff is 19, SQLITE_CONSTRAINT. The finer tests below compare the whole
    // code, so a handle that reports only primary codes gets the broader kind.
    switch (resultCode & 0xff) {
    case SQLITE_INTERRUPT:
        return ErrorKind::Stopped;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return ErrorKind::Busy;
    case SQLITE_READONLY:
        if (resultCode == SQLITE_READONLY_DBMOVED)
            return ErrorKind::FileGone;
        // The file itself may be writable here: the engine could not create its journal beside it,
        // so the user is told of the folder.
        if (resultCode == SQLITE_READONLY_DIRECTORY && !path.isEmpty()) {
            detail = QFileInfo(path).absolutePath();
            return ErrorKind::ReadOnlyFolder;
        }
        return ErrorKind::ReadOnly;
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return ErrorKind::Unreadable;
    case SQLITE_NOTADB:
        return ErrorKind::NotADatabase;
    case SQLITE_CORRUPT:
        return ErrorKind::Damaged;
    case SQLITE_FULL:
        return ErrorKind::DiskFull;
    case SQLITE_CANTOPEN:
        if (!path.isEmpty()) {
            const QString folder = QFileInfo(path).absolutePath();
            // The code does not say which file could not be opened, the database or its journal.
            // The folder is therefore tested now, after the failure, and blamed only if it cannot
            // be written to.
            if (!Platform::FolderWritable(folder)) {
                detail = folder;
                return ErrorKind::ReadOnlyFolder;
            }
        }
        return ErrorKind::InputOutput;
    case SQLITE_IOERR:
        return ErrorKind::InputOutput;
    case SQLITE_NOMEM:
        return ErrorKind::OutOfMemory;
    case SQLITE_TOOBIG:
        return ErrorKind::TooBig;
    case SQLITE_CONSTRAINT:
        if (resultCode == SQLITE_CONSTRAINT_UNIQUE || resultCode == SQLITE_CONSTRAINT_PRIMARYKEY)
            return ErrorKind::Duplicate;
        // A column the program leaves out when it adds a word, but that
        // must be given, or one that takes no value of the kind given.
        if (resultCode == SQLITE_CONSTRAINT_NOTNULL || resultCode == SQLITE_CONSTRAINT_DATATYPE) {
            detail = ColumnAtEnd(message);
            if (!detail.isEmpty())
                return ErrorKind::Layout;
        }
        // Reached by the other constraints, and by the two above when their message named no
        // column; the engine's own words are then the best account.
        detail = message;
        return ErrorKind::Engine;
    case SQLITE_ERROR:
        // SQLITE_ERROR covers many faults, so only the message tells them apart. The prefixes must
        // match the engine's English wording exactly, including the space after the colon.
        detail = NameAfter(message, QStringLiteral("no such table: "));
        if (!detail.isEmpty())
            return ErrorKind::MissingTable;
        detail = NameAfter(message, QStringLiteral("no such column: "));
        if (!detail.isEmpty())
            return ErrorKind::MissingColumn;
        break;
    default:
        break;
    }
    // Replaces the empty detail that the failed lookups above left behind.
    detail = message;
    return ErrorKind::Engine;
}

}  // namespace

AdoError EngineError(sqlite3* db, int resultCode, const QString& path)
{
    // The engine owns this text and may overwrite it at the next call on the handle, so it is
    // copied at once. Without a handle the message is empty, and a missing table or column cannot
    // be recognised.
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
    QString detail;
    const ErrorKind kind = KindOf(resultCode, message, detail, path);
    return AdoError(adErrEngine, EngineSource(), Describe(kind, detail), kind);
}

// Gives a fragment without capital or full stop, to be set inside a longer sentence. It needs only
// the code, so it also serves where no handle is left to ask.
QString EngineReason(int resultCode)
{
    switch (resultCode & 0xff) {
    case SQLITE_FULL:
        return QStringLiteral("plus de place sur le disque");
    case SQLITE_IOERR:
        return QStringLiteral("erreur de lecture ou d'écriture du disque");
    case SQLITE_READONLY:
        return QStringLiteral("le fichier est en lecture seule");
    case SQLITE_CANTOPEN:
        return QStringLiteral("le fichier ne peut pas être ouvert ou créé");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("accès refusé");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("le fichier est occupé par un autre programme");
    case SQLITE_NOMEM:
        return QStringLiteral("mémoire insuffisante");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("le fichier est endommagé ou n'est pas une base de données");
    case SQLITE_TOOBIG:
        return QStringLiteral("une donnée est trop grande");
    default:
        // Shows the whole code, not the masked one, so that the finer cause is kept.
        return QStringLiteral("erreur %1 du moteur de base de données").arg(resultCode);
    }
}

QString StrayJournalText(const QString& path, const QString& aside)
{
    const QString found =
        QStringLiteral("Un journal d'écriture qui n'appartient pas à cette liste de mots se trouvait à côté du "
                       "fichier %1 (il vient sans doute d'une autre copie de la liste, remise à sa place après un "
                       "arrêt brutal du programme). ")
            .arg(QDir::toNativeSeparators(path));
    // An empty name means that the journal could not be moved away and the file was left unopened;
    // otherwise it is where the journal now lies.
    if (aside.isEmpty())
        return FrenchText::Punctuated(found
                                      + QStringLiteral("Il ne peut pas être mis de côté, car le dossier ne peut "
                                                       "pas être écrit : le fichier n'a pas été ouvert, pour "
                                                       "que ce journal n'y soit pas appliqué. Retirez-le, puis "
                                                       "relancez le programme."));
    // The second arg applies to its own literal before the two are joined, so a "%1" inside the
    // first path is not taken for a marker.
    return FrenchText::Punctuated(found
                                  + QStringLiteral("Il n'y a pas été appliqué : la liste a été gardée telle qu'elle "
                                                   "était. Le journal a été mis de côté sous %1.")
                                        .arg(QDir::toNativeSeparators(aside)));
}

void RaiseKind(ErrorKind kind, const QString& detail)
{
    Raise(adErrEngine, EngineSource(), Describe(kind, detail), kind);
}

void RaiseEngineError(sqlite3* db, int resultCode, const QString& path) { Raise(EngineError(db, resultCode, path)); }

}  // namespace ADODB
