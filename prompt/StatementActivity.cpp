/*
 * Keeps one observer for the whole process and calls it directly; while none is installed,
 * notifications do nothing.
 */
#include "StatementActivity.h"

#include <utility>

namespace StatementActivity {

namespace {

Observer& Current()
{
    static Observer observer;
    return observer;
}

}  // namespace

void SetObserver(Observer observer) { Current() = std::move(observer); }

void Notify(Event event)
{
    if (Current())
        Current()(event);
}

}  // namespace StatementActivity
