#include "StartFailure.h"

#include <QDir>

QString StartFailureSource() { return QStringLiteral("Moteur de base de données"); }

QString StartFailureText(const QString& path, const QString& reason)
{
    // The path as the system writes it (C:\\Users\\... on Windows).
    return QStringLiteral("Impossible d'ouvrir la base de données: ") + QDir::toNativeSeparators(path)
        + QStringLiteral("\r\n\r\n") + reason;
}
