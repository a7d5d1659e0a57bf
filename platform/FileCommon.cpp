#include "Files.h"

// What an open file does the same way on every system: its life as an
// object, and reading to the end through the system's own Read.

namespace Platform {

File::~File() { Close(); }

File::File(File&& other) noexcept : handle_(other.handle_) { other.handle_ = -1; }

File& File::operator=(File&& other) noexcept
{
    if (this != &other) {
        Close();
        handle_ = other.handle_;
        other.handle_ = -1;
    }
    return *this;
}

bool File::ReadAll(QByteArray& bytes)
{
    char buffer[1 << 16];
    for (;;) {
        const qint64 n = Read(buffer, sizeof buffer);
        if (n == 0)
            return true;
        if (n < 0)
            return false;
        bytes.append(buffer, static_cast<qsizetype>(n));
    }
}

}  // namespace Platform
