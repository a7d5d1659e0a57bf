#pragma once
// What the user is told about the conversion of an Access word list: the
// question before it, what it copied and left out, and why it failed.
// Line breaks are CR LF; file names and paths are kept whole on a line
// (FrenchText::WholeName), and a terminal takes them out again with
// FrenchText::WithoutJoiners.

#include "AccessConversion.h"

#include <QString>

// Asks whether to convert the Access file at `dbPath`, which would be kept
// under `keptPath`.
QString ConversionQuestion(const QString& dbPath, const QString& keptPath);

// Asks whether to make the user's own word file `wordFile` from their own
// Access list at `accessPath` (named as theirs), which stays where it is.
QString OwnListQuestion(const QString& accessPath, const QString& wordFile);

// Asks for the database password of the Access file of `report`, which a
// reading without it found set, named as the question before it named it.
QString PasswordRequest(const ConversionReport& report);

// The title of the box that asks for it, as Microsoft Access titles its own.
QString PasswordRequestTitle();

// How many words of each type were copied, what was left out and why, and
// where the Access file is kept.
QString ConversionSummary(const ConversionReport& report);

// Why the conversion failed.
QString ConversionProblem(const ConversionReport& report);

// Why the conversion failed, and that the Access file is as it was.
QString ConversionFailure(const ConversionReport& report);

// That the Access list at `accessPath` was left as it was on Non, and how
// to convert it later.
QString ConversionDeclined(const QString& accessPath);
