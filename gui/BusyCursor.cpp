#include "BusyCursor.h"

#include "SessionEnd.h"
#include "StatementActivity.h"

#include <QApplication>
#include <QCursor>

#include <utility>

namespace BusyCursor {

namespace {

bool shown = false;
std::function<void()> duringStatements;

void Heard(StatementActivity::Event event)
{
    if (event == StatementActivity::Event::Finished)
        return;  // the cursor stays up until the handler ends: no flicker between statements
    if (!shown) {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        shown = true;
    }
    // The program is asked to end: the statement under way stops, and its
    // handler unwinds, before anything else the system brings is handled
    // (the end itself among them, which closes the windows once the
    // handler has ended; inside the statement it could not).
    if (Platform::SessionEndAsked())
        return;
    if (event == StatementActivity::Event::Running && duringStatements) {
        duringStatements();
        return;
    }
    // Repaints and timers only: no click or key reaches a window in the
    // middle of a statement.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

void FollowStatements() { StatementActivity::SetObserver(Heard); }

void Stop()
{
    StatementActivity::SetObserver({});
    HandlerEnded();
}

bool Shown() { return shown; }

void WhileStatementsRun(std::function<void()> work) { duringStatements = std::move(work); }

void HandlerEnded()
{
    if (!shown)
        return;
    shown = false;
    QApplication::restoreOverrideCursor();
}

}  // namespace BusyCursor
