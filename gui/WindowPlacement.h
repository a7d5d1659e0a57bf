#pragma once
// Centring a window with its frame, title bar included, as Windows does.

#include <functional>

class QPoint;
class QWidget;

// Moves the top-level `window` so that its whole frame is centred on
// `centre`. Before the window has a frame of its own, the frame of another
// shown window of the program stands in for it.
void CentreWindow(QWidget* window, const QPoint& centre);

// Once `window` is shown: runs `centre` (which centres it again) as soon as
// the window system has drawn its frame, which a window manager does a
// moment after the window appears; the first centring could only guess
// the frame. Looks for a short while only, so that a window the user has
// moved stays where it is.
void CentreAgainOnceFramed(QWidget* window, std::function<void()> centre);
