#pragma once
// The busy cursor, shown while a statement waits for another program's lock
// or runs long, and taken away when the handler that ran it ends. The
// windows repaint meanwhile.

#include <functional>

namespace BusyCursor {

// Starts following the statements of the connection; Stop stops.
void FollowStatements();
void Stop();

// Whether the busy cursor is up now.
bool Shown();

// Takes the busy cursor away, if it is up: the end of a handler.
void HandlerEnded();

// What runs, instead of the repaints alone, while a statement runs long
// (every few milliseconds): a batch's window shows and takes Annuler then.
// An empty function goes back to the repaints.
void WhileStatementsRun(std::function<void()> work);

}  // namespace BusyCursor
