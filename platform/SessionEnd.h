#pragma once
// The system asking the program to end: at the end of the session
// (logout), on `kill` or on Ctrl+C in a terminal (SIGHUP, SIGTERM, SIGINT
// on POSIX). What the system asks is handed to the event loop: `onEnd`
// runs as ordinary program code, never inside a signal handler. A request
// that the user had the program ignore from its start (nohup) stays
// ignored.

#include <functional>
#include <memory>

namespace Platform {

// Whether the system has asked the program to end. Set at once, by the
// request itself, before the event loop hears of it, so that a wait that
// does not run the event loop can give up on it, and a box asked for
// afterwards need not be shown. Safe to call from a signal handler.
bool SessionEndAsked() noexcept;
void AskSessionEnd() noexcept;
// For the tests, which ask it again and again, and for a session end that
// was asked and then given up (Windows asks every program first).
void ClearSessionEndAsked() noexcept;

class SessionEndWatch {
public:
    // Starts watching; `onEnd` runs from the event loop of the thread that
    // makes the watch, once for each request (several requests close
    // together may run it once). Watching stops, and the system's defaults
    // come back, when the object goes.
    explicit SessionEndWatch(std::function<void()> onEnd);
    ~SessionEndWatch();
    SessionEndWatch(const SessionEndWatch&) = delete;
    SessionEndWatch& operator=(const SessionEndWatch&) = delete;

    // Whether the system's requests are watched at all.
    bool Watching() const;

    // Tells whether the program is in the middle of work that has to end
    // before its windows can close (a long statement, which lets the
    // system's messages through). Windows may bring the end of the session
    // in the middle of such work: the program then hands the end to its
    // event loop, as a signal's, rather than wait for a closing that
    // cannot come until the work has unwound.
    void SetBusy(std::function<bool()> busy);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace Platform
