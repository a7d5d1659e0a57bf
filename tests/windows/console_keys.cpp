// console_keys KEYS COMMAND: types KEYS into the console this helper runs
// in, one key at a time as a user would (a carriage return is Entrée,
// U+001A is Ctrl+Z), then runs COMMAND with that console as its standard
// input, and ends with its exit status. The keys are in the console's
// input before the command starts, so that it reads them whatever its
// timing. It needs a console: under Wine, a terminal (script(1)).

#include <windows.h>

#include <cwchar>

namespace {

KEY_EVENT_RECORD Key(wchar_t character, bool down)
{
    KEY_EVENT_RECORD key{};
    key.bKeyDown = down ? TRUE : FALSE;
    key.wRepeatCount = 1;
    key.uChar.UnicodeChar = character;
    if (character == L'\r')
        key.wVirtualKeyCode = VK_RETURN;
    else if (character == L'\t')
        key.wVirtualKeyCode = VK_TAB;
    else if (character == 0x1A) {
        key.wVirtualKeyCode = 'Z';
        key.dwControlKeyState = LEFT_CTRL_PRESSED;
    }
    return key;
}

}  // namespace

int wmain(int argc, wchar_t* argv[])
{
    if (argc != 3)
        return 100;
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const HANDLE console = ::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                         &inherited, OPEN_EXISTING, 0, nullptr);
    DWORD mode = 0;
    if (console == INVALID_HANDLE_VALUE || !::GetConsoleMode(console, &mode))
        return 101;
    for (const wchar_t* character = argv[1]; *character != L'\0'; ++character) {
        INPUT_RECORD records[2]{};
        for (int i = 0; i < 2; ++i) {
            records[i].EventType = KEY_EVENT;
            records[i].Event.KeyEvent = Key(*character, i == 0);
        }
        DWORD written = 0;
        if (!::WriteConsoleInputW(console, records, 2, &written) || written != 2)
            return 102;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = console;
    startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, argv[2], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
        return 103;
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 104;
    ::GetExitCodeProcess(process.hProcess, &status);
    return static_cast<int>(status);
}
