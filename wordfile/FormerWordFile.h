#pragma once
// The word file an installed program once kept beside itself, in its bin/
// folder (an older version did so wherever that folder could be written:
// ~/.local/bin/BD.mdb). The first run that finds it there, and nothing yet
// in the user's own place, moves it there, once, and says so.

#include "WordFileLocation.h"

#include <QString>

enum class FormerFile {
    None,    // nothing to move: no such file, or the user's own place holds one already
    Moved,   // moved to the user's own place
    InUse,   // another program has it open: moving it would lose what it writes
    Failed,  // it could not be moved
};

// Moves `location.former` to `location.path` when it should be; `text`
// says, in French, what was done or why not.
FormerFile MoveFormerWordFile(const WordFileLocation& location, QString& text);
