#pragma once
// The folder that holds the program's own executable file, found from the
// file's real path, never from the current directory.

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

// The folder of an executable given by the bytes of its absolute path, as
// the system gives them. `tried` names where those bytes came from.
ProgramFolder ProgramFolderOf(const QByteArray& executablePath, const QString& tried);
