#pragma once
// Errors of the data access layer and the program's last-error record.
//
// Every failing operation of the layer fills the last-error record
// (number, source, description, kind) and throws an AdoError carrying the
// same values. The kind tells code what went wrong; the description tells
// the user, in French.

#include <QString>
#include <exception>
#include <string>

namespace ADODB {

// Error numbers, those of the data access component the program was
// written against where one exists.
enum ErrorNumber : long {
    adErrInvalidArgument = 3001,
    adErrNoCurrentRecord = 3021,
    adErrItemNotFound = 3265,
    adErrObjectClosed = 3704,
    adErrObjectOpen = 3705,
    adErrProviderNotFound = 3706,
    adErrInvalidConnection = 3709,
    adErrEngine = -2147467259,  // 0x80004005, a failure reported by the engine
};

// What went wrong, for code to act on.
enum class ErrorKind {
    None,
    Usage,        // the layer used the wrong way (closed object, no row, ...)
    Engine,       // any other refusal of the engine
    Missing,      // no file at the path
    Folder,       // the path names a folder
    NotAFile,     // a pipe, socket or device
    Unreadable,   // no right to read the file
    PathTooLong,  // longer than the engine takes
    NotADatabase,
    AccessFile,  // an Access (Jet) file
    ProviderNotFound,
    Busy,                  // another program holds the file
    ReadOnly,              // the file cannot be written
    ReadOnlyFolder,        // the file's folder cannot be written
    FileGone,              // deleted, moved or replaced while open
    ReplacedWhileWriting,  // another file or a copy put in its place during a transaction; with the detail
                           // kDuringCommitWrites, while the commit wrote its pages: the copy may hold some
    Damaged,
    DiskFull,
    InputOutput,
    OutOfMemory,
    TooBig,
    MissingTable,
    MissingColumn,
    Layout,     // a column of the table is not as the program needs it
    Duplicate,  // the word is stored with this type already
    Stopped,    // the program stopped the statement: the end asked, or the batch given up
};

// The last-error record.
struct ErrRecord {
    long Number = 0;
    QString Source;
    QString Description;
    ErrorKind Kind = ErrorKind::None;
    void Clear();
};

// The one last-error record of the program.
ErrRecord& Err();

class AdoError : public std::exception {
public:
    AdoError(long number, QString source, QString description, ErrorKind kind = ErrorKind::Usage);
    long Number() const noexcept { return number_; }
    const QString& Source() const noexcept { return source_; }
    const QString& Description() const noexcept { return description_; }
    ErrorKind Kind() const noexcept { return kind_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    long number_;
    QString source_;
    QString description_;
    ErrorKind kind_;
    std::string what_;
};

// Records the error as the last error and throws it.
[[noreturn]] void Raise(long number, const QString& source, const QString& description,
                        ErrorKind kind = ErrorKind::Usage);
// The same for an error already made.
[[noreturn]] void Raise(const AdoError& error);

// The objects named as the source of the layer's own errors.
QString ConnectionSource();
QString RecordsetSource();
QString FieldSource();

// The text shown to the user for an error: its description, then where it
// came from.
QString UserText(const AdoError& error);

}  // namespace ADODB
