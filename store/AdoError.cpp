#include "AdoError.h"

namespace ADODB {

void ErrRecord::Clear()
{
    Number = 0;
    Source.clear();
    Description.clear();
}

ErrRecord& Err()
{
    static ErrRecord record;
    return record;
}

AdoError::AdoError(long number, QString source, QString description)
    : number_(number), source_(std::move(source)), description_(std::move(description)),
      what_((source_ + QStringLiteral("-->") + description_).toStdString())
{
}

void Raise(long number, const QString& source, const QString& description)
{
    ErrRecord& err = Err();
    err.Number = number;
    err.Source = source;
    err.Description = description;
    throw AdoError(number, source, description);
}

QString UserText(const AdoError& error)
{
    return error.Description() + QStringLiteral("\r\n\r\n(") + error.Source()
        + QStringLiteral(", erreur ") + QString::number(error.Number()) + QStringLiteral(")");
}

}  // namespace ADODB
