#include "WordTable.h"

namespace WordTable {

// A number completes a statement as plain decimal digits, appended to a
// fixed piece that ends with a space.
QString SelectAvailable(qint16 wordType)
{
    return QStringLiteral("Select Mot, id from tblMots Where Disponible = true AND IDType = ")
        + QString::number(wordType);
}

QString MarkUsed(qint32 id)
{
    return QStringLiteral("Update tblMots SET Disponible = 0 Where ID = ") + QString::number(id);
}

QString MarkAllAvailable() { return QStringLiteral("Update tblMots SET Disponible = 1"); }

QString FindWord(qint16 wordType)
{
    return QStringLiteral("Select ID from tblMots Where Mot = ? AND IDType = ") + QString::number(wordType);
}

QString InsertWord(qint16 wordType)
{
    // The insertion itself makes sure the word is not there yet: it holds
    // the file for writing from its start, so another copy of the program
    // adding the same word a moment before cannot make it stored twice.
    // The one marker stands in both places.
    const QString type = QString::number(wordType);
    return QStringLiteral("Insert into tblMots (Mot, IDType) Select ?1, ") + type
        + QStringLiteral(" Where Not Exists (Select ID from tblMots Where Mot = ?1 AND IDType = ") + type
        + QStringLiteral(")");
}

QString CountType(qint16 wordType)
{
    return QStringLiteral("Select COUNT(*) AS Compte from tblMots where IDType = ") + QString::number(wordType);
}

QString DeleteAll() { return QStringLiteral("DELETE from tblMots"); }

QString CreateLayout()
{
    // ID is numbered by the database and never given again, even after the
    // list is emptied. The first index serves the draw (the available words
    // of one type); the second serves the check for a word already present
    // and keeps two copies of the program from storing one word twice.
    return QStringLiteral(
        "CREATE TABLE tblMots ("
        " ID INTEGER PRIMARY KEY AUTOINCREMENT,"
        " Mot TEXT NOT NULL,"
        " IDType SMALLINT NOT NULL,"
        " Disponible BOOLEAN NOT NULL DEFAULT 1);"
        "CREATE INDEX idxMotsTypeDisponible ON tblMots (IDType, Disponible);"
        "CREATE UNIQUE INDEX idxMotsMotType ON tblMots (Mot, IDType);");
}

}  // namespace WordTable
