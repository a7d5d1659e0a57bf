/*
 * Probes the file, asks, then converts in place; a failure is told at once, while the success box
 * waits for the event loop.
 */
#include "AccessStart.h"

#include "AccessConversion.h"
#include "ConversionTexts.h"
#include "FileProbe.h"
#include "Prompter.h"

#include <QTimer>

bool OfferAccessConversion(const QString& databasePath, QObject* window)
{
    ClearConversionLock(databasePath);
    if (ADODB::ProbeFile(databasePath) != ADODB::FileKind::Access)
        return false;
    const QString title = QStringLiteral("Tamberlune");
    // Non is the default button, so Enter alone converts nothing.
    const int answer = MsgBox(ConversionQuestion(databasePath, KeptAccessName(databasePath)),
                              vbYesNo + vbQuestion + vbDefaultButton2, title);
    if (answer != vbYes)
        return false;
    ConversionReport report;
    if (!ConvertInPlace(databasePath, report)) {
        // Another copy converted the file first, so there is no failure to tell.
        if (report.outcome == ConversionOutcome::AlreadyConverted)
            return true;
        MsgBox(ConversionFailure(report), vbExclamation, title);
        return false;
    }
    const QString summary = ConversionSummary(report);
    // Captured by value: the local strings are gone when the timer fires.
    QTimer::singleShot(0, window, [summary, title] { MsgBox(summary, vbInformation, title); });
    return true;
}
