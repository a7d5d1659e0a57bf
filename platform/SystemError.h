#pragma once
// The system's reasons for a failure, in French, for the user. The same on
// every system: the platform layer reports its failures as <cerrno>
// numbers.

#include <QString>

// A French text for a system error number: "accès refusé", "plus de place
// sur le disque", ... and, for the others, the number with the system's own
// words.
QString SystemErrorText(int error);

// The text of errno as it is now.
QString LastSystemErrorText();
