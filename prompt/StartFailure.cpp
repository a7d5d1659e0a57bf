#include "StartFailure.h"

QString StartFailureSource() { return QStringLiteral("Moteur de base de données"); }

QString StartFailureText(const QString& path, const QString& reason)
{
    return QStringLiteral("Impossible d'ouvrir la base de données: ") + path + QStringLiteral("\r\n\r\n") + reason;
}
