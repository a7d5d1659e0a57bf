#pragma once
// Where the word file BD.mdb is, for the program and for the word-list
// tool alike:
//  1. for a program installed (its folder is named bin, and
//     ../share/tamberlune/depart lies beside it), the user's own file,
//     <data folder>/tamberlune/BD.mdb, where the data folder is the generic
//     one of the platform ($XDG_DATA_HOME, by default ~/.local/share),
//     whether the user can write in bin/ or not: a binaries folder holds no
//     data;
//  2. for any other program, beside the executable when the user can write
//     in its folder (a portable copy, or the build folder), otherwise the
//     user's own file;
//  3. a missing file is created from the starter file installed with the
//     program, <executable's folder>/../share/tamberlune/depart/BD.mdb, or
//     else (for the user's own file) a BD.mdb beside the executable.
// The starter has a folder of its own so that it is never the user's file:
// installed with the prefix ~/.local, its data folder is the user's one.

#include "Places.h"

#include <QString>
#include <QStringList>

struct WordFileLocation {
    QString path;   // the word file to open
    QString shown;  // the same, as shown to the user
    bool perUser = false;
    // Where a starter file is looked for, in order, when the file is missing.
    QStringList starters;
    // Among them, the list beside a program whose folder cannot be written:
    // the user's own list, not one installed with the program.
    QString ownList;
    // For an installed program, the file beside it, where an older version
    // kept the words: moved to `path` once (FormerWordFile.h).
    QString former;
    QString formerShown;
};

// Whether the program in `program` is installed: its folder is named bin,
// and the starter's folder ../share/tamberlune/depart lies beside it.
bool InstalledLayout(const ProgramFolder& program);

// The rule, for a program in `program` and a user whose generic data folder
// is `userDataFolder`.
WordFileLocation LocateWordFile(const ProgramFolder& program, const QString& userDataFolder);

// Makes sure the word file exists: when it is missing, creates it whole from
// the first starter file found. Returns the empty text when the file is
// there, else why there is none. The user's own list, when it is an Access
// file, is not converted here: only once the user has said yes to it
// (OwnAccessList).
QString EnsureWordFile(const WordFileLocation& location);

// The user's own list (`ownList`) when the word file is missing, that list
// is the starter it would be made from, and it is an Access file; else the
// empty text.
QString OwnAccessList(const WordFileLocation& location);

// Creates `target` from the starter file `starter`. The one place where a
// starter file becomes a user's word file: a word file is copied, an Access
// file converted (see below). The starter itself is only read.
bool CreateFromStarter(const QString& starter, const QString& target, QString* error);

// Makes the word file `target`, which does not exist yet, from the words of
// the Access file `starter`; true also when another process made `target`
// meanwhile. Reading Access files takes a library of its own, which the
// programs that can do it install here at start. Without one, an Access
// starter file is refused, never copied: a user's word file is always a
// file of the program's own kind.
using AccessStarterConverter = bool (*)(const QString& starter, const QString& target, QString* error);
void SetAccessStarterConverter(AccessStarterConverter converter);
