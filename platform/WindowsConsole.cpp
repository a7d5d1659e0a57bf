#include "Console.h"

#include <QByteArray>
#include <QString>

#include <cstring>

#include <windows.h>

namespace {

// The length of the start of `bytes` that ends with a whole UTF-8
// character: what is left is the first part of one that a later write
// completes.
qsizetype WholeCharacters(const QByteArray& bytes)
{
    qsizetype start = bytes.size();
    int following = 0;
    while (start > 0 && following < 3 && (static_cast<uchar>(bytes[start - 1]) & 0xC0) == 0x80) {
        --start;
        ++following;
    }
    if (start == 0)
        return bytes.size();
    const auto lead = static_cast<uchar>(bytes[start - 1]);
    const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return length > following + 1 ? start - 1 : bytes.size();
}

// Whether a standard handle is a console's (rather than a pipe's or a
// file's).
bool IsConsole(HANDLE handle)
{
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) != 0;
}

class StandardHandle : public QIODevice {
public:
    explicit StandardHandle(DWORD which) : handle_(::GetStdHandle(which)), console_(IsConsole(handle_)) {}
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        // A program started without the stream (a window's program) has
        // nowhere to write: the text goes, as into a closed output.
        if (handle_ == nullptr || handle_ == INVALID_HANDLE_VALUE)
            return size;
        if (!console_)
            return WriteBytes(data, size) ? size : -1;
        pending_.append(data, static_cast<qsizetype>(size));
        const qsizetype whole = WholeCharacters(pending_);
        const QString text = QString::fromUtf8(pending_.constData(), whole);
        pending_.remove(0, whole);
        return WriteText(text) ? size : -1;
    }

private:
    bool WriteBytes(const char* data, qint64 size)
    {
        while (size > 0) {
            DWORD written = 0;
            const auto part = static_cast<DWORD>(size < (1 << 30) ? size : (1 << 30));
            if (!::WriteFile(handle_, data, part, &written, nullptr) || written == 0)
                return false;
            data += written;
            size -= written;
        }
        return true;
    }
    bool WriteText(const QString& text)
    {
        const auto* units = reinterpret_cast<const wchar_t*>(text.utf16());
        qsizetype left = text.size();
        while (left > 0) {
            DWORD written = 0;
            // Consoles take a bounded write at a time.
            auto part = static_cast<DWORD>(left < 8192 ? left : 8192);
            if (part < left && QChar::isHighSurrogate(units[part - 1]))
                --part;
            if (!::WriteConsoleW(handle_, units, part, &written, nullptr) || written == 0)
                return false;
            units += written;
            left -= written;
        }
        return true;
    }

    HANDLE handle_;
    bool console_;
    QByteArray pending_;
};

// The standard input. Typed at a console, the text is read as Unicode
// (wide console reads), so that what the user types reaches the program as
// typed whatever the console's code page, and it ends, as a console's input
// does on Windows, with Ctrl+Z (then Entrée, which sends the line); from a
// pipe or a file, the bytes come as they are.
class StandardInput : public QIODevice {
public:
    StandardInput() : handle_(::GetStdHandle(STD_INPUT_HANDLE)), console_(IsConsole(handle_)) {}
    bool isSequential() const override { return true; }

protected:
    qint64 writeData(const char*, qint64) override { return -1; }
    qint64 readData(char* data, qint64 size) override
    {
        // A program started without the stream reads nothing, as from an
        // empty file.
        if (handle_ == nullptr || handle_ == INVALID_HANDLE_VALUE || size <= 0)
            return 0;
        if (!console_)
            return ReadBytes(data, size);
        while (ready_.isEmpty() && !ended_)
            if (!ReadLine())
                return -1;
        const qsizetype count = ready_.size() < size ? ready_.size() : static_cast<qsizetype>(size);
        std::memcpy(data, ready_.constData(), static_cast<size_t>(count));
        ready_.remove(0, count);
        return count;
    }

private:
    qint64 ReadBytes(char* data, qint64 size)
    {
        DWORD read = 0;
        const auto part = static_cast<DWORD>(size < (1 << 30) ? size : (1 << 30));
        if (::ReadFile(handle_, data, part, &read, nullptr))
            return read;
        // The writing end of a pipe closed: the end of the input.
        return ::GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;
    }
    // One read from the console (a line, as the console sends one), added
    // to what is ready in UTF-8; false when the console cannot be read.
    bool ReadLine()
    {
        wchar_t units[4096];
        DWORD read = 0;
        if (!::ReadConsoleW(handle_, units, 4096, &read, nullptr))
            return false;
        QString text = held_ + QString::fromWCharArray(units, static_cast<qsizetype>(read));
        held_.clear();
        if (const qsizetype end = text.indexOf(QChar(0x1A)); end >= 0 || read == 0) {
            ended_ = true;
            if (end >= 0)
                text.truncate(end);
        } else if (!text.isEmpty() && text.back().isHighSurrogate()) {
            // A character in two units, the second of which comes next.
            held_ = text.back();
            text.chop(1);
        }
        ready_.append(text.toUtf8());
        return true;
    }

    HANDLE handle_;
    bool console_;
    bool ended_ = false;
    QString held_;
    QByteArray ready_;
};

}  // namespace

std::unique_ptr<QIODevice> OpenStandardStream(StandardStream which)
{
    if (which == StandardStream::Input) {
        auto input = std::make_unique<StandardInput>();
        input->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        return input;
    }
    auto device =
        std::make_unique<StandardHandle>(which == StandardStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    device->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    return device;
}
