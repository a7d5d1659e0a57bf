#pragma once
// The files and folders of the system, as the program needs them: what a
// name leads to, a file's identity, files opened always in binary, flushed
// to the disk, named and renamed in one step, and the in-use mark (a lock
// on one byte range). One implementation per system (PosixFiles.cpp, ...).
//
// Every function that fails leaves why in errno, as a <cerrno> number
// (ENOENT, EACCES, EPERM, EEXIST, ENOSPC, EROFS, EISDIR, EIO, ...): a
// system with codes of its own has them mapped to these, so that the code
// above tells the user the same reasons everywhere (SystemErrorText).
//
// Paths are the program's QString paths; the implementation turns them
// into the system's own names (QFile::encodeName on POSIX, wide names on
// Windows).

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace Platform {

// What a name leads to, links followed.
enum class EntryKind {
    None,     // nothing, or it could not be asked (errno tells which)
    Folder,   // a folder
    Regular,  // a plain file
    Special,  // a pipe, a device, a socket: never a word file
};

// Which file a name led to, to tell later whether it still leads to the
// same one. An opaque value: equal for two names of one file, different for
// two files that exist together. Its parts mean what the implementation
// makes them mean (device and inode on POSIX; volume serial number and file
// index on Windows). A default value is unknown and equals no identity, not
// even itself: so the implementation gives a known identity whenever
// Examine or File::Status succeeds, and the code above takes an unknown one
// for another file.
class FileIdentity {
public:
    FileIdentity() = default;
    FileIdentity(quint64 volume, quint64 fileHigh, quint64 fileLow)
        : volume_(volume), fileHigh_(fileHigh), fileLow_(fileLow), known_(true)
    {
    }

    bool IsKnown() const { return known_; }
    friend bool operator==(const FileIdentity& a, const FileIdentity& b)
    {
        return a.known_ && b.known_ && a.volume_ == b.volume_ && a.fileHigh_ == b.fileHigh_ && a.fileLow_ == b.fileLow_;
    }
    friend bool operator!=(const FileIdentity& a, const FileIdentity& b) { return !(a == b); }

private:
    quint64 volume_ = 0;
    quint64 fileHigh_ = 0;
    quint64 fileLow_ = 0;
    bool known_ = false;
};

// What the system tells of a name, links followed.
struct EntryStatus {
    EntryKind kind = EntryKind::None;
    FileIdentity identity;
    qint64 modifiedNs = 0;  // time of last writing, in nanoseconds; 0 where not told
    qint64 size = 0;        // in bytes
};

// Fills `status` for what `path` leads to. False when there is nothing
// there or it cannot be asked: errno is ENOENT for nothing, EACCES when a
// folder on the way may not be searched.
bool Examine(const QString& path, EntryStatus& status);

// Whether the name itself exists: a file, a folder, or a link, even one
// that leads nowhere. Never follows the link. When it is false, errno is
// ENOENT if the name is free, else why it could not be asked.
bool NameTaken(const QString& path);

// Whether this process may create, rename and remove names in the folder
// (judged with the process's effective rights). On false, errno tells why.
bool FolderWritable(const QString& folder);

// Whether the user who started this process may read, or write, the file.
bool MayRead(const QString& path);
bool MayWrite(const QString& path);

// An open file of the system, always in binary: no byte is ever changed or
// taken for the end of the text on the way in or out. Other handles on the
// same file, this program's or another's, may read, write, rename and
// remove it meanwhile. Closed when the object goes.
class File {
public:
    enum class Mode {
        Read,             // an existing file, for reading
        ReadNoWait,       // the same, but opening never waits: a pipe without a writer or a device opens at once
        ReadWriteNoWait,  // an existing file, for reading and writing, opening never waits
        Write,            // an existing file, pipe or device, written from its start as it is
        WriteEmptied,     // an existing file, emptied first
        CreateNew,        // a new file, with the rights new files get; fails with EEXIST when the name is taken
    };

    File() = default;
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;

    bool Open(const QString& path, Mode mode);
    bool IsOpen() const;

    // What the open file is, and its identity, asked of the open handle.
    bool Status(EntryStatus& status) const;

    // Up to `size` bytes at the current place: how many, 0 at the end, -1
    // on failure. An interrupted read is taken up again.
    qint64 Read(char* data, qint64 size);
    // Everything from the current place to the end.
    bool ReadAll(QByteArray& bytes);
    // All of the bytes, or false.
    bool WriteAll(const char* data, qint64 size);
    bool WriteAll(const QByteArray& bytes) { return WriteAll(bytes.constData(), bytes.size()); }

    // Writes the file's data through to the disk.
    bool Flush();
    // Closes the file; false when the system reports that its last writes
    // failed. Closing a closed file does nothing and succeeds.
    bool Close();
    // Leaves the handle open until the process ends, whatever becomes of
    // this object: a lock held through it stays as long as the process.
    void KeepOpenUntilExit();

    // The in-use mark: a lock on `length` bytes from `offset`, which may lie
    // past the end of the file. It belongs to this open file, not to the
    // process: it neither disturbs nor is disturbed by the locks that other
    // handles of this process hold (the database engine's), and goes when
    // this file is closed. Never waits.
    enum class Lock { Shared, Exclusive };
    enum class Locked {
        Taken,   // the lock is held
        Busy,    // another open file holds a lock in the way
        Failed,  // the system refused (errno tells why)
    };
    Locked LockRange(qint64 offset, qint64 length, Lock lock);

    // Whether `lock` could be taken now (Taken), without keeping it and
    // without disturbing locks held. Where the system cannot ask, the lock
    // is taken and given back at once: another process trying for it in
    // that moment is told Busy, as it would be by a holder. On Busy,
    // `holder` (when given) is the process id of one that holds a lock in
    // the way, or 0 where the system cannot tell (OFD locks on Linux do not
    // name their owner).
    Locked TestRange(qint64 offset, qint64 length, Lock lock, qint64* holder = nullptr) const;

private:
    qintptr handle_ = -1;  // the system's descriptor or handle
};

// Writes the data of the file at `path` through to the disk.
bool FlushFile(const QString& path);

// Writes the folder's list of names (a rename, a new name made in it)
// through to the disk. A no-op that succeeds where the system has no such
// step or does it with the rename itself.
bool FlushFolder(const QString& folder);

enum class NameResult {
    Done,
    Taken,        // a file is at the new name already, and stays
    Unsupported,  // the file system has no such names (AddName)
    Failed,       // errno tells why
};

// Gives the file `existing` a second name `name` (a hard link), never
// replacing a file there.
NameResult AddName(const QString& existing, const QString& name);

// Renames `from` to `to`, only when no name `to` exists: the file is
// created under its name without replacing another. Where the system
// cannot refuse by itself, the check comes just before the rename.
NameResult RenameWithoutReplacing(const QString& from, const QString& to);

// Puts `from` in the place of `to` in one step: at every moment `to` names
// either the old file or the new one. `to` need not exist.
bool ReplaceInOneStep(const QString& from, const QString& to);

// Whether ReplaceInOneStep can put a file in the place of one that a handle
// (of this process or another) holds open: true on POSIX; false on
// Windows, which refuses the rename while any handle is open.
bool OpenFilesReplaceable();

// Removes the name `path` (not a folder).
bool RemoveName(const QString& path);

// Gives `to` the access rights of `from`, and its owner and group where
// this user may (where the system has such rights; else does nothing and
// succeeds). Fails only when the rights could not be given.
bool CopyRights(const QString& from, const QString& to);

}  // namespace Platform
