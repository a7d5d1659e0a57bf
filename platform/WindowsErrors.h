#pragma once
// For the Windows implementation files: the program's paths as the wide
// (UTF-16) names of the system, and the system's error codes told as the
// <cerrno> numbers that the rest of the program reads.

#include <QString>

#include <string>

namespace Platform {

// `path` with the system's separators, as UTF-16: accents and every other
// character reach the system as they are.
std::wstring WideName(const QString& path);

// The <cerrno> number for a system error code (GetLastError()).
int ErrnoOf(unsigned long error);

// Sets errno for the system error code, and returns false.
bool FailWith(unsigned long error);
bool FailWithLastError();

}  // namespace Platform
