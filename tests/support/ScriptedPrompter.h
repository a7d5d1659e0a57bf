#pragma once
// Message boxes answered in advance, and an end of the program that tests
// can see: each box's text, title and flags are recorded (a box that asks
// for a password is marked so), and so is the
// request to end the program, which then returns to its caller (the
// program's code does nothing after it).

#include "Prompter.h"

#include <QList>
#include <QQueue>
#include <QString>

#include <utility>

class ScriptedPrompter : public Prompter {
public:
    struct Box {
        QString text;
        QString title;
        int flags = 0;
        bool asksPassword = false;
    };

    ScriptedPrompter();            // installs itself
    ~ScriptedPrompter() override;  // restores the plain prompter

    // The next box is closed with this button (vbOK, vbYes, vbNo).
    void Answer(int button) { answers_.enqueue(button); }
    // The next box that asks for a password is closed with OK, this typed,
    // or with Annuler.
    void AnswerPassword(const QString& password) { passwords_.enqueue({true, password}); }
    void CancelPassword() { passwords_.enqueue({false, QString()}); }

    int MsgBox(const QString& prompt, int buttons, const QString& title) override;
    PasswordAnswer AskPassword(const QString& prompt, const QString& title, QString& password) override;
    void EndProgram(int exitCode) override;

    const QList<Box>& Boxes() const { return boxes_; }
    int UnansweredBoxes() const { return unanswered_; }
    int PendingAnswers() const { return static_cast<int>(answers_.size() + passwords_.size()); }
    // How often the program asked to end, and the code it gave last.
    int EndRequests() const { return endRequests_; }
    bool Ended() const { return endRequests_ > 0; }
    int ExitCode() const { return exitCode_; }
    // Boxes shown after the program asked to end: none should be.
    int BoxesAfterEnd() const { return boxesAfterEnd_; }
    void Clear();

private:
    QQueue<int> answers_;
    QQueue<std::pair<bool, QString>> passwords_;
    QList<Box> boxes_;
    int unanswered_ = 0;
    int endRequests_ = 0;
    int exitCode_ = 0;
    int boxesAfterEnd_ = 0;
};
