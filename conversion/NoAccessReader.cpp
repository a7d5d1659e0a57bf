#include "AccessWords.h"

// The build without libmdb (Windows): no Access file can be read, and the
// callers say so and change nothing.

bool AccessReaderAvailable() { return false; }

AccessWordTable ReadAccessWords(const QString&, const QString&)
{
    AccessWordTable table;
    table.outcome = AccessReadOutcome::NoReader;
    return table;
}
