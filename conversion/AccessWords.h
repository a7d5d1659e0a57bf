#pragma once
// Reading the word table of an Access (Jet) file, through the program's own
// reader of Jet files (jet/), on every system. Nothing is written to the
// file: it is opened for reading only.

#include <QString>
#include <QStringList>

#include <vector>

// One row of the Access word table, as stored. A value that is missing
// (NULL, or a text that is no whole number) is marked as such.
struct AccessRow {
    bool hasId = false;
    qint64 id = 0;
    QString mot;  // empty for NULL as well
    bool hasType = false;
    qint64 idType = 0;
    bool disponible = true;
};

enum class AccessReadOutcome {
    Read,               // the rows are there
    Damaged,            // not opened or not read whole: an empty catalog, a table unreadable, rows missing
    PasswordProtected,  // a database password is set on the file, and none was given
    WrongPassword,      // a password was given, and it is not the one the file keeps
    Encrypted,          // encrypted by Access's « Encrypt database » in a way that cannot be read
    NewerFormat,        // an Access 2007 or later file whose pages are not laid out as in Jet 4
    UnusableColumn,     // ID, Mot, IDType or Disponible is of a kind no word list uses; `missingColumn`
                        // names it and `columnKind` tells its kind
    NoWordTable,        // no table tblMots; `tables` names the tables found
    MissingColumn,      // tblMots lacks Mot or IDType; `missingColumn` names it
};

struct AccessWordTable {
    AccessReadOutcome outcome = AccessReadOutcome::Damaged;
    int jetVersion = 0;  // 3 for Access 97, 4 for Access 2000 and later
    int codePage = 0;    // Access 97: the Windows code page its text was read in
    QStringList tables;  // the user tables of the file, in catalog order
    QString missingColumn;
    QString columnKind;  // the kind of an unusable column, as Access names it
    bool hasDisponible = false;
    std::vector<AccessRow> rows;
};

// Reads the table tblMots and its columns ID, Mot, IDType and Disponible,
// names matched without regard to case. Access 97 text is read in the code
// page the file's header names, the Windows Western one (1252) when it
// names none; a byte that code page leaves undefined stays a character of
// its own (see CodePageText). Later files hold UTF-16, read whole,
// characters beyond the Basic Multilingual Plane included. A key is read
// whole when its text is a whole number, from an integer or a decimal
// column alike.
// `password` is the database password the user gave, if any: the file is
// read only when it matches the one the file keeps.
AccessWordTable ReadAccessWords(const QString& path, const QString& password = QString());
