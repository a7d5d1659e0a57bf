#include "Recordset.h"

#include "AdoError.h"
#include "Connection.h"
#include "EngineErrors.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>

namespace ADODB {

namespace {

QString RecordsetSource() { return QStringLiteral("ADODB.Recordset"); }
QString FieldSource() { return QStringLiteral("ADODB.Field"); }

// Leaves the statement reusable whatever happens while it runs.
struct ResetOnExit {
    sqlite3_stmt* stmt;
    ~ResetOnExit()
    {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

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
        if (!std::isfinite(real_) || std::trunc(real_) != real_ || std::fabs(real_) > 9.2e18)
            Raise(adErrInvalidArgument, FieldSource(), QStringLiteral("Le champ ne contient pas un nombre entier."));
        whole = static_cast<qint64>(real_);
        break;
    case Kind::Text: {
        bool ok = false;
        whole = text_.trimmed().toLongLong(&ok);
        if (!ok)
            Raise(adErrInvalidArgument, FieldSource(), QStringLiteral("Le champ ne contient pas un nombre entier."));
        break;
    }
    }
    if (whole < std::numeric_limits<qint32>::min() || whole > std::numeric_limits<qint32>::max())
        Raise(adErrInvalidArgument, FieldSource(), QStringLiteral("Le nombre du champ dépasse la capacité d'un entier."));
    return static_cast<qint32>(whole);
}

const QString& Field::Name() const { return owner_->names_.at(column_); }

Value Field::Value() const
{
    if (!owner_->open_)
        Raise(adErrObjectClosed, FieldSource(), QStringLiteral("Opération impossible : le jeu d'enregistrements est fermé."));
    if (owner_->Eof())
        Raise(adErrNoCurrentRecord, FieldSource(),
              QStringLiteral("Aucun enregistrement courant : la fin du jeu d'enregistrements est atteinte."));
    return owner_->CellValue(column_);
}

Field FieldCollection::Item(const QString& name) const
{
    owner_->RequireOpen();
    // Most callers spell the name as the statement does.
    for (int i = 0; i < owner_->columns_; ++i) {
        if (owner_->names_.at(i) == name)
            return Field(owner_, i);
    }
    for (int i = 0; i < owner_->columns_; ++i) {
        if (owner_->names_.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return Field(owner_, i);
    }
    Raise(adErrItemNotFound, FieldSource(), QStringLiteral("Le champ « %1 » n'existe pas dans le résultat.").arg(name));
}

int FieldCollection::Count() const
{
    owner_->RequireOpen();
    return owner_->columns_;
}

Recordset::~Recordset() = default;

Recordset::Recordset(Recordset&& other) noexcept
    : open_(other.open_), columns_(other.columns_), rows_(other.rows_), position_(other.position_),
      affected_(other.affected_), names_(std::move(other.names_)), cells_(std::move(other.cells_)), text_(std::move(other.text_))
{
    other.open_ = false;
}

Recordset& Recordset::operator=(Recordset&& other) noexcept
{
    if (this != &other) {
        open_ = other.open_;
        columns_ = other.columns_;
        rows_ = other.rows_;
        position_ = other.position_;
        affected_ = other.affected_;
        names_ = std::move(other.names_);
        cells_ = std::move(other.cells_);
        text_ = std::move(other.text_);
        other.open_ = false;
    }
    return *this;
}

void Recordset::Open(const QString& source, Connection& activeConnection, int cursorType, int lockType,
                     long options)
{
    Q_UNUSED(options);
    Run(source, activeConnection, nullptr, cursorType, lockType);
}

void Recordset::Open(const QString& source, Connection& activeConnection, const QStringList& parameters,
                     int cursorType, int lockType, long options)
{
    Q_UNUSED(options);
    Run(source, activeConnection, &parameters, cursorType, lockType);
}

void Recordset::Run(const QString& source, Connection& connection, const QStringList* parameters,
                    int cursorType, int lockType)
{
    if (open_)
        Raise(adErrObjectOpen, RecordsetSource(), QStringLiteral("Le jeu d'enregistrements est déjà ouvert."));
    if (cursorType != adOpenStatic || lockType != adLockOptimistic)
        Raise(adErrInvalidArgument, RecordsetSource(),
              QStringLiteral("Seuls les jeux d'enregistrements statiques à verrouillage optimiste sont pris en charge."));
    if (!connection.IsOpen())
        Raise(adErrInvalidConnection, RecordsetSource(), QStringLiteral("La connexion n'est pas ouverte."));
    sqlite3* db = connection.Handle();
    const QByteArray sql = source.toUtf8();
    Connection::Prepared& prepared = connection.Prepare(sql);
    sqlite3_stmt* stmt = prepared.stmt;
    // A statement that adds or deletes words is never run on a file that has
    // been replaced; the others, the many small ones of a batch among them,
    // check it every so often. (The flags a batch writes are folded into the
    // file only after a check, see Connection::FoldJournal.)
    connection.CheckFileStillThere(Connection::ChangesWords(sql));
    std::vector<QByteArray> bound;  // outlives the statement's use of it
    ResetOnExit reset{stmt};

    const int markers = sqlite3_bind_parameter_count(stmt);
    const int given = parameters ? static_cast<int>(parameters->size()) : 0;
    if (markers != given)
        Raise(adErrInvalidArgument, RecordsetSource(),
              QStringLiteral("L'instruction attend %1 valeur(s), %2 donnée(s).").arg(markers).arg(given));
    bound.reserve(static_cast<size_t>(given));
    for (int i = 0; i < given; ++i) {
        bound.push_back(parameters->at(i).toUtf8());
        const QByteArray& value = bound.back();
        const int rc = sqlite3_bind_text(stmt, i + 1, value.constData(), static_cast<int>(value.size()),
                                         SQLITE_STATIC);
        if (rc != SQLITE_OK)
            RaiseEngineError(db, rc);
    }

    const int columns = sqlite3_column_count(stmt);
    // As many rows as the last time this statement ran, as a first guess.
    std::vector<Cell> cells;
    cells.reserve(static_cast<size_t>(prepared.lastRows) * static_cast<size_t>(columns));
    QByteArray text;
    int rows = 0;
    for (;;) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            RaiseEngineError(db, rc);
        ++rows;
        for (int c = 0; c < columns; ++c) {
            Cell cell{Value::Kind::Null, 0, 0.0, 0, 0};
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER:
                cell.kind = Value::Kind::Integer;
                cell.integer = sqlite3_column_int64(stmt, c);
                break;
            case SQLITE_FLOAT:
                cell.kind = Value::Kind::Real;
                cell.real = sqlite3_column_double(stmt, c);
                break;
            case SQLITE_NULL:
                break;
            default: {
                cell.kind = Value::Kind::Text;
                const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                cell.size = sqlite3_column_bytes(stmt, c);
                cell.offset = static_cast<int>(text.size());
                text.append(bytes, cell.size);
                break;
            }
            }
            cells.push_back(cell);
        }
    }

