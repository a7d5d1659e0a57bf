#pragma once
// Another program on a word file: the engine's own shell, holding a
// transaction on it for a while, as a program reading or writing it would.

#include <QProcess>
#include <QString>

class OtherProgram {
public:
    enum class Hold { Reading, Writing };

    OtherProgram() = default;
    ~OtherProgram();
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    // Starts it; once this returns true, it holds the file (for reading, or
    // for writing, which keeps every reader out) for `ms` milliseconds.
    bool Start(const QString& path, Hold hold, int ms);
    // Waits for it to let go and end.
    bool Finish();

private:
    QProcess process_;
};
