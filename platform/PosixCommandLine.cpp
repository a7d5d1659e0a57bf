#include "CommandLine.h"

#include <QUtf8StringView>

ProgramArguments ReadProgramArguments(int argc, char* argv[])
{
    ProgramArguments read;
    for (int i = 1; i < argc; ++i) {
        // A name that is not UTF-8 would come out as another name.
        if (read.notText < 0 && !QUtf8StringView(argv[i]).isValidUtf8())
            read.notText = read.arguments.size();
        read.arguments << QString::fromUtf8(argv[i]);
    }
    return read;
}
