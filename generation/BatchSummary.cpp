/*
 * Turns the tally of a finished batch into one French sentence, testing in turn for nothing made,
 * all complete and none complete, so that the last return has some of each.
 */
#include "BatchSummary.h"

#include "FrenchText.h"

QString BatchSummary(const BatchTally& tally)
{
    if (tally.made <= 0)
        return QStringLiteral("Aucune phrase générée.");
    const QString made =
        FrenchText::Count(tally.made, QStringLiteral("phrase générée"), QStringLiteral("phrases générées"));
    if (tally.complete >= tally.made)
        return made + QLatin1Char('.');
    // A type ran out: the places it should have filled are empty.
    if (tally.complete == 0)
        return FrenchText::Punctuated(made + QStringLiteral(", aucune complète : la liste n'a pas assez de mots."));
    // With 40 made and 39 complete the difference is 1 and the text ends in "la dernière"; with 38
    // complete it ends in "les autres".
    return FrenchText::Punctuated(
        made + QStringLiteral(", dont ")
        + FrenchText::Count(tally.complete, QStringLiteral("complète"), QStringLiteral("complètes"))
        + QStringLiteral(" : la liste n'a pas assez de mots pour ")
        + (tally.made - tally.complete == 1 ? QStringLiteral("la dernière") : QStringLiteral("les autres"))
        + QLatin1Char('.'));
}
