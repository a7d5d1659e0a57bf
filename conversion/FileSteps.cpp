/*
 * Links, copies and compares files on top of the platform layer, reporting failure through return
 * values. The link refusal is one flag for the whole process, and lasts until it is set back.
 */
#include "FileSteps.h"

#include <QFile>

#include <cerrno>

namespace FileSteps {

using Platform::NameResult;

namespace {

bool hardLinksRefused = false;

}  // namespace

void RefuseHardLinks(bool refuse) { hardLinksRefused = refuse; }

NameResult AddName(const QString& from, const QString& to)
{
    if (hardLinksRefused)
        return NameResult::Unsupported;
    return Platform::AddName(from, to);
}

NameResult CopyWhole(const QString& from, const QString& to, const QString& through)
{
    // QFile::copy refuses an existing target, so a leftover temporary file would make every later
    // copy fail.
    QFile::remove(through);
    const NameResult result = !QFile::copy(from, through) ? NameResult::Failed
        : Platform::FlushFile(through)                    ? Platform::RenameWithoutReplacing(through, to)
                                                          : NameResult::Failed;
    if (result != NameResult::Done) {
        // The system's error tells why; the clean-up must not replace it.
        const int error = errno;
        QFile::remove(through);
        errno = error;
    }
    return result;
}

bool SameBytes(const QString& a, const QString& b)
{
    QFile first(a), second(b);
    // Files of different sizes are told apart without reading them; one that cannot be opened
    // equals nothing.
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly) || first.size() != second.size())
        return false;
    while (!first.atEnd()) {
        if (first.read(1 << 16) != second.read(1 << 16))
            return false;
    }
    return true;
}

bool SameFile(const QString& a, const QString& b)
{
    Platform::EntryStatus first;
    Platform::EntryStatus second;
    // A name that cannot be examined matches nothing, not even itself.
    return Platform::Examine(a, first) && Platform::Examine(b, second) && first.identity == second.identity;
}

}  // namespace FileSteps
