#pragma once
// Runs an event handler's work and tells the user, in a warning box, when it
// fails; the program goes on. A batch stopped by the user, and work whose
// statement was stopped (the batch given up in the middle of a statement,
// the end of the program asked), is no failure and needs no box. The busy cursor goes when the work ends.

#include <functional>

// Returns whether the work ran to its end.
bool RunHandler(const std::function<void()>& work);

// Whether some handler's work is under way: the program may be in the
// middle of it, in a repaint it allows, or in a box it shows.
bool HandlerRunning();
