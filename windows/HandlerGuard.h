#pragma once
// Runs an event handler's work and tells the user, in a warning box, when it
// fails; the program goes on.

#include <functional>

// Returns whether the work ran to its end.
bool RunHandler(const std::function<void()>& work);
