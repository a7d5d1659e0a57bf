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

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace Platform
