#pragma once
// The standard output and error of a command-line program, as devices to
// write its text to in UTF-8. On Windows a console takes that text as
// Unicode (wide console writes), whatever its code page; a pipe or a file
// gets the UTF-8 bytes, as on every system.

#include <QIODevice>

#include <memory>

enum class StandardStream { Output, Error };

// The stream, open for writing. Writes reach the system as they come.
std::unique_ptr<QIODevice> OpenStandardStream(StandardStream which);
