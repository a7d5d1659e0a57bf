#include "Console.h"

#include <QByteArray>
#include <QString>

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

class StandardHandle : public QIODevice {
public:
    explicit StandardHandle(DWORD which) : handle_(::GetStdHandle(which))
    {
        DWORD mode = 0;
        console_ = handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle_, &mode) != 0;
    }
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
    bool console_ = false;
    QByteArray pending_;
};

}  // namespace

std::unique_ptr<QIODevice> OpenStandardStream(StandardStream which)
{
    auto device =
        std::make_unique<StandardHandle>(which == StandardStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    device->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    return device;
}
