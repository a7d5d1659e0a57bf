#include "EngineErrors.h"

#include "AdoError.h"

#include <sqlite3.h>

namespace ADODB {

namespace Messages {
QString MissingFile() { return QStringLiteral("Le fichier de base de données est introuvable."); }
QString NotAFile() { return QStringLiteral("Ce chemin désigne un dossier, pas un fichier de base de données."); }
QString NotADatabase() { return QStringLiteral("Ce fichier n'est pas une base de données."); }
QString AccessFile()
{
    return QStringLiteral("Ce fichier est une base de données Access (Jet), que ce programme ne sait pas ouvrir.");
}
QString NoReadAccess() { return QStringLiteral("Accès refusé : vous n'avez pas le droit de lire ce fichier."); }
QString ProviderNotFound(const QString& provider)
{
    return QStringLiteral("Le fournisseur « %1 » est introuvable.").arg(provider);
}
QString FileGoneOrReplaced()
{
    return QStringLiteral("Le fichier de base de données a été supprimé, déplacé ou remplacé "
                          "pendant que le programme était ouvert.");
}
}  // namespace Messages

QString EngineSource() { return QStringLiteral("Moteur de base de données"); }

namespace {

// The name after "no such table: " and the like, from the engine's message.
QString NameAfter(const QString& message, const QString& prefix)
{
    return message.startsWith(prefix) ? message.mid(prefix.size()) : QString();
}

}  // namespace

QString EngineDescription(sqlite3* db, int resultCode)
{
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
    switch (resultCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("La base de données est occupée par un autre programme ; réessayez dans un instant.");
    case SQLITE_READONLY:
        return QStringLiteral("La base de données est en lecture seule : impossible d'y écrire.");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return Messages::NoReadAccess();
    case SQLITE_NOTADB:
        return Messages::NotADatabase();
    case SQLITE_CORRUPT:
        return QStringLiteral("La base de données est endommagée.");
    case SQLITE_FULL:
        return QStringLiteral("Le disque est plein : impossible d'écrire dans la base de données.");
    case SQLITE_CANTOPEN:
        return QStringLiteral("Impossible d'ouvrir le fichier de base de données ou son journal.");
    case SQLITE_IOERR:
        return QStringLiteral("Erreur de lecture ou d'écriture du fichier de base de données.");
    case SQLITE_NOMEM:
        return QStringLiteral("Mémoire insuffisante.");
    case SQLITE_CONSTRAINT:
        if (resultCode == SQLITE_CONSTRAINT_UNIQUE || resultCode == SQLITE_CONSTRAINT_PRIMARYKEY)
            return QStringLiteral("Ce mot est déjà enregistré avec ce type.");
        return QStringLiteral("La base de données a refusé la modification (%1).").arg(message);
    case SQLITE_TOOBIG:
        return QStringLiteral("Le texte est trop long pour la base de données.");
    case SQLITE_ERROR: {
        QString name = NameAfter(message, QStringLiteral("no such table: "));
        if (!name.isEmpty())
            return QStringLiteral("La table « %1 » est absente de la base de données.").arg(name);
        name = NameAfter(message, QStringLiteral("no such column: "));
        if (!name.isEmpty())
            return QStringLiteral("La colonne « %1 » est absente de la table.").arg(name);
        break;
    }
    default:
        break;
    }
    return QStringLiteral("Le moteur de base de données a refusé l'instruction (%1).").arg(message);
}

void RaiseEngineError(sqlite3* db, int resultCode)
{
    Raise(adErrEngine, EngineSource(), EngineDescription(db, resultCode));
}

}  // namespace ADODB
