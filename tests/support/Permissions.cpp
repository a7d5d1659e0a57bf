/*
 * Finds out by trying a write on Windows, and from the effective user elsewhere.
 */
#include "Permissions.h"

#ifdef _WIN32
#include <QFile>
#include <QTemporaryDir>
#else
#include <unistd.h>
#endif

bool PermissionsBind()
{
#ifdef _WIN32
    // Windows has no superuser to ask about: a read-only file is tried.
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("probe")));
    // Without a probe file nothing can be shown, so the answer is false.
    if (!folder.isValid() || !file.open(QIODevice::WriteOnly))
        return false;
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    const bool refused = !file.open(QIODevice::WriteOnly | QIODevice::Append);
    file.close();
    // Windows refuses to delete a read-only file, which would leave the temporary folder behind.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return refused;
#else
    return geteuid() != 0;
#endif
}
