#pragma once
// tamberlune-mots: the user's tool for the word list. It works on the word
// file that the program itself would open, and never while the program has
// it open.

#include "Terminal.h"
#include "WordFileLocation.h"

#include <QStringList>
#include <QTextStream>

#include <functional>

// What the tool ends with, for scripts.
enum ToolExit : int {
    ExitDone = 0,
    ExitUsage = 1,          // unknown command, or wrong arguments
    ExitInUse = 2,          // Tamberlune (or another run of the tool) has the word file open
    ExitNoWordFile = 3,     // no word file, and nothing to make one from
    ExitBadList = 4,        // the text file cannot be read, or a line of it is wrong
    ExitBadWordFile = 5,    // the word file cannot be read as a word list
    ExitCannotWrite = 6,    // the word file or its folder cannot be written
    ExitBadAccessFile = 7,  // the Access file cannot be read, or holds no word list
};

// How the tool asks for the password of an Access file: at the terminal,
// or as a test answers.
using SecretAsker = std::function<Platform::SecretRead(const QString& prompt, QString& secret)>;

// Runs one command (the arguments after the tool's name) on the word file
// at `location`. `in` is read for a list given as "-"; the password of a
// protected Access file is asked for through `askSecret`.
int RunWordListTool(const QStringList& arguments, const WordFileLocation& location, QTextStream& in, QTextStream& out,
                    QTextStream& err, const SecretAsker& askSecret = Platform::ReadSecret);

// Whether the arguments only ask for the tool's help or version.
bool ToolHelpAsked(const QStringList& arguments);

// The starter list of words, as built into the tool.
std::vector<struct ListedWord> BuiltInStarterList();

// The name "<file>.sauvegarde-<n>" beside the file after the newest kept
// one (n one more than the highest there).
QString NextBackupName(const QString& path);
