#pragma once
// Errors of the data access layer and the program's last-error record.
//
// Every failing operation of the layer fills the last-error record
// (number, source, description) and throws an AdoError carrying the same
// three values.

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

// The last-error record.
struct ErrRecord {
    long Number = 0;
    QString Source;
    QString Description;
    void Clear();
};

// The one last-error record of the program.
ErrRecord& Err();

class AdoError : public std::exception {
public:
    AdoError(long number, QString source, QString description);
    long Number() const noexcept { return number_; }
    const QString& Source() const noexcept { return source_; }
    const QString& Description() const noexcept { return description_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    long number_;
    QString source_;
    QString description_;
    std::string what_;
};

// Records the error as the last error and throws it.
[[noreturn]] void Raise(long number, const QString& source, const QString& description);

// The text shown to the user for an error: its description, then where it
// came from.
QString UserText(const AdoError& error);

}  // namespace ADODB
