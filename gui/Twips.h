#pragma once
// Control positions and sizes are given in twips, 1440 to the inch: 15 to
// a pixel at 96 dots per inch, scaled with the screen's resolution and with
// the window font when the desktop's font is larger than the drawn one.

#include <QRect>

class QWidget;

int TwipsToPixels(int twips);
QRect TwipsRect(int left, int top, int width, int height);
