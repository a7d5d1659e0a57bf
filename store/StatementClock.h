#pragma once
// The long-statement clock: how long the statement now running has run and
// waited, and what it told the windows through StatementActivity (that it
// waits for another program, that it runs long, and once it is over that
// it is done).

#include <chrono>

namespace ADODB {

class StatementClock {
public:
    using Clock = std::chrono::steady_clock;

    // The span of one statement: what it tells the windows ends with it.
    class Span {
    public:
        explicit Span(StatementClock& clock);
        ~Span();
        Span(const Span&) = delete;
        Span& operator=(const Span&) = delete;

    private:
        StatementClock& clock_;
    };

    // The engine found the file held by another program, at this attempt
    // of the wait (0 for the first): how long the wait has lasted.
    std::chrono::milliseconds Waited(int attempt);
    // Tells the windows that the statement waits.
    void TellWaiting();
    // The engine ran a few steps more: tells the windows, every so often,
    // that a statement running long still runs.
    void Progress();

private:
    // Most statements end before the engine first calls back, and reading
    // the clock for each of them would cost a good part of a short
    // statement: the first call back, for a wait or for progress, takes
    // the start instead.
    void TakeStart(Clock::time_point now);

    // When the statement began, when it last told that it runs, when its
    // present wait began, whether it told anything.
    Clock::time_point start_{};
    Clock::time_point lastRunning_{};
    Clock::time_point waitStart_{};
    bool reported_ = false;
};

}  // namespace ADODB
