#pragma once
// The one way the program shows a message box and ends itself. The program
// installs boxes of the windowing toolkit; tests install scripted answers.
// A password typed into a box is handed to the caller only: it is never
// shown, written out or kept.

#include <QString>

// Buttons and icons of a message box, to be added together.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbYesNo = 4,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton2 = 256,
};

// The button that closed a message box.
enum MsgBoxResult : int { vbOK = 1, vbYes = 6, vbNo = 7 };

// What closed a box that asks for a password: OK, with what was typed, or
// Annuler (or its closing).
enum class PasswordAnswer { Given, Cancelled };

class Prompter {
public:
    virtual ~Prompter() = default;
    // Shows a modal box and returns the button that closed it.
    virtual int MsgBox(const QString& prompt, int buttons, const QString& title) = 0;
    // Shows a modal box with `prompt`, a field whose characters are never
    // shown, and OK and Annuler. On OK, `password` is what was typed.
    virtual PasswordAnswer AskPassword(const QString& prompt, const QString& title, QString& password) = 0;
    // Ends the program at once: no closing event and no other code of the
    // program runs. The program's own prompters never return from it; a
    // stand-in for tests records the request and returns.
    virtual void EndProgram(int exitCode) = 0;
};

// Installs the prompter used from now on (not owned); nullptr restores the
// plain one, which writes the box to the error output, answers its default
// button (Annuler for a password) and ends the process directly.
void InstallPrompter(Prompter* prompter);

int MsgBox(const QString& prompt, int buttons, const QString& title);
PasswordAnswer AskPassword(const QString& prompt, const QString& title, QString& password);
// Never returns in the program. Under a test's stand-in it returns after
// recording the request, so every caller makes it its last step and returns
// at once: nothing else of the program runs after it, there either, and no
// exception travels through the toolkit's signals.
void EndProgram(int exitCode = 0);

// What the program's prompters do to end it: flushes the outputs and ends
// the process with no closing code run.
[[noreturn]] void EndProcess(int exitCode);
