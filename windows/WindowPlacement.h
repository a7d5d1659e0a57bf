#pragma once
// Centring a window with its frame, title bar included, as Windows does.

class QPoint;
class QWidget;

// Moves the top-level `window` so that its whole frame is centred on
// `centre`. Before the window has a frame of its own, the frame of another
// shown window of the program stands in for it.
void CentreWindow(QWidget* window, const QPoint& centre);
