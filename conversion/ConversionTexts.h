#pragma once
// What the user is told about the conversion of an Access word list: the
// question before it, what it copied and left out, and why it failed.
// Line breaks are CR LF.

#include "AccessConversion.h"

#include <QString>

// Asks whether to convert the Access file at `dbPath`, which would be kept
// under `keptPath`.
QString ConversionQuestion(const QString& dbPath, const QString& keptPath);

// How many words of each type were copied, what was left out and why, and
// where the Access file is kept.
QString ConversionSummary(const ConversionReport& report);

// Why the conversion failed.
QString ConversionProblem(const ConversionReport& report);

// Why the conversion failed, and that the Access file is as it was.
QString ConversionFailure(const ConversionReport& report);
