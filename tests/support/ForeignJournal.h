#pragma once
// A hot journal of another word file, as a commit on that file would have
// left it after writing its first page: a header, then that file's first
// page as it was, with its checksum. Put beside a word file, the engine
// would play it into that file.

#include <QByteArray>
#include <QString>

QByteArray ForeignJournal(const QByteArray& otherFile);
