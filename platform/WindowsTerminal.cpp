#include "Terminal.h"

#include <string>

#include <windows.h>

namespace Platform {

namespace {

// A line longer than any password: the rest of it is read and dropped.
constexpr std::size_t kLongestLine = 1024;

HANDLE consoleInput = nullptr;
DWORD savedMode = 0;

// Ctrl+C, Ctrl+Break or the console's closing while the echo is off: it is
// set back on, and the system's own handling ends the program as always.
BOOL WINAPI RestoreOnBreak(DWORD)
{
    ::SetConsoleMode(consoleInput, savedMode);
    return FALSE;
}

void Write(HANDLE output, const std::wstring& text)
{
    if (output == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    ::WriteConsoleW(output, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

void Wipe(std::wstring& line)
{
    volatile wchar_t* characters = line.data();
    for (std::size_t i = 0; i < line.size(); ++i)
        characters[i] = 0;
    line.clear();
}

}  // namespace

SecretRead ReadSecret(const QString& prompt, QString& secret)
{
    secret.clear();
    const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    if (input == nullptr || input == INVALID_HANDLE_VALUE || !::GetConsoleMode(input, &savedMode))
        return SecretRead::NoTerminal;
    consoleInput = input;
    // The prompt goes to the console itself, even when the outputs are sent
    // to a file.
    const HANDLE output = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, 0, nullptr);
    ::SetConsoleCtrlHandler(RestoreOnBreak, TRUE);
    ::SetConsoleMode(input, (savedMode | ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT) & ~DWORD(ENABLE_ECHO_INPUT));
    Write(output, prompt.toStdWString());

    std::wstring line;
    SecretRead outcome = SecretRead::Cancelled;
    for (;;) {
        wchar_t character = 0;
        DWORD got = 0;
        if (!::ReadConsoleW(input, &character, 1, &got, nullptr) || got == 0)
            break;
        // Ctrl+Z, the console's end of input.
        if (character == L'\x1A')
            break;
        if (character == L'\n') {
            outcome = SecretRead::Read;
            break;
        }
        if (character != L'\r' && line.size() < kLongestLine)
            line.push_back(character);
    }

    ::SetConsoleMode(input, savedMode);
    ::SetConsoleCtrlHandler(RestoreOnBreak, FALSE);
    // The line's end typed was not shown.
    Write(output, L"\r\n");
    if (output != INVALID_HANDLE_VALUE)
        ::CloseHandle(output);
    if (outcome == SecretRead::Read)
        secret = QString::fromStdWString(line);
    Wipe(line);
    return outcome;
}

}  // namespace Platform
