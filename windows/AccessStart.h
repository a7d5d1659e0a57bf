#pragma once
// At start, before the word file is opened: an Access word list found at
// the database path is offered for conversion into a file of the program's
// own kind.

#include <QString>

class QObject;

// When the file at `databasePath` is an Access file, asks whether to convert
// it and, on Oui, converts it. Once the event loop runs (the main window is
// up), a box tells what was copied, unless `window` is gone by then. On
// Non, or when the conversion fails (after a box saying why), the file is
// left as it was, and opening it then fails as usual. True when the path
// now names a converted file (converted here, or meanwhile by another copy
// of the program): a new file under the old name.
bool OfferAccessConversion(const QString& databasePath, QObject* window);
