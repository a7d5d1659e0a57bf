#include "EngineCallbacks.h"

#include "SessionEnd.h"
#include "StatementActivity.h"

#include <sqlite3.h>

#include <algorithm>
#include <thread>

namespace ADODB {

namespace {

// Virtual machine steps between two looks at the clock.
constexpr int kProgressSteps = 1000;

}  // namespace

void EngineCallbacks::Install(sqlite3* db)
{
    sqlite3_busy_handler(db, &EngineCallbacks::OnBusy, this);
    sqlite3_progress_handler(db, kProgressSteps, &EngineCallbacks::OnProgress, this);
}

int EngineCallbacks::OnBusy(void* self, int attempt)
{
    auto* callbacks = static_cast<EngineCallbacks*>(self);
    const auto waited = callbacks->clock_.Waited(attempt);
    // The program asked to end waits no longer.
    if (waited >= callbacks->waitLimit_ || Platform::SessionEndAsked())
        return 0;
    callbacks->clock_.TellWaiting();
    static constexpr int kDelays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    constexpr int kSteps = static_cast<int>(sizeof kDelays / sizeof kDelays[0]);
    const auto delay = std::chrono::milliseconds(attempt < kSteps ? kDelays[attempt] : 100);
    std::this_thread::sleep_for(std::min(delay, callbacks->waitLimit_ - waited));
    return 1;
}

int EngineCallbacks::OnProgress(void* self)
{
    auto* callbacks = static_cast<EngineCallbacks*>(self);
    callbacks->clock_.Progress();
    // The end of the program asked, or the batch given up in the windows
    // meanwhile: the statement stops now, and fails as stopped; the
    // transaction it was in is undone, having written nothing into the file.
    return Platform::SessionEndAsked() || StatementActivity::StopAsked() ? 1 : 0;
}

}  // namespace ADODB
