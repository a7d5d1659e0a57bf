/*
 * Turns errno values into short French reasons, giving related codes one text and falling back to
 * the number with the strerror text.
 */
#include "SystemError.h"

#include <cerrno>
#include <cstring>

QString SystemErrorText(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return QStringLiteral("accès refusé");
    case ENOSPC:
#ifdef EDQUOT
    // A used-up quota reads like a full disk.
    case EDQUOT:
#endif
        return QStringLiteral("plus de place sur le disque");
    case EROFS:
        return QStringLiteral("le disque est en lecture seule");
    case ENOENT:
        return QStringLiteral("fichier ou dossier introuvable");
    case ENOTDIR:
        return QStringLiteral("un élément du chemin n'est pas un dossier");
    case EISDIR:
        return QStringLiteral("c'est un dossier");
    case EIO:
        return QStringLiteral("erreur de lecture ou d'écriture du disque");
    default:
        return QStringLiteral("erreur du système %1 (%2)").arg(error).arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

// Call this right after the failure, since a later library call may change errno.
QString LastSystemErrorText() { return SystemErrorText(errno); }
