#include "ChildWork.h"

#include "WindowsErrors.h"

#include <QString>

#include <cstring>
#include <thread>

#include <windows.h>

// Windows has no fork: the program's own executable is started again with
// the name of the work on its command line, reads its input on its
// standard input and writes what the work returned on its standard output.

namespace {

const char kAskWork[] = "--tamberlune-work-apart";

// Everything from `handle` until its writer closes it.
QByteArray ReadToEnd(HANDLE handle)
{
    QByteArray bytes;
    char buffer[1 << 16];
    DWORD got = 0;
    while (::ReadFile(handle, buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, static_cast<qsizetype>(got));
    return bytes;
}

bool WriteWhole(HANDLE handle, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        if (!::WriteFile(handle, bytes.constData() + done, static_cast<DWORD>(bytes.size() - done), &written, nullptr)
            || written == 0)
            return false;
        done += written;
    }
    return true;
}

std::wstring Quoted(const std::wstring& argument)
{
    // The program's path and a work's name hold no quote of their own.
    return L"\"" + argument + L"\"";
}

std::wstring OwnExecutable()
{
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (n == 0)
            return std::wstring();
        if (n < name.size()) {
            name.resize(n);
            return name;
        }
        name.resize(name.size() * 2);
    }
}

struct Pipe {
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    bool Make(bool childReads)
    {
        SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        if (!::CreatePipe(&read, &write, &inherit, 0))
            return false;
        // Only the child's end goes to the child.
        return ::SetHandleInformation(childReads ? write : read, HANDLE_FLAG_INHERIT, 0) != 0;
    }
    static void Close(HANDLE& handle)
    {
        if (handle)
            ::CloseHandle(handle);
        handle = nullptr;
    }
    ~Pipe()
    {
        Close(read);
        Close(write);
    }
};

}  // namespace

ChildResult RunInChild(const char* name, const QByteArray& input, int limitMs, QByteArray& result)
{
    result.clear();
    const std::wstring executable = OwnExecutable();
    if (executable.empty() || !FindChildWork(name))
        return ChildResult::Unavailable;
    Pipe in;
    Pipe out;
    if (!in.Make(true) || !out.Make(false))
        return ChildResult::Unavailable;

    std::wstring commandLine = Quoted(executable) + L" " + Platform::WideName(QString::fromLatin1(kAskWork)) + L" "
        + Quoted(Platform::WideName(QString::fromLatin1(name)));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in.read;
    startup.hStdOutput = out.write;
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION child{};
    if (!::CreateProcessW(executable.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                          nullptr, &startup, &child))
        return ChildResult::Unavailable;
    ::CloseHandle(child.hThread);
    Pipe::Close(in.read);
    Pipe::Close(out.write);

    // The output is read meanwhile, so that a child that writes much never
    // waits on a full pipe.
    QByteArray output;
    std::thread reader([&output, handle = out.read] { output = ReadToEnd(handle); });
    WriteWhole(in.write, input);
    Pipe::Close(in.write);

    bool ended = ::WaitForSingleObject(child.hProcess, static_cast<DWORD>(limitMs)) == WAIT_OBJECT_0;
    if (!ended) {
        ::TerminateProcess(child.hProcess, 1);
        ::WaitForSingleObject(child.hProcess, INFINITE);
    }
    reader.join();
    DWORD exitCode = 1;
    ::GetExitCodeProcess(child.hProcess, &exitCode);
    ::CloseHandle(child.hProcess);
    if (!ended || exitCode != 0)
        return ChildResult::Failed;
    result = output;
    return ChildResult::Done;
}

bool RunAskedChildWork(int argc, char* argv[], int& exitCode)
{
    if (argc != 3 || std::strcmp(argv[1], kAskWork) != 0)
        return false;
    // A crash ends the work without the system's report window, which
    // would hold the parent until its time is up.
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    const ChildWorkFunction work = FindChildWork(argv[2]);
    if (!work) {
        exitCode = 2;
        return true;
    }
    const QByteArray input = ReadToEnd(::GetStdHandle(STD_INPUT_HANDLE));
    const QByteArray output = work(input);
    exitCode = WriteWhole(::GetStdHandle(STD_OUTPUT_HANDLE), output) ? 0 : 1;
    return true;
}
