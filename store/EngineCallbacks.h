#pragma once
// The engine's calls back while a statement runs on a handle: when another
// program holds the file (busy), and every so many steps of its virtual
// machine (progress), when a statement asked to stop is interrupted. Both keep the statement clock; the commit's own
// call back is the commit check's (CommitCheck.h).

#include "StatementClock.h"

#include <chrono>

struct sqlite3;

namespace ADODB {

class EngineCallbacks {
public:
    // Installs both on `db`.
    void Install(sqlite3* db);

    // How long a statement waits for another program holding the file.
    void SetWaitLimit(std::chrono::milliseconds limit) { waitLimit_ = limit; }
    StatementClock& Clock() { return clock_; }

private:
    // Waits a little and asks the engine to try again, until the wait
    // limit or the end of the session.
    static int OnBusy(void* self, int attempt);
    // Every so many steps: the clock, and whether the statement is to
    // stop (the end of the session, or the windows asking it).
    static int OnProgress(void* self);

    StatementClock clock_;
    std::chrono::milliseconds waitLimit_{5000};
};

}  // namespace ADODB
