#include "Places.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <windows.h>

ProgramFolder ProgramFolderOf(const QByteArray& executablePath, const QString& tried)
{
    ProgramFolder folder;
    folder.tried = tried;
    // Windows names are UTF-16, which the program's UTF-8 encoding of names
    // holds whole: every folder has a faithful text form.
    const QString file = QDir::fromNativeSeparators(QFile::decodeName(executablePath));
    if (!QDir::isAbsolutePath(file))
        return folder;
    folder.path = QFileInfo(file).absolutePath();
    folder.shown = QDir::toNativeSeparators(folder.path);
    return folder;
}

ProgramFolder FindProgramFolder()
{
    // The path of the executable file that started this process, as the
    // system loaded it: never the current folder.
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size = static_cast<DWORD>(name.size());
        const DWORD n = ::GetModuleFileNameW(nullptr, name.data(), size);
        if (n == 0) {
            ProgramFolder none;
            none.tried = QStringLiteral("GetModuleFileNameW");
            return none;
        }
        if (n < size) {
            name.resize(n);
            break;
        }
        name.resize(name.size() * 2);
    }
    const QString file = QString::fromWCharArray(name.data(), static_cast<qsizetype>(name.size()));
    return ProgramFolderOf(QFile::encodeName(file), QDir::toNativeSeparators(file));
}

QString UserDataFolder()
{
    // The user's local application data folder (%LOCALAPPDATA%), which the
    // toolkit asks of the system (FOLDERID_LocalAppData).
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir::isAbsolutePath(folder) ? QDir::cleanPath(folder) : QString();
}
