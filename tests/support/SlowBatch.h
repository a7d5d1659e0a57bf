#pragma once
// A batch of the main window slow enough that it lets events through and
// shows its progress window, with a test's own step once that window is
// up: the set-up of the tests of keys, clicks, presses and drops during a
// batch. In a header of its own, as MainWindowControls.h, since only the
// tests of the windows link Qt Widgets.

#include "BD_Access97_Lib.h"
#include "MainWindowControls.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <utility>

class SlowBatch : public QObject {
public:
    // Where the step is called from.
    enum class From {
        Events,     // the event loop, which the batch lets run between its statements
        Statement,  // the middle of a statement, when the program is not looking at its events
    };

    // From now until Stop, every statement first runs `eachStatement`,
    // which slows it down (and may count it). While the progress window
    // shows, `whileShown` is called until it returns true: every `interval`
    // from the events, or from a statement once the window has shown for
    // `interval`.
    SlowBatch(std::function<void(const QString& sql)> eachStatement, std::function<bool()> whileShown,
              From from = From::Events, std::chrono::milliseconds interval = std::chrono::milliseconds(10))
        : eachStatement_(std::move(eachStatement)), whileShown_(std::move(whileShown)), from_(from), interval_(interval)
    {
        BD_Access97_Lib::SetStatementObserver([this](const QString& sql) {
            eachStatement_(sql);
            if (from_ != From::Statement || done_ || !ShownProgressWindow())
                return;
            // Once a window manager has had the time to place the window.
            if (!shown_.isValid())
                shown_.start();
            if (shown_.elapsed() >= interval_.count())
                Look();
        });
        if (from_ == From::Events) {
            poll_.setInterval(interval_);
            connect(&poll_, &QTimer::timeout, this, [this] {
                if (!done_ && ShownProgressWindow())
                    Look();
            });
            poll_.start();
        }
    }
    ~SlowBatch() override { Stop(); }
    SlowBatch(const SlowBatch&) = delete;
    SlowBatch& operator=(const SlowBatch&) = delete;

    // The statements run at full speed again, and the step is no longer
    // called.
    void Stop()
    {
        poll_.stop();
        BD_Access97_Lib::SetStatementObserver({});
    }
    // Whether `whileShown` returned true.
    bool Done() const { return done_; }

private:
    void Look() { done_ = whileShown_(); }

    std::function<void(const QString&)> eachStatement_;
    std::function<bool()> whileShown_;
    From from_;
    std::chrono::milliseconds interval_;
    QTimer poll_;
    QElapsedTimer shown_;
    bool done_ = false;
};
