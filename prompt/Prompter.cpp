/*
 * Passes message boxes, password requests and the program's end to one current prompter. It starts
 * as a static plain one that writes to the error output, so a box asked for before any
 * installation still gets an answer.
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
        // The low three bits hold the button set: vbYesNo + vbQuestion + vbDefaultButton2 is 292,
        // 292 & 7 is 4, and bit 256 turns the answer into vbNo.
        if ((buttons & 7) == vbYesNo)
            return (buttons & vbDefaultButton2) ? vbNo : vbYes;
        return vbOK;
    }
    // Nobody can type into the error output.
    PasswordAnswer AskPassword(const QString& prompt, const QString& title, QString& password) override
    {
        MsgBox(prompt, vbOKOnly, title);
        password.clear();
        return PasswordAnswer::Cancelled;
    }
    void EndProgram(int exitCode) override { EndProcess(exitCode); }
};

PlainPrompter plainPrompter;
Prompter* currentPrompter = &plainPrompter;

}  // namespace

void InstallPrompter(Prompter* prompter) { currentPrompter = prompter ? prompter : &plainPrompter; }

int MsgBox(const QString& prompt, int buttons, const QString& title)
{
    return currentPrompter->MsgBox(prompt, buttons, title);
}

PasswordAnswer AskPassword(const QString& prompt, const QString& title, QString& password)
{
    // Emptied first, so that a prompter which leaves it alone on Cancelled hands back no earlier
    // text.
    password.clear();
    return currentPrompter->AskPassword(prompt, title, password);
}

void EndProgram(int exitCode) { currentPrompter->EndProgram(exitCode); }

void EndProcess(int exitCode)
{
    // _Exit flushes no stdio buffer: output still held there would be lost.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(exitCode);
}
