#include "Commands.h"

#include <QRegularExpression>

QString ShellArgument(const QString& argument)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./,:+=@%-]+$"));
    if (plain.match(argument).hasMatch())
        return argument;
    // Between single quotes nothing is special but the quote itself, which
    // ends the quoting, is written escaped, and starts it again.
    QString quoted = argument;
    return QLatin1Char('\'') + quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''")) + QLatin1Char('\'');
}
