#pragma once
// The program's side of a comparison: the batch as the main window's
// handler makes it, measured two ways.

#include <QString>

struct ProgramRun {
    double ms = 0;
    QString text;          // what reached the text box (lines joined by LF)
    long statements = -1;  // counted only when asked
};

// SentenceGenerator::GenerateSentences with a seeded random source. The
// window puts the text in as it comes, so the clock stops there; the line
// breaks are then made LF for the comparison with the floors' text.
ProgramRun RunGenerator(const QString& path, int sentences, quint32 seed, bool countStatements);

// The whole Click of Générer in the real main window on the offscreen
// platform, from the click until the text box has been painted. The window
// opens BD.mdb in `folder` and seeds itself from the clock.
ProgramRun RunWindow(const QString& folder, int sentences);

// Which journal the program leaves the file in after it closed it.
QString JournalModeAfterProgram(const QString& folder);

// Ends the benchmark when the program would have shown a box.
void InstallFailingPrompter();
