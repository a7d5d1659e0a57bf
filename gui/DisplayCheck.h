#pragma once
// Telling the user, in one line and with a failure status, that there is no
// graphical display, where the toolkit itself would abort with its own
// English text.

#include <QString>

// Before the application is made: when the platform needs a display and
// neither DISPLAY nor WAYLAND_DISPLAY names one, writes the program's line
// to the error output and returns false. Otherwise watches the making of
// the application for a display named but out of reach, which ends the
// program with the same line and the status 1; DisplayReached stops the
// watch once the application is made.
bool ExpectDisplay(int argc, char* argv[]);
void DisplayReached();

// The line written.
QString NoDisplayText();
