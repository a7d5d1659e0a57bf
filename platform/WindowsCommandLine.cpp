#include "CommandLine.h"

#include <windows.h>

#include <shellapi.h>

ProgramArguments ReadProgramArguments(int argc, char* argv[])
{
    ProgramArguments read;
    int count = 0;
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!wide) {
        // Without the wide line (out of memory), the narrow one, as ASCII
        // is the same in both.
        for (int i = 1; i < argc; ++i)
            read.arguments << QString::fromLocal8Bit(argv[i]);
        return read;
    }
    for (int i = 1; i < count; ++i)
        read.arguments << QString::fromWCharArray(wide[i]);
    ::LocalFree(wide);
    return read;
}
