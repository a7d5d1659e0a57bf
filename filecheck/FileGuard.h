#pragma once
// Keeps the connection from writing into a file that is no longer the one
// it opened.
//
// The engine trusts that its file changes only through engines that honour
// its locks, and keeps pages of it in memory between statements. Users do
// other things to BD.mdb while the program is open: they move it away and
// put another in its place, or copy a backup over it (`cp backup.mdb
// BD.mdb`), which keeps the file's identity and may even keep its change
// counter. Pages kept from before would then be written into the restored
// file and damage it, or a word would go into a file no longer at the path.
// So before each transaction the guard checks that the path still names the
// file opened and that it still holds a database, and has the engine forget
// the pages it kept, so that it reads the file as it is now. A complete word
// file put at the path in one step (an editor's save, a `mv`) is taken as
// the file from then on, as a copy over it is.
//
// A copy may also land while a transaction runs. Its changes stay in memory
// until the commit, so just before the commit the guard looks again: when
// the file is no longer as the transaction found it, the transaction is
// undone without a page written, and the file put there is read anew.
//
// The engine also keeps where each table starts, for as long as the
// schema's own counter in the header stays the same, and a copy may keep
// that counter while its tables lie elsewhere. So the guard notes the
// file's header, its time of last writing and its size as the connection
// last left it; when one differs, the file was changed outside the
// connection, which must then open it anew. The time and size also catch a
// copy that is the same as the file down to its header.

#include "Files.h"

#include <QString>

struct sqlite3;

namespace ADODB {

class FileGuard {
public:
    // Starts watching the file the engine has open at `path`.
    void Attach(sqlite3* db, const QString& path);
    void Detach();

    enum class Seen {
        Gone,       // the path names no file, or a file that holds no database
        Changed,    // changed since the connection last left it, another word file put at the path included
        Unchanged,  // as the connection left it, or not watched
    };
    // Judges the file; unless it is Gone, has the engine drop the pages it
    // kept.
    Seen Check();
    // Just before a commit, with the transaction's changes still in memory:
    // Unchanged when the file is the one the transaction began on, as it
    // was then; Gone when nothing is at the path; else Changed.
    Seen BeforeCommit() const;
    // Notes the header as the connection leaves the file, after its own
    // changes.
    void Note() noexcept;
    // The same just after a commit, taken only when the file is as that
    // commit left it: its change counter one more than before, or nothing
    // changed at all. A copy that landed while the commit wrote is then
    // read anew by the next statement instead of being taken for the
    // connection's own.
    void NoteCommitted() noexcept;

private:
    static constexpr int kHeaderSize = 100;
    // The header, read through the engine's own handle on the file.
    bool ReadHeader(char* header) const;

    sqlite3* db_ = nullptr;
    QString path_;
    Platform::EntryStatus opened_;  // the file as opened: its identity
    Platform::EntryStatus left_;    // as the connection last left it
    char seen_[kHeaderSize] = {};
    bool noted_ = false;
};

}  // namespace ADODB
