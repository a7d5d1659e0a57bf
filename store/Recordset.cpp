#include "Recordset.h"

#include "AdoError.h"
#include "Connection.h"
#include "FrenchText.h"
#include "ResultFields.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ADODB {

namespace {

}  // namespace

QString Value::toText() const
{
    switch (kind_) {
    case Kind::Null:
        return QString();
    case Kind::Integer:
        return QString::number(integer_);
    case Kind::Real:
        return QString::number(real_);
    case Kind::Text:
        return text_;
    }
    return QString();
}

qint32 Value::toInt32() const
{
    qint64 whole = 0;
    switch (kind_) {
    case Kind::Null:
        Raise(adErrInvalidArgument, FieldSource(), QStringLiteral("Le champ n'a pas de valeur."));
    case Kind::Integer:
        whole = integer_;
        break;
    case Kind::Real:
        // The limit lies below 2^63, about 9.22e18, so the cast that follows cannot overflow; 2.0
        // gives 2, while 2.5, NaN and infinity raise.
        if (!std::isfinite(real_) || std::trunc(real_) != real_ || std::fabs(real_) > 9.2e18)
            Raise(adErrInvalidArgument, FieldSource(), QStringLiteral("Le champ ne contient pas un nombre entier."));
        whole = static_cast<qint64>(real_);
        break;
    case Kind::Text: {
        bool ok = false;
        // Spaces around the digits are accepted: " 12 " gives 12, but "1.5" and an empty text
        // raise.
        whole = text_.trimmed().toLongLong(&ok);
        if (!ok)
            Raise(adErrInvalidArgument, FieldSource(), QStringLiteral("Le champ ne contient pas un nombre entier."));
        break;
    }
    }
    if (whole < std::numeric_limits<qint32>::min() || whole > std::numeric_limits<qint32>::max())
        Raise(adErrInvalidArgument, FieldSource(),
              QStringLiteral("Le nombre du champ dépasse la capacité d'un entier."));
    return static_cast<qint32>(whole);
}

const QString& Field::Name() const { return owner_->rows_.names.at(column_); }

void Field::RequireCurrentRow() const
{
    if (!owner_->open_)
        Raise(adErrObjectClosed, FieldSource(),
              FrenchText::Punctuated(QStringLiteral("Opération impossible : le jeu d'enregistrements est fermé.")));
    if (owner_->Eof())
        Raise(adErrNoCurrentRecord, FieldSource(),
              FrenchText::Punctuated(
                  QStringLiteral("Aucun enregistrement courant : la fin du jeu d'enregistrements est atteinte.")));
}

Value Field::Value() const
{
    RequireCurrentRow();
    return owner_->CellValue(column_);
}

void Field::AppendUtf8(std::string& utf8) const
{
    RequireCurrentRow();
    const ResultRows* holder = nullptr;
    const ResultRows::Cell& cell = owner_->CellAt(column_, holder);
    AppendCellUtf8(*holder, cell, utf8);
}

Field FieldCollection::Item(const QString& name) const
{
    owner_->RequireOpen();
    return Field(owner_, FieldIndex(owner_->rows_.names, owner_->rows_.columns, name));
}

int FieldCollection::Count() const
{
    owner_->RequireOpen();
    return owner_->rows_.columns;
}

// Rows are held only while the recordset is open.
Recordset::~Recordset()
{
    if (open_)
        ResultRows::Recycle(rows_);
}

Recordset::Recordset(Recordset&& other) noexcept
    : open_(other.open_), position_(other.position_), affected_(other.affected_), rows_(std::move(other.rows_))
{
    // The rows now belong to this recordset; the other must not recycle them when it is destroyed.
    other.open_ = false;
}

Recordset& Recordset::operator=(Recordset&& other) noexcept
{
    if (this != &other) {
        // Remembered before open_ is overwritten: it says whether the old rows have buffers to
        // give back.
        const bool held = open_;
        open_ = other.open_;
        position_ = other.position_;
        affected_ = other.affected_;
        if (held)
            ResultRows::Recycle(rows_);
        rows_ = std::move(other.rows_);
        keptPosition_ = -1;
        other.open_ = false;
    }
    return *this;
}

void Recordset::Open(const QString& source, Connection& activeConnection, int cursorType, int lockType, long options)
{
    Q_UNUSED(options);
    Run(source, activeConnection, nullptr, cursorType, lockType);
}

