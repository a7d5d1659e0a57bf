/*
 * Centres a window by its outer size, borrowing another window's frame margins while its own are
 * unknown.
 */
#include "WindowPlacement.h"

#include <QApplication>
#include <QMargins>
#include <QWidget>
#include <QWindow>

namespace {

QMargins FrameOf(const QWidget* window)
{
    if (const QWindow* handle = window->windowHandle(); handle && window->isVisible())
        return handle->frameMargins();
    return {};
}

// Tries the window's own frame, then the first shown window with one; with neither, the margins
// are zero.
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

}  // namespace

void CentreWindow(QWidget* window, const QPoint& centre)
{
    // With 8-pixel side margins, a 400-pixel window counts as 416 wide; centred on x = 500, its
    // frame starts at 292.
    const QMargins frame = ExpectedFrame(window);
    const int width = window->width() + frame.left() + frame.right();
    const int height = window->height() + frame.top() + frame.bottom();
    // The position of a top-level window is that of its frame.
    window->move(centre.x() - width / 2, centre.y() - height / 2);
}
