#pragma once
// Running a piece of work whose library may crash on hostile input apart
// from the program, so that a crash there ends only that work.
//
// A piece of work takes bytes and hands back bytes, and is known by a name
// registered when the program starts (a static registration beside the
// work). So an implementation may run it in a copy of this process (fork,
// on POSIX), or start the program's own executable again and ask it for
// the work by name (RunAskedChildWork), or, where it can do neither, say
// Unavailable and let the caller run it in the process.

#include <QByteArray>

enum class ChildResult {
    Done,         // the work ran apart and handed back its bytes
    Failed,       // it crashed, or took longer than allowed, and was ended
    Unavailable,  // it could not be run apart (the caller may run it itself)
};

using ChildWorkFunction = QByteArray (*)(const QByteArray& input);

// Makes `work` known under `name` (a fixed text that outlives the program).
// Returns true, for use in a static initializer.
bool RegisterChildWork(const char* name, ChildWorkFunction work);

// The work registered under `name`, or null; for the implementations.
ChildWorkFunction FindChildWork(const char* name);

// Runs the work `name` on `input` apart from this process, ending it after
// `limitMs`, and hands back what it returned. The work writes nothing on
// the standard output or error (what a library writes there is not for the
// user), and ends without running any exit handler of the program.
ChildResult RunInChild(const char* name, const QByteArray& input, int limitMs, QByteArray& result);

// Called first thing by each program's start: when this run of the program
// was started only to do a piece of work for another (an implementation
// that starts the executable again), does it, sets `exitCode` and returns
// true; the program then ends at once with that code. Otherwise (always,
// where the work runs in a copy of the process) returns false.
bool RunAskedChildWork(int argc, char* argv[], int& exitCode);
