#include "Commands.h"

#include <QRegularExpression>

QString ShellArgument(const QString& argument)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./\\\\,:+=@-]+$"));
    if (plain.match(argument).hasMatch())
        return argument;
    // The command prompt takes an argument whole between double quotes; a
    // file name holds none of its own.
    return QLatin1Char('"') + argument + QLatin1Char('"');
}
