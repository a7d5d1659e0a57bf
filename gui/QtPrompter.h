#pragma once
// Message boxes of the windowing toolkit, the box that asks for a password,
// and ending the program at once.

#include "Prompter.h"

class QtPrompter : public Prompter {
public:
    int MsgBox(const QString& prompt, int buttons, const QString& title) override;
    PasswordAnswer AskPassword(const QString& prompt, const QString& title, QString& password) override;
    void EndProgram(int exitCode) override;
};
