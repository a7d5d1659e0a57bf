#pragma once
// A secret typed at the terminal from which a command was started (a
// console on Windows): asked without echo, so that it never shows on the
// screen, in the terminal's history of lines or in a recording of it.

#include <QString>

namespace Platform {

enum class SecretRead {
    Read,        // a line was typed, and is the secret
    NoTerminal,  // the input is not a terminal (a file, a pipe, a script's, a service's): nobody can be asked
    Cancelled,   // the input ended (Ctrl+D, Ctrl+Z) before the end of the line
};

// Writes `prompt` on the terminal, reads one line from it with its echo
// off, sets the terminal back as it was (also when a signal or Ctrl+C ends
// the program meanwhile) and goes to the next line. The line's end is not
// part of `secret`. Nothing of the secret is kept once it is handed back.
SecretRead ReadSecret(const QString& prompt, QString& secret);

}  // namespace Platform
