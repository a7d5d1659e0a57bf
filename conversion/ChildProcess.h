#pragma once
// Running a piece of work whose library may crash on hostile input in a
// child process, so that a crash there ends only the child.

#include <QByteArray>

#include <functional>

enum class ChildResult {
    Done,         // the child ran the work and handed back its bytes
    Failed,       // the child crashed, or took longer than allowed, and was ended
    Unavailable,  // no child could be started (or not on this platform)
};

// Runs `work` in a copy of this process and hands back what it returned.
// The child ends without running any exit handler of the program.
ChildResult RunInChild(const std::function<QByteArray()>& work, int limitMs, QByteArray& result);
