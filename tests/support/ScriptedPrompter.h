#pragma once
// Message boxes answered in advance, and an end of the program that tests
// can see: each box's text, title and flags are recorded.

#include "Prompter.h"

#include <QList>
#include <QQueue>
#include <QString>

// Thrown by ScriptedPrompter::EndProgram: the program would have ended here.
// Deliberately not a std::exception, so that no handler of the program
// catches it.
struct ProgramEnded {
    int exitCode = 0;
};

class ScriptedPrompter : public Prompter {
public:
    struct Box {
        QString text;
        QString title;
        int flags = 0;
    };

    ScriptedPrompter();   // installs itself
    ~ScriptedPrompter() override;  // restores the plain prompter

    // The next box is closed with this button (vbOK, vbYes, vbNo).
    void Answer(int button) { answers_.enqueue(button); }

    int MsgBox(const QString& prompt, int buttons, const QString& title) override;
    void EndProgram(int exitCode) override;

    const QList<Box>& Boxes() const { return boxes_; }
    int UnansweredBoxes() const { return unanswered_; }
    int PendingAnswers() const { return static_cast<int>(answers_.size()); }
    bool Ended() const { return ended_; }
    void Clear();

private:
    QQueue<int> answers_;
    QList<Box> boxes_;
    int unanswered_ = 0;
    bool ended_ = false;
};
