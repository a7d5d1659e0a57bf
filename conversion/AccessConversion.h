#pragma once
// Turning an Access (Jet) word list into a word file of the program's own
// kind, the Access file itself left exactly as it was.

#include "WordSelection.h"

#include <QString>
#include <QStringList>

#include <functional>

enum class ConversionOutcome {
    Converted,
    AlreadyConverted,   // another copy of the program converted the file meanwhile
    NotAccess,          // the file is no Access file
    Damaged,            // its catalog, the table or its rows could not be read whole
    PasswordProtected,  // a database password is set on it, and none was given
    WrongPassword,      // the password given is not the file's
    Encrypted,          // encrypted by Access in a way that cannot be read
    NewerFormat,        // an Access 2007 or later file not laid out as the 2002–2003 format
    NoWordTable,
    MissingColumn,
    UnusableColumn,  // one of the table's four columns is of a kind no word list uses
    NoWords,         // no word of type 1, 2 or 3 to keep: nothing could be drawn
    TooManyWords,    // more words than keys a word may have
    TargetExists,    // a file is already where the new one would go
    FolderNotWritable,
    DiskFull,
    WriteFailed,
};

struct ConversionReport {
    ConversionOutcome outcome = ConversionOutcome::NotAccess;
    QString accessPath;  // the Access file as it was found
    QString targetPath;  // the new word file; for TargetExists, the file in the way
    QString keptPath;    // where the Access file is kept (in-place conversion)
    QString folder;      // the folder written to
    int jetVersion = 0;
    QStringList tables;     // the tables found when tblMots is not there
    QString missingColumn;  // also the unusable column
    QString columnKind;     // the kind of the unusable column
    bool hadDisponible = true;
    QString detail;       // the system's own words for a failure to write
    WordSelection words;  // what was kept and what was left out

    bool Succeeded() const { return outcome == ConversionOutcome::Converted; }
};

// The name under which the Access file at `dbPath` is kept once converted,
// in the same folder: "BD (Access).mdb", else "BD (Access) 2.mdb" and so on,
// the first one that names no file (or already names this very file).
QString KeptAccessName(const QString& dbPath);

// Writes the words of the Access file into a new word file at
// `targetPath`, where no file may be yet. The Access file is only read.
// `password` is the database password the user gave, if any.
bool ConvertAccessFile(const QString& accessPath, const QString& targetPath, ConversionReport& report,
                       const QString& password = QString());

// Converts the Access file at `dbPath` where it is: the new file takes the
// name `dbPath`, and the Access file is kept under KeptAccessName(dbPath).
// Whenever the process stops, `dbPath` holds either the untouched Access
// file or the complete new one (with the Access file kept beside it). On
// failure nothing has changed.
bool ConvertInPlace(const QString& dbPath, ConversionReport& report, const QString& password = QString());

// Removes the lock of an in-place conversion of `dbPath` that nobody holds:
// a conversion killed after its last step leaves it beside the new word
// file, which is never converted again. A lock still held stays.
void ClearConversionLock(const QString& dbPath);

// Called with the name of each step of an in-place conversion as it is
// reached; for the tests that stop the process there.
void SetConversionStepObserver(std::function<void(const char* step)> observer);
