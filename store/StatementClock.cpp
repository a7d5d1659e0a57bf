#include "StatementClock.h"

#include "StatementActivity.h"

namespace ADODB {

namespace {

using Clock = StatementClock::Clock;
using StatementActivity::Event;

// A statement tells that it runs long once it has run this long, and then
// again every so often.
constexpr auto kLongStatement = std::chrono::milliseconds(100);
constexpr auto kRunningInterval = std::chrono::milliseconds(20);

// A statement whose start is not taken yet.
constexpr Clock::time_point kNotStarted = Clock::time_point::min();

// Tells the windows, and never lets anything they throw reach the engine.
void Tell(Event event) noexcept
{
    try {
        StatementActivity::Notify(event);
    } catch (...) {
    }
}

}  // namespace

StatementClock::Span::Span(StatementClock& clock) : clock_(clock)
{
    clock_.start_ = kNotStarted;
    clock_.reported_ = false;
}

StatementClock::Span::~Span()
{
    if (clock_.reported_)
        Tell(Event::Finished);
    clock_.reported_ = false;
}

void StatementClock::TakeStart(Clock::time_point now)
{
    if (start_ == kNotStarted)
        start_ = now;
}

std::chrono::milliseconds StatementClock::Waited(int attempt)
{
    const auto now = Clock::now();
    TakeStart(now);
    if (attempt == 0)
        waitStart_ = now;
    return std::chrono::duration_cast<std::chrono::milliseconds>(now - waitStart_);
}

void StatementClock::TellWaiting()
{
    reported_ = true;
    Tell(Event::Waiting);
}

void StatementClock::Progress()
{
    const auto now = Clock::now();
    TakeStart(now);
    if (now - start_ >= kLongStatement && now - lastRunning_ >= kRunningInterval) {
        lastRunning_ = now;
        reported_ = true;
        Tell(Event::Running);
    }
}

}  // namespace ADODB
