#pragma once
// Where the running program and the user's data are: the folder that holds
// the program's own executable file, found from the file's real path (never
// from the current directory), and the user's generic data folder.

#include <QByteArray>
#include <QString>

struct ProgramFolder {
    // The folder, as a path the program can work with; empty when it was not
    // found. When the folder's name cannot be written as text (bytes that are
    // not UTF-8), this is a path through an open handle of the folder that
    // names the same folder.
    QString path;
    // The folder as shown to the user.
    QString shown;
    // What was asked for the executable's path, to name it when the folder
    // was not found.
    QString tried;
};

// The folder of the running program.
ProgramFolder FindProgramFolder();

// The folder of an executable given by its absolute path in the system's
// own encoding of names (QFile::encodeName), as the system gives it.
// `tried` names where that path came from.
ProgramFolder ProgramFolderOf(const QByteArray& executablePath, const QString& tried);

// The user's generic data folder, always an absolute path ($XDG_DATA_HOME,
// by default ~/.local/share, on POSIX; the local application data folder
// on Windows): a relative one given by the environment is passed over.
// Empty when no absolute folder can be found.
QString UserDataFolder();
