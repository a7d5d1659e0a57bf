#pragma once
// The busy cursor, shown while a statement waits for another program's lock
// or runs long, and taken away when the handler that ran it ends. The
// windows repaint meanwhile.

namespace BusyCursor {

// Starts following the statements of the connection; Stop stops.
void FollowStatements();
void Stop();

// Whether the busy cursor is up now.
bool Shown();

// Takes the busy cursor away, if it is up: the end of a handler.
void HandlerEnded();

}  // namespace BusyCursor
