/*
 * Swaps a given path for the same file name in an environment-chosen folder.
 */
#include "TestPlace.h"

#include <QDir>
#include <QFileInfo>

QString TestAsset(const QString& built)
{
    const QString place = qEnvironmentVariable("TAMBERLUNE_TEST_PLACE");
    if (place.isEmpty())
        return built;
    return QDir(place).filePath(QFileInfo(built).fileName());
}
