#pragma once
// Message boxes of the windowing toolkit, and ending the program at once.

#include "Prompter.h"

class QtPrompter : public Prompter {
public:
    int MsgBox(const QString& prompt, int buttons, const QString& title) override;
    void EndProgram(int exitCode) override;
};
