#pragma once
// At start, before the word file is opened: an Access word list found at
// the database path, or the user's own Access list from which their word
// file is to be made, is offered for conversion into a file of the
// program's own kind.

#include <QString>

class QObject;

enum class AccessStart {
    NotAccess,  // nothing to convert: the word file is opened as it is
    Converted,  // the word file is now a converted one (here, or meanwhile by another copy)
    Ended,      // Non, or the conversion failed: the program has ended (after a box saying why)
};

// When the file at `databasePath` is an Access file, asks whether to convert
// it where it is and, on Oui, converts it (the Access file kept beside it),
// first asking for its database password when it has one.
// Once the event loop runs (the main window is up), a box tells what was
// copied, unless `window` is gone by then. On Non, on Annuler in the box of
// the password, or when the conversion fails (a wrong password among other
// reasons), the file is left as it was, a box says so, and the program ends.
AccessStart OfferAccessConversion(const QString& databasePath, QObject* window);

// The same for the user's own Access list `accessList`, from which their
// missing word file `wordFile` is to be made; the list itself stays where
// it is.
AccessStart OfferOwnListConversion(const QString& accessList, const QString& wordFile, QObject* window);