    prepared.lastRows = rows;
    if (columns == 0) {
        // A statement that changes rows: done, and the recordset stays closed.
        affected_ = sqlite3_changes(db);
        if (affected_ > 0)
            connection.AfterChange(sql);
        return;
    }

    names_.clear();
    names_.reserve(columns);
    for (int c = 0; c < columns; ++c)
        names_.append(QString::fromUtf8(sqlite3_column_name(stmt, c)));
    columns_ = columns;
    rows_ = rows;
    position_ = 0;
    cells_ = std::move(cells);
    text_ = std::move(text);
    open_ = true;
}

void Recordset::Close()
{
    RequireOpen();
    open_ = false;
    cells_.clear();
    text_.clear();
    names_.clear();
    rows_ = columns_ = position_ = 0;
}

void Recordset::RequireOpen() const
{
    if (!open_)
        Raise(adErrObjectClosed, RecordsetSource(),
              QStringLiteral("Opération impossible : le jeu d'enregistrements est fermé."));
}

int Recordset::RecordCount() const
{
    RequireOpen();
    return rows_;
}

bool Recordset::Eof() const
{
    RequireOpen();
    return position_ >= rows_;
}

void Recordset::MoveNext()
{
    RequireOpen();
    if (position_ >= rows_)
        Raise(adErrNoCurrentRecord, RecordsetSource(),
              QStringLiteral("Aucun enregistrement suivant : la fin du jeu d'enregistrements est atteinte."));
    ++position_;
}

FieldCollection Recordset::Fields() const { return FieldCollection(this); }

Value Recordset::CellValue(int column) const
{
    const Cell& cell = cells_[static_cast<size_t>(position_ * columns_ + column)];
    ADODB::Value value;
    value.kind_ = cell.kind;
    value.integer_ = cell.integer;
    value.real_ = cell.real;
    if (cell.kind == Value::Kind::Text)
        value.text_ = QString::fromUtf8(text_.constData() + cell.offset, cell.size);
    return value;
}

}  // namespace ADODB
