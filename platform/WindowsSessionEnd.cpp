#include "SessionEnd.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <utility>

#include <windows.h>

namespace Platform {

namespace {

// Windows ends the process as soon as the window that got WM_ENDSESSION
// answers it, and a console's handler as soon as it returns: the program
// closes within that time or not at all. Windows waits about five seconds.
constexpr int kCloseWithinMs = 4000;

// The watch whose program is told; one at a time, as with signals.
struct Target {
    QPointer<QObject> receiver;
    std::function<void()>* onEnd = nullptr;
    std::function<bool()>* busy = nullptr;
    HANDLE closed = nullptr;  // set once the program's event loop has ended
};
Target target;

// Runs the program's closing, then lets its events run until its last
// window has closed (or the time is up), so that the word file is closed
// before the system ends the process. The application's quit does not
// reach a loop run inside the system's message: the last window's closing
// is what tells the end (the signal is asked by name, Qt Core knowing no
// windows; a program without windows has no such signal, and waits for
// the time only if it has no end of its own).
void CloseAndWait()
{
    if (!target.onEnd)
        return;
    QEventLoop closing;
    QCoreApplication* application = QCoreApplication::instance();
    if (application && application->metaObject()->indexOfSignal("lastWindowClosed()") >= 0)
        QObject::connect(application, SIGNAL(lastWindowClosed()), &closing, SLOT(quit()));
    QObject::connect(application, &QCoreApplication::aboutToQuit, &closing, &QEventLoop::quit);
    QTimer::singleShot(kCloseWithinMs, &closing, &QEventLoop::quit);
    (*target.onEnd)();
    closing.exec();
}

// The program's closing, run from the event loop once the work under way
// has unwound, as a signal's.
void CloseFromTheEventLoop()
{
    QObject* receiver = target.receiver.data();
    if (!receiver || !target.onEnd)
        return;
    std::function<void()>* onEnd = target.onEnd;
    QMetaObject::invokeMethod(
        receiver, [onEnd] { (*onEnd)(); }, Qt::QueuedConnection);
}

// The messages of the end of the session, as the windows of the program
// get them: WM_QUERYENDSESSION is answered yes (the program has nothing to
// save that it has not written); WM_ENDSESSION with a true wParam means the
// session does end, and the program closes as on SIGHUP.
class EndSessionFilter : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override
    {
        if (eventType != "windows_generic_MSG" || !message)
            return false;
        const MSG* msg = static_cast<const MSG*>(message);
        if (msg->message == WM_QUERYENDSESSION) {
            // Asked already now: a statement under way (this message may
            // come in the middle of one, through its passes of events)
            // stops, and its handler unwinds, before the end itself comes.
            // Were the end to come inside the statement, the program could
            // not close before the system ends it.
            if (!handled_)
                AskSessionEnd();
            if (result)
                *result = TRUE;
            return true;
        }
        if (msg->message == WM_ENDSESSION) {
            if (!handled_ && msg->wParam) {
                handled_ = true;
                AskSessionEnd();
                // In the middle of a statement, the windows cannot close
                // until it has stopped, which it does once this returns.
                if (target.busy && *target.busy && (*target.busy)())
                    CloseFromTheEventLoop();
                else
                    CloseAndWait();
            } else if (!handled_) {
                // Another program refused: the session goes on, and so does
                // this one.
                ClearSessionEndAsked();
            }
            if (result)
                *result = 0;
            return true;
        }
        return false;
    }

private:
    // Every top-level window gets the message; the program closes once.
    bool handled_ = false;
};

// A console's Ctrl+C, Ctrl+Break, closing, logoff and shutdown, in a thread
// of the system's own: handed to the event loop, as a signal's byte is.
BOOL WINAPI OnConsoleEvent(DWORD event)
{
    if (!target.receiver || !target.onEnd)
        return FALSE;
    AskSessionEnd();
    CloseFromTheEventLoop();
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT)
        return TRUE;  // the program goes on to its own end
    // The system ends the process when this returns: wait for the program.
    if (target.closed)
        ::WaitForSingleObject(target.closed, kCloseWithinMs);
    return TRUE;
}

}  // namespace

struct SessionEndWatch::State {
    std::function<void()> onEnd;
    std::function<bool()> busy;
    std::unique_ptr<QObject> receiver;
    std::unique_ptr<EndSessionFilter> filter;
    HANDLE closed = nullptr;
};

SessionEndWatch::SessionEndWatch(std::function<void()> onEnd) : state_(std::make_unique<State>())
{
    state_->onEnd = std::move(onEnd);
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return;
    state_->receiver = std::make_unique<QObject>();
    state_->filter = std::make_unique<EndSessionFilter>();
    state_->closed = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    const HANDLE closed = state_->closed;
    QObject::connect(application, &QCoreApplication::aboutToQuit, state_->receiver.get(), [closed] {
        if (closed)
            ::SetEvent(closed);
    });
    target.receiver = state_->receiver.get();
    target.onEnd = &state_->onEnd;
    target.closed = closed;
    application->installNativeEventFilter(state_->filter.get());
    ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

SessionEndWatch::~SessionEndWatch()
{
    if (!state_->filter)
        return;
    ::SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeNativeEventFilter(state_->filter.get());
    if (state_->closed)
        ::SetEvent(state_->closed);
    target = Target();
    state_->receiver.reset();
    if (state_->closed)
        ::CloseHandle(state_->closed);
}

bool SessionEndWatch::Watching() const { return state_->filter != nullptr; }

void SessionEndWatch::SetBusy(std::function<bool()> busy)
{
    state_->busy = std::move(busy);
    if (state_->filter)
        target.busy = &state_->busy;
}

}  // namespace Platform
