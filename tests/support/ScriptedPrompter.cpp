#include "ScriptedPrompter.h"

ScriptedPrompter::ScriptedPrompter() { InstallPrompter(this); }

ScriptedPrompter::~ScriptedPrompter() { InstallPrompter(nullptr); }

int ScriptedPrompter::MsgBox(const QString& prompt, int buttons, const QString& title)
{
    boxes_.append({prompt, title, buttons});
    if (!answers_.isEmpty())
        return answers_.dequeue();
    // Not scripted: closed with its default button, and counted.
    ++unanswered_;
    if ((buttons & 7) == vbYesNo)
        return (buttons & vbDefaultButton2) ? vbNo : vbYes;
    return vbOK;
}

void ScriptedPrompter::EndProgram(int exitCode)
{
    ended_ = true;
    throw ProgramEnded{exitCode};
}

void ScriptedPrompter::Clear()
{
    answers_.clear();
    boxes_.clear();
    unanswered_ = 0;
    ended_ = false;
}
