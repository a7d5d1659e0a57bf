#pragma once
// A portable copy whose folder cannot be written (a CD, a locked stick)
// opens the user's own word file, made from the list beside it when the
// user has none yet. When the user has one already (from an installed
// copy, or another portable one), that one is opened, and the list beside
// the program is not: the user is told so once for each such list, with
// which list is used, why, and how to take the other.

#include "WordFileLocation.h"

#include <QString>

// Whether the user's own word file is opened in place of a list lying
// beside a portable copy: `location` names the user's file, and a word
// file or an Access file lies beside the program.
bool PortableListLeftAside(const WordFileLocation& location);

// What the user is to be told, the first time, when the user's own file
// was there already (`ownFileWasThere`) and is opened in place of the list
// beside the program; else the empty text. Either way, that list is noted
// as told (beside the user's file), so that nothing is said of it again;
// a list the user's file is made from now is noted too.
QString PortableListNotice(const WordFileLocation& location, bool ownFileWasThere);
