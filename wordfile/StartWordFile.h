#pragma once
// The word file of this run of the program, found in the folder of its
// executable file by the location rule, created from the starter file when
// missing, and marked as open by the program.

#include "Places.h"

#include <QString>

// The path to open. When there is no word file and none can be made, or
// the word-list tool is changing it, shows the start failure box (naming
// the path tried) and ends the program; the empty text comes back only
// under a test's stand-in for that end.
// When `ownAccessList` is given and the missing word file would be made
// from the user's own Access list (OwnAccessList), that list's path goes
// there, and the word file's path comes back unmade and unmarked: the
// caller asks before converting it, then marks it.
QString StartWordFile(QString* ownAccessList = nullptr);

// The same for a program in `program`, a user whose generic data folder is
// `userDataFolder`, waiting at most `markWaitMs` for the word-list tool to
// let the file go.
QString StartWordFile(const ProgramFolder& program, const QString& userDataFolder, int markWaitMs,
                      QString* ownAccessList = nullptr);

// Marks the word file at `path` as open, as the start does: a file made
// anew under the same name is marked again. False when the program has
// ended (only under a test's stand-in for that end does this return).
bool MarkWordFileOpen(const QString& path, int markWaitMs = 10000);
