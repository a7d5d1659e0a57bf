#include "SignalClose.h"

#include "HandlerGuard.h"

#include <QApplication>
#include <QTimer>

namespace {

// A modal widget that refuses to close must not keep the program spinning.
constexpr int kMostModalsClosed = 100;
// How often to look again whether the handler under way has ended.
constexpr int kHandlerPollMilliseconds = 20;

}  // namespace

SignalClose::SignalClose(QObject* parent)
    : QObject(parent), watch_(std::make_unique<Platform::SessionEndWatch>([this] { OnSignal(); }))
{
    watch_->SetBusy(HandlerRunning);
}

SignalClose::~SignalClose() = default;

void SignalClose::SetMainWindow(QWidget* window)
{
    mainWindow_ = window;
    if (closeWanted_)
        QTimer::singleShot(0, this, &SignalClose::CloseNext);
}

void SignalClose::OnSignal()
{
    modalsClosed_ = 0;
    CloseNext();
}

void SignalClose::CloseNext()
{
    closeWanted_ = true;
    // Each modal widget's own event loop has to end before the code that
    // opened it goes on, so they are closed one at a time, from the front.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modalsClosed_ < kMostModalsClosed) {
        ++modalsClosed_;
        modal->close();
        QTimer::singleShot(0, this, &SignalClose::CloseNext);
        return;
    }
    if (!mainWindow_)
        return;  // SetMainWindow goes on from here
    // A handler that lets repaints through (a long batch, a wait for the
    // file) is still in the middle of its work: let it end first.
    if (HandlerRunning()) {
        QTimer::singleShot(kHandlerPollMilliseconds, this, &SignalClose::CloseNext);
        return;
    }
    mainWindow_->close();
}
