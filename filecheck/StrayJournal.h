#pragma once
// A journal found beside a word file before the engine opens it, judged and
// settled so that the engine only ever plays a journal into the file it
// belongs to.
//
// The engine plays a hot journal (`BD.mdb-journal` with its header in
// place) into the file beside it, whoever wrote it: after a kill during a
// commit and a backup copied over BD.mdb, it would write the old list's
// pages into the restored one. The program's own journal can be told: its
// changes reach the file only during a commit (the cache does not spill),
// and every commit changes the first page (its change counter). So its hot
// journal holds the first page as it was, and the file's change counter is
// that one (no page written yet: the first page is then the same) or one
// more (the first page written, pages go in their order). A journal with
// no page to play only cuts the file back to the size it gives: it fits
// when the file has that size. Anything else is another file's journal.
//
// A journal whose header is gone (zeroed or empty) is played by no one and
// stays: it is taken away. Both happen only while the engine's own lock
// says that no other program holds the file: a journal that another
// program is writing is left alone.

#include <QString>

namespace ADODB {

struct JournalVerdict {
    enum class Kind {
        None,      // no journal, or one that another program holds
        Fits,      // the file's own: left for the engine to play
        Removed,   // a stale journal taken away
        SetAside,  // another file's: moved to `setAside`
        Stuck,     // another file's, that could not be moved away
    };
    Kind kind = Kind::None;
    QString setAside;  // SetAside: where the journal is now
};

// The program's own mark in its journal, which ties the journal to the
// file it belongs to. A journal's header fills a whole sector, and the
// engine reads only its first 28 bytes; the program writes, after them,
// where the commit's first page is about to go into the file, a mark of
// that page as it will be there: a journal of another file never matches
// the file beside it, even once all the commit's pages are in.
constexpr int kStampOffset = 28;
constexpr int kStampSize = 20;
// The mark of the first page `page` (`size` bytes) as it goes into the file.
void JournalStamp(const unsigned char* page, int size, unsigned char* stamp);

// Judges and settles the journal beside the word file at `path`.
JournalVerdict SettleStrayJournal(const QString& path);

// The name a journal of another file is moved to, beside `path`:
// "BD.mdb-journal.autre-liste-<date and time>", with a number after it
// when that name is taken.
QString SetAsideName(const QString& path);

}  // namespace ADODB
