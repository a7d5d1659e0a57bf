/*
 * Stands in for the user: boxes are recorded, then closed from two separate queues, one for
 * buttons and one for passwords, each in first-in, first-out order.
 */
#include "ScriptedPrompter.h"

ScriptedPrompter::ScriptedPrompter() { InstallPrompter(this); }

ScriptedPrompter::~ScriptedPrompter() { InstallPrompter(nullptr); }

int ScriptedPrompter::MsgBox(const QString& prompt, int buttons, const QString& title)
{
    boxes_.append({prompt, title, buttons});
    if (endRequests_ > 0)
        ++boxesAfterEnd_;
    if (!answers_.isEmpty())
        return answers_.dequeue();
    // Not scripted: closed with its default button, and counted.
    ++unanswered_;
    // The low three bits hold the button set, so vbYesNo with vbDefaultButton2 gives vbNo.
    if ((buttons & 7) == vbYesNo)
        return (buttons & vbDefaultButton2) ? vbNo : vbYes;
    return vbOK;
}

PasswordAnswer ScriptedPrompter::AskPassword(const QString& prompt, const QString& title, QString& password)
{
    boxes_.append({prompt, title, 0, true});
    if (endRequests_ > 0)
        ++boxesAfterEnd_;
    if (passwords_.isEmpty()) {
        ++unanswered_;
        return PasswordAnswer::Cancelled;
    }
    // A queued cancel also overwrites the caller's password, with an empty text.
    const auto [given, typed] = passwords_.dequeue();
    password = typed;
    return given ? PasswordAnswer::Given : PasswordAnswer::Cancelled;
}

void ScriptedPrompter::EndProgram(int exitCode)
{
    ++endRequests_;
    exitCode_ = exitCode;
}

void ScriptedPrompter::Clear()
{
    // The prompter stays installed; only its script and records are emptied.
    answers_.clear();
    passwords_.clear();
    boxes_.clear();
    unanswered_ = 0;
    endRequests_ = 0;
    exitCode_ = 0;
    boxesAfterEnd_ = 0;
}
