#include "Twips.h"

#include "WindowFont.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace {

double PixelsPerTwip()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    return (dpi > 0 ? dpi : 96.0) / 1440.0 * LayoutScale();
}

}  // namespace

int TwipsToPixels(int twips) { return static_cast<int>(std::lround(twips * PixelsPerTwip())); }

QRect TwipsRect(int left, int top, int width, int height)
{
    const int x = TwipsToPixels(left);
    const int y = TwipsToPixels(top);
    // Right and bottom edges are rounded on their own, so that controls that
    // meet in twips still meet in pixels.
    return QRect(x, y, TwipsToPixels(left + width) - x, TwipsToPixels(top + height) - y);
}
