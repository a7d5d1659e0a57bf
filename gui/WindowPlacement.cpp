/*
 * Centres a window by its outer size, frame included. CentreWindow works with the best frame known
 * at the time, which may be none; CentreAgainOnceFramed then polls by timer until the window's own
 * frame appears, and runs the caller's callback once.
 */
#include "WindowPlacement.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMargins>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <memory>

namespace {

QMargins FrameOf(const QWidget* window)
{
    if (const QWindow* handle = window->windowHandle(); handle && window->isVisible())
        return handle->frameMargins();
    return {};
}

QMargins ExpectedFrame(const QWidget* window)
{
    const QMargins own = FrameOf(window);
    if (!own.isNull())
        return own;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        const QMargins frame = other != window ? FrameOf(other) : QMargins();
        if (!frame.isNull())
            return frame;
    }
    return {};
}

// How long after the show a frame is looked for, and how often.
constexpr qint64 kFrameWaitMilliseconds = 2000;
constexpr int kFrameLookMilliseconds = 20;

void LookForFrame(const QPointer<QWidget>& window, const std::function<void()>& centre,
                  const std::shared_ptr<QElapsedTimer>& clock)
{
    // A window destroyed or hidden meanwhile ends the polling.
    if (!window || !window->isVisible())
        return;
    if (!FrameOf(window).isNull()) {
        centre();
        return;
    }
    // The clock is shared by all the looks, so the two seconds count from the first request; after
    // them the callback is dropped.
    if (clock->elapsed() < kFrameWaitMilliseconds)
        QTimer::singleShot(kFrameLookMilliseconds, window,
                           [window, centre, clock] { LookForFrame(window, centre, clock); });
}

}  // namespace

void CentreAgainOnceFramed(QWidget* window, std::function<void()> centre)
{
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QTimer::singleShot(0, window, [window = QPointer<QWidget>(window), centre = std::move(centre), clock] {
        LookForFrame(window, centre, clock);
    });
}

void CentreWindow(QWidget* window, const QPoint& centre)
{
    const QMargins frame = ExpectedFrame(window);
    // With borders of 4 pixels, a 400-pixel window counts as 408 and its frame starts 204 left of
    // the centre.
    const int width = window->width() + frame.left() + frame.right();
    const int height = window->height() + frame.top() + frame.bottom();
    // The position of a top-level window is that of its frame.
    window->move(centre.x() - width / 2, centre.y() - height / 2);
}
