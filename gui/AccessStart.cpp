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

// Converts with `convert`, asking for the file's password when a reading
// without it finds one set, as Microsoft Access asks at its opening. False
// when the user gave none (Annuler).
using Conversion = std::function<bool(ConversionReport&, const QString& password)>;

bool ConvertAskingPassword(const Conversion& convert, ConversionReport& report, bool& converted)
{
    converted = convert(report, QString());
    if (converted || report.outcome != ConversionOutcome::PasswordProtected)
        return true;
    QString password;
    if (AskPassword(PasswordRequest(report), PasswordRequestTitle(), password) != PasswordAnswer::Given)
        return false;
    converted = convert(report, password);
    password.clear();
    // An empty field given as the password is a wrong one.
    if (!converted && report.outcome == ConversionOutcome::PasswordProtected)
        report.outcome = ConversionOutcome::WrongPassword;
    return true;
}

// Ends the program after the box saying that the Access list at
// `accessPath` was left as it was.
AccessStart Declined(const QString& accessPath)
{
    MsgBox(ConversionDeclined(accessPath), vbInformation, kTitle);
    EndProgram(1);
    return AccessStart::Ended;
}

// Asks `question`; on Oui runs `convert`, and tells what came of it.
AccessStart Offer(const QString& accessPath, const QString& question, const Conversion& convert, QObject* window)
{
    if (MsgBox(question, vbYesNo + vbQuestion + vbDefaultButton2, kTitle) != vbYes)
        return Declined(accessPath);
    ConversionReport report;
    bool converted = false;
    if (!ConvertAskingPassword(convert, report, converted))
        return Declined(accessPath);
    if (!converted) {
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
    return Offer(
        databasePath, ConversionQuestion(databasePath, KeptAccessName(databasePath)),
        [&databasePath](ConversionReport& report, const QString& password) {
            return ConvertInPlace(databasePath, report, password);
        },
        window);
}

AccessStart OfferOwnListConversion(const QString& accessList, const QString& wordFile, QObject* window)
{
    return Offer(
        accessList, OwnListQuestion(accessList, wordFile),
        [&](ConversionReport& report, const QString& password) {
            QDir().mkpath(QFileInfo(wordFile).path());
            if (ConvertAccessFile(accessList, wordFile, report, password))
                return true;
            // Another copy of the program made the file meanwhile.
            if (report.outcome == ConversionOutcome::TargetExists)
                report.outcome = ConversionOutcome::AlreadyConverted;
            return false;
        },
        window);
}
