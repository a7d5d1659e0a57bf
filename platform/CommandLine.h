#pragma once
// The arguments a program was started with, as text, read the way the
// system hands them over: on POSIX as the bytes of argv, which are text
// only when they are UTF-8; on Windows from the wide (UTF-16) command line,
// where every name the user can type is text (the narrow argv holds them in
// the ANSI code page, which has no room for most of them).

#include <QStringList>

struct ProgramArguments {
    // The arguments after the program's name.
    QStringList arguments;
    // The place in `arguments` of the first one that is not text, or -1.
    // That one is shown with its undecodable bytes replaced.
    qsizetype notText = -1;
};

ProgramArguments ReadProgramArguments(int argc, char* argv[]);
