#include "Places.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

ProgramFolder ProgramFolderOf(const QByteArray& executablePath, const QString& tried)
{
    ProgramFolder folder;
    folder.tried = tried;
    const qsizetype slash = executablePath.lastIndexOf('/');
    if (!executablePath.startsWith('/') || slash < 0)
        return folder;
    const QByteArray bytes = slash == 0 ? QByteArray("/") : executablePath.left(slash);
    folder.shown = QFile::decodeName(bytes);
#ifdef __linux__
    struct stat st {};
    if (::stat(bytes.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return folder;
    if (QFile::encodeName(folder.shown) == bytes) {
        folder.path = folder.shown;
        return folder;
    }
    // The name has no faithful text form: the folder is reached through a
    // handle kept open for the life of the process.
    const int fd = ::open(bytes.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return folder;
    folder.path = QStringLiteral("/proc/self/fd/%1").arg(fd);
#else
    folder.path = folder.shown;
#endif
    return folder;
}

ProgramFolder FindProgramFolder()
{
#ifdef __linux__
    const char* const link = "/proc/self/exe";
    QByteArray target(4096, '\0');
    for (;;) {
        const ssize_t n = ::readlink(link, target.data(), static_cast<size_t>(target.size()));
        if (n < 0) {
            ProgramFolder none;
            none.tried = QString::fromLatin1(link);
            return none;
        }
        if (n < target.size()) {
            target.truncate(n);
            break;
        }
        target.resize(target.size() * 2);
    }
    return ProgramFolderOf(target, QString::fromLatin1(link));
#else
    ProgramFolder folder;
    const QString file = QCoreApplication::applicationFilePath();
    folder.tried = file.isEmpty() ? QStringLiteral("QCoreApplication::applicationFilePath()") : file;
    if (!file.isEmpty())
        folder.path = folder.shown = QFileInfo(file).absolutePath();
    return folder;
#endif
}

namespace {

// A folder that may hold the user's own files: an absolute path, and not
// the root of the disk.
bool OwnFolder(const QString& folder)
{
    return QDir::isAbsolutePath(folder) && QDir::cleanPath(folder) != QLatin1String("/");
}

// The user's home folder: $HOME when it is one, else the one the system's
// user database gives. The toolkit's own answer falls back to the root of
// the disk when HOME is not set.
QString HomeFolder()
{
    const QString home = QFile::decodeName(qgetenv("HOME"));
    if (OwnFolder(home))
        return QDir::cleanPath(home);
    if (const struct passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) {
        const QString known = QFile::decodeName(user->pw_dir);
        if (OwnFolder(known))
            return QDir::cleanPath(known);
    }
    return QString();
}

}  // namespace

QString UserDataFolder()
{
    // A relative XDG_DATA_HOME ("~/donnees" written in a profile, say) would
    // put the word file in whatever folder the program was started from, a
    // different one each time: it is passed over, as the freedesktop.org
    // rules for it ask, and so are a relative HOME and the root of the disk.
    const QString dataHome = QFile::decodeName(qgetenv("XDG_DATA_HOME"));
    if (OwnFolder(dataHome))
        return QDir::cleanPath(dataHome);
    const QString home = HomeFolder();
    return home.isEmpty() ? QString() : home + QStringLiteral("/.local/share");
}
