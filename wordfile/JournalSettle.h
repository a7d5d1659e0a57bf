#pragma once
// Settling what a journal beside a word file still holds, so that the file
// stands whole on its own before it is moved, kept aside or copied: a
// change cut short is rolled back, and a file left in write-ahead mode is
// folded back into a plain one. Only under a claim on the file (no program
// writes it meanwhile).

#include "StrayJournal.h"

#include <QString>

// A journal of another file is set aside first (StrayJournal.h): what
// became of it comes back; Stuck leaves the file unsettled.
ADODB::JournalVerdict SettleJournal(const QString& path);
