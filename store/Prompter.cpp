/*
 * Sends message boxes and the end of the program to the installed prompter, or to a plain one that
 * writes to standard error and answers by itself.
 */
#include "Prompter.h"

#include <cstdio>
#include <cstdlib>

namespace {

class PlainPrompter : public Prompter {
public:
    int MsgBox(const QString& prompt, int buttons, const QString& title) override
    {
        std::fprintf(stderr, "%s\n%s\n", title.toLocal8Bit().constData(), prompt.toLocal8Bit().constData());
        if ((buttons & 7) == vbYesNo)
            return (buttons & vbDefaultButton2) ? vbNo : vbYes;
        // Any set of buttons other than Yes/No is answered OK.
        return vbOK;
    }
    void EndProgram(int exitCode) override
    {
        // _Exit flushes no streams and runs no destructors.
        std::fflush(stderr);
        std::_Exit(exitCode);
    }
};

Prompter*& Current()
{
    static PlainPrompter plain;
    static Prompter* current = &plain;
    return current;
}

}  // namespace

void InstallPrompter(Prompter* prompter)
{
    static PlainPrompter plain;
    // Null brings the plain one back.
    Current() = prompter ? prompter : &plain;
}

int MsgBox(const QString& prompt, int buttons, const QString& title)
{
    return Current()->MsgBox(prompt, buttons, title);
}

void EndProgram(int exitCode)
{
    Current()->EndProgram(exitCode);
    // A prompter that returns has not ended the program; do it here.
    std::_Exit(exitCode);
}
