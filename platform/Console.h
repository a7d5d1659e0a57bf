#pragma once
// The standard input, output and error of a command-line program, as
// devices that read and write its text in UTF-8. On Windows a console gives
// and takes that text as Unicode (wide console reads and writes), whatever
// its code page; a pipe or a file gives and gets the UTF-8 bytes, as on
// every system.

#include <QIODevice>

#include <memory>

enum class StandardStream { Input, Output, Error };

// The stream, open for reading (the input) or for writing (the others).
// Writes reach the system as they come. Typed at a console, the input ends
// with Ctrl+D on POSIX, and with Ctrl+Z then Entrée on Windows.
std::unique_ptr<QIODevice> OpenStandardStream(StandardStream which);
