/*
 * Runs the conversion into `target`, and on failure joins the starter's path to the reason worded
 * by ConversionFailure.
 */
#include "AccessStarter.h"

#include "AccessConversion.h"
#include "ConversionTexts.h"
#include "WordFileLocation.h"

#include <QDir>

bool StarterFromAccess(const QString& starter, const QString& target, QString* error)
{
    ConversionReport report;
    // With TargetExists the conversion itself returns false, yet the wanted file is there: `error`
    // stays untouched.
    if (ConvertAccessFile(starter, target, report) || report.outcome == ConversionOutcome::TargetExists)
        return true;
    if (error)
        *error = QStringLiteral("La liste de départ %1 est un fichier Access dont les mots n'ont pas pu être "
                                "copiés\u00A0:\r\n")
                     .arg(QDir::cleanPath(starter))
            + ConversionFailure(report);
    return false;
}

void ConvertAccessStarters() { SetAccessStarterConverter(StarterFromAccess); }