void Recordset::Open(const QString& source, Connection& activeConnection, const QStringList& parameters, int cursorType,
                     int lockType, long options)
{
    Q_UNUSED(options);
    Run(source, activeConnection, &parameters, cursorType, lockType);
}

void Recordset::Run(const QString& source, Connection& connection, const QStringList* parameters, int cursorType,
                    int lockType)
{
    if (open_)
        Raise(adErrObjectOpen, RecordsetSource(), QStringLiteral("Le jeu d'enregistrements est déjà ouvert."));
    if (cursorType != adOpenStatic || lockType != adLockOptimistic)
        Raise(
            adErrInvalidArgument, RecordsetSource(),
            QStringLiteral("Seuls les jeux d'enregistrements statiques à verrouillage optimiste sont pris en charge."));
    if (!connection.IsOpen())
        Raise(adErrInvalidConnection, RecordsetSource(), QStringLiteral("La connexion n'est pas ouverte."));
    Take(connection.Execute(source, parameters ? *parameters : QStringList()));
}

Recordset Recordset::FromRows(ResultRows rows)
{
    Recordset rs;
    rs.Take(std::move(rows));
    return rs;
}

void Recordset::Take(ResultRows&& rows)
{
    affected_ = rows.affected;
    position_ = 0;
    // The new result also starts at position 0, so a row remembered at 0 for an earlier one would
    // be read in its place.
    keptPosition_ = -1;
    // A statement that changes rows is done, and the recordset stays closed.
    open_ = rows.columns > 0;
    if (open_)
        rows_ = std::move(rows);
}

void Recordset::Close()
{
    RequireOpen();
    open_ = false;
    ResultRows::Recycle(rows_);
    position_ = 0;
}

void Recordset::RaiseClosed()
{
    Raise(adErrObjectClosed, RecordsetSource(),
          FrenchText::Punctuated(QStringLiteral("Opération impossible : le jeu d'enregistrements est fermé.")));
}

int Recordset::RecordCount() const
{
    RequireOpen();
    return rows_.rows;
}

void Recordset::Move(int NumRecords)
{
    RequireOpen();
    if (NumRecords < 0)
        Raise(adErrInvalidArgument, RecordsetSource(),
              QStringLiteral("Le jeu d'enregistrements ne se parcourt que vers l'avant."));
    // A move by nothing is accepted even at the end, where any other forward move raises.
    if (NumRecords == 0)
        return;
    if (position_ >= rows_.rows)
        RaiseNoNextRow();
    // Comparing with the rows left avoids a sum that could overflow: with 10 rows, from position
    // 3, Move(4) gives 7, and Move(7) or more gives 10, the end.
    position_ = NumRecords < rows_.rows - position_ ? position_ + NumRecords : rows_.rows;
}

void Recordset::RaiseNoNextRow()
{
    Raise(adErrNoCurrentRecord, RecordsetSource(),
          FrenchText::Punctuated(
              QStringLiteral("Aucun enregistrement suivant : la fin du jeu d'enregistrements est atteinte.")));
}

bool Recordset::Eof() const
{
    RequireOpen();
    // The end is the position equal to the row count, so an empty result starts there: 0 >= 0.
    return position_ >= rows_.rows;
}

void Recordset::MoveNext()
{
    RequireOpen();
    if (position_ >= rows_.rows)
        RaiseNoNextRow();
    ++position_;
}

FieldCollection Recordset::Fields() const { return FieldCollection(this); }

const ResultRows::Cell& Recordset::CellAt(int column, const ResultRows*& holder) const
{
    // Rows kept in the transaction are read where they are kept.
    const bool kept = rows_.kept.IsSet();
    const ResultRows& rows = kept ? rows_.kept.Rows() : rows_;
    holder = &rows;
    size_t row = static_cast<size_t>(position_);
    if (kept) {
        // Its fields are read one after another on the same row.
        if (keptPosition_ != position_) {
            keptRow_ = rows_.kept.RowAt(position_);
            keptPosition_ = position_;
        }
        row = keptRow_;
    }
    return rows.cells[row * static_cast<size_t>(rows.columns) + static_cast<size_t>(column)];
}

Value Recordset::CellValue(int column) const
{
    const ResultRows* rows = nullptr;
    const ResultRows::Cell& cell = CellAt(column, rows);
    return ValueOf(*rows, cell);
}

}  // namespace ADODB
