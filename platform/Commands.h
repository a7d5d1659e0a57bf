#pragma once
// A command as the user types it in the system's own shell, for the texts
// that tell them what to type.

#include <QString>

// `argument` written as one argument of such a command: as it is when it
// holds only the usual characters of a file name, else quoted so that the
// shell takes it whole and unchanged.
QString ShellArgument(const QString& argument);
