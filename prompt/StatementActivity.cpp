/*
 * Holds one observer and one stop flag for the whole process; asking for a stop only sets the
 * flag, which running code must poll.
 */
#include "StatementActivity.h"

#include <utility>

namespace StatementActivity {

namespace {

bool stopAsked = false;

Observer& Current()
{
    static Observer observer;
    return observer;
}

}  // namespace

void SetObserver(Observer observer) { Current() = std::move(observer); }

void Notify(Event event)
{
    // Calling an empty std::function would throw.
    if (Current())
        Current()(event);
}

void AskStop(bool stop) { stopAsked = stop; }

bool StopAsked() { return stopAsked; }

}  // namespace StatementActivity
