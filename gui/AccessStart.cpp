#include "AccessStart.h"

#include "AccessConversion.h"
#include "AccessWords.h"
#include "ConversionTexts.h"
#include "FileProbe.h"
#include "Prompter.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <functional>

namespace {

const QString kTitle = QStringLiteral("Tamberlune");

// Asks `question`; on Oui runs `convert`, and tells what came of it.
AccessStart Offer(const QString& accessPath, const QString& question,
                  const std::function<bool(ConversionReport&)>& convert, QObject* window)
{
    if (MsgBox(question, vbYesNo + vbQuestion + vbDefaultButton2, kTitle) != vbYes) {
        MsgBox(ConversionDeclined(accessPath), vbInformation, kTitle);
        EndProgram(1);
        return AccessStart::Ended;
    }
    ConversionReport report;
    if (!convert(report)) {
        if (report.outcome == ConversionOutcome::AlreadyConverted)
            return AccessStart::Converted;
        MsgBox(ConversionFailure(report), vbExclamation, kTitle);
        EndProgram(1);
        return AccessStart::Ended;
    }
    const QString summary = ConversionSummary(report);
    QTimer::singleShot(0, window, [summary] { MsgBox(summary, vbInformation, kTitle); });
    return AccessStart::Converted;
}

}  // namespace

AccessStart OfferAccessConversion(const QString& databasePath, QObject* window)
{
    ClearConversionLock(databasePath);
    if (ADODB::ProbeFile(databasePath) != ADODB::FileKind::Access)
        return AccessStart::NotAccess;
    if (!AccessReaderAvailable()) {
        // Nothing to ask: the file stays as it is, and the way to bring its
        // words over is told.
        ConversionReport report;
        report.accessPath = databasePath;
        report.outcome = ConversionOutcome::NoReader;
        MsgBox(ConversionFailure(report), vbExclamation, kTitle);
        EndProgram(1);
        return AccessStart::Ended;
    }
    return Offer(
        databasePath, ConversionQuestion(databasePath, KeptAccessName(databasePath)),
        [&databasePath](ConversionReport& report) { return ConvertInPlace(databasePath, report); }, window);
}

AccessStart OfferOwnListConversion(const QString& accessList, const QString& wordFile, QObject* window)
{
    return Offer(
        accessList, OwnListQuestion(accessList, wordFile),
        [&](ConversionReport& report) {
            QDir().mkpath(QFileInfo(wordFile).path());
            if (ConvertAccessFile(accessList, wordFile, report))
                return true;
            // Another copy of the program made the file meanwhile.
            if (report.outcome == ConversionOutcome::TargetExists)
                report.outcome = ConversionOutcome::AlreadyConverted;
            return false;
        },
        window);
}
