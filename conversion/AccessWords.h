#pragma once
// Reading the word table of an Access (Jet) file, through libmdb. Nothing
// is written to the file: it is opened for reading only.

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
    Read,           // the rows are there
    Unreadable,     // not opened or not read: protected by a password, or damaged
    NoWordTable,    // no table tblMots; `tables` names the tables found
    MissingColumn,  // tblMots lacks Mot or IDType; `missingColumn` names it
};

struct AccessWordTable {
    AccessReadOutcome outcome = AccessReadOutcome::Unreadable;
    int jetVersion = 0;  // 3 for Access 97, 4 for Access 2000 and later
    QStringList tables;  // the user tables of the file, in catalog order
    QString missingColumn;
    bool hasDisponible = false;
    std::vector<AccessRow> rows;
};

// Reads the table tblMots and its columns ID, Mot, IDType and Disponible,
// names matched without regard to case. Access 97 text is read in the
// Windows Western code page (CP1252); later files hold Unicode.
AccessWordTable ReadAccessWords(const QString& path);
