#include "WordTable.h"

#include "EngineErrors.h"
#include "KeyCounter.h"

namespace WordTable {

// A number completes a statement as plain decimal digits, appended to a
// fixed piece that ends with a space.
namespace {

const QString& SelectAvailablePiece()
{
    static const QString piece = QStringLiteral("Select Mot, id from tblMots Where Disponible = true AND IDType = ");
    return piece;
}

}  // namespace

const QString& SelectAvailableOf(WordType wordType)
{
    static const QString texts[] = {SelectAvailablePiece() + QLatin1Char('1'),
                                    SelectAvailablePiece() + QLatin1Char('2'),
                                    SelectAvailablePiece() + QLatin1Char('3')};
    return texts[wordType - Nom];
}

QString SelectAvailable(qint16 wordType)
{
    if (wordType >= Nom && wordType <= Verbe)
        return SelectAvailableOf(static_cast<WordType>(wordType));
    return SelectAvailablePiece() + QString::number(wordType);
}

namespace {

QString MarkUsedPiece() { return QStringLiteral("Update tblMots SET Disponible = 0 Where ID = "); }

}  // namespace

qint32 KeyOf(const ADODB::Value& id)
{
    if (id.kind() != ADODB::Value::Kind::Integer)
        ADODB::RaiseKind(ADODB::ErrorKind::Layout, QStringLiteral("ID"));
    return id.toInt32();
}

QString MarkUsed(qint32 id) { return MarkUsedPiece() + QString::number(id); }

const QString& MarkUsedForm()
{
    static const QString form = MarkUsedPiece() + QStringLiteral("?1");
    return form;
}

QString MarkAllAvailable() { return QStringLiteral("Update tblMots SET Disponible = 1"); }

namespace {

// Whether the text is that of SelectAvailable for some type.
bool IsSelectAvailable(const QString& sql)
{
    static const QString piece = SelectAvailable(0).chopped(1);
    if (!sql.startsWith(piece))
        return false;
    bool ok = false;
    const qint16 wordType = QStringView(sql).mid(piece.size()).toShort(&ok);
    return ok && SelectAvailable(wordType) == sql;
}

}  // namespace

ADODB::KeepingRule Keeping() { return {&IsSelectAvailable, QStringLiteral("ID"), MarkUsedForm()}; }

QString FindWord(qint16 wordType)
{
    return QStringLiteral("Select ID from tblMots Where Mot = ? AND IDType = ") + QString::number(wordType);
}

namespace {

qint32 keyCeiling = kHighestKey;

}  // namespace

QString InsertWord(qint16 wordType)
{
    // The insertion itself makes sure the word is not there yet: it holds
    // the file for writing from its start, so another copy of the program
    // adding the same word a moment before cannot make it stored twice.
    // The one marker stands in both places.
    //
    // The database numbers the row (ID left empty) while the highest key,
    // and the counter of the highest ever given (KeyCounter.h), are below
    // the ceiling; once it is reached, the row takes the lowest
    // free key: 1, or the first key after a stored one that is free. With
    // none free below the ceiling, nothing is inserted.
    const QString type = QString::number(wordType);
    const QString ceiling = QString::number(keyCeiling);
    const QString below = QStringLiteral("IfNull((Select MAX(ID) from tblMots), 0) < ") + ceiling
        + QStringLiteral(" AND IfNull((Select MAX(seq) from ") + QLatin1String(kKeyCounter) + QStringLiteral("), 0) < ")
        + ceiling;
    const QString lowestFree =
        QStringLiteral("Coalesce((Select 1 Where Not Exists (Select ID from tblMots Where ID = 1)), "
                       "(Select t.ID + 1 from tblMots AS t Where t.ID >= 1 AND t.ID < ")
        + ceiling
        + QStringLiteral(" AND Not Exists (Select ID from tblMots Where ID = t.ID + 1) Order By t.ID Limit 1))");
    return QStringLiteral("Insert into tblMots (ID, Mot, IDType) Select Cle, ?1, ") + type
        + QStringLiteral(" from (Select Case When ") + below + QStringLiteral(" Then Null Else ") + lowestFree
        + QStringLiteral(" End AS Cle) Where (Cle Is Not Null Or ") + below
        + QStringLiteral(") AND Not Exists (Select ID from tblMots Where Mot = ?1 AND IDType = ") + type
        + QStringLiteral(")");
}

void SetKeyCeiling(qint32 ceiling) { keyCeiling = ceiling; }

QString CountType(qint16 wordType)
{
    return QStringLiteral("Select COUNT(*) AS Compte from tblMots where IDType = ") + QString::number(wordType);
}

QString DeleteAll() { return QStringLiteral("DELETE from tblMots"); }

QString TableName() { return QStringLiteral("tblMots"); }

QStringList Columns()
{
    return {QStringLiteral("ID"), QStringLiteral("Mot"), QStringLiteral("IDType"), QStringLiteral("Disponible")};
}

QString CreateLayout()
{
    // ID is numbered by the database and never given again, even after the
    // list is emptied. The first index holds all the draw reads (the
    // available words of one type, with their word), so the draw never
    // visits the table; the second serves the check for a word already
    // present and keeps two copies of the program from storing one word
    // twice.
    return QStringLiteral("CREATE TABLE tblMots ("
                          " ID INTEGER PRIMARY KEY AUTOINCREMENT,"
                          " Mot TEXT NOT NULL,"
                          " IDType SMALLINT NOT NULL,"
                          " Disponible BOOLEAN NOT NULL DEFAULT 1);"
                          "CREATE INDEX idxMotsTypeDisponible ON tblMots (IDType, Disponible, Mot);"
                          "CREATE UNIQUE INDEX idxMotsMotType ON tblMots (Mot, IDType);");
}

}  // namespace WordTable
