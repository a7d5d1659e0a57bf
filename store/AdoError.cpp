/*
 * Makes the layer's errors and throws them. Both forms of Raise end in the one that copies the
 * error into the single last-error record before throwing, so a catcher may read either the
 * exception or the record.
 */
#include "AdoError.h"

namespace ADODB {

void ErrRecord::Clear()
{
    Number = 0;
    Source.clear();
    Description.clear();
    Kind = ErrorKind::None;
}

ErrRecord& Err()
{
    static ErrRecord record;
    return record;
}

// what_ is joined from the members, which are declared before it and so already set; the
// parameters have been moved from by then.
AdoError::AdoError(long number, QString source, QString description, ErrorKind kind)
    : number_(number), source_(std::move(source)), description_(std::move(description)), kind_(kind),
      what_((source_ + QStringLiteral("-->") + description_).toStdString())
{
}

void Raise(long number, const QString& source, const QString& description, ErrorKind kind)
{
    Raise(AdoError(number, source, description, kind));
}

void Raise(const AdoError& error)
{
    // The record outlives the catch: a caller that swallows the error has to clear it itself.
    ErrRecord& err = Err();
    err.Number = error.Number();
    err.Source = error.Source();
    err.Description = error.Description();
    err.Kind = error.Kind();
    throw error;
}

QString ConnectionSource() { return QStringLiteral("ADODB.Connection"); }

QString RecordsetSource() { return QStringLiteral("ADODB.Recordset"); }

QString FieldSource() { return QStringLiteral("ADODB.Field"); }

QString UserText(const AdoError& error)
{
    return error.Description() + QStringLiteral("\r\n\r\n(") + error.Source() + QStringLiteral(", erreur ")
        + QString::number(error.Number()) + QStringLiteral(")");
}

}  // namespace ADODB
