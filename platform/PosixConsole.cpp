/*
 * Opens standard input for reading, or one of the outputs for unbuffered writing, as a QFile whose
 * destruction leaves the process's own descriptor open.
 */
#include "Console.h"

#include <QFile>

#include <unistd.h>

std::unique_ptr<QIODevice> OpenStandardStream(StandardStream which)
{
    auto file = std::make_unique<QFile>();
    if (which == StandardStream::Input)
        file->open(STDIN_FILENO, QIODevice::ReadOnly, QFileDevice::DontCloseHandle);
    else
        file->open(which == StandardStream::Output ? STDOUT_FILENO : STDERR_FILENO,
                   QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle);
    return file;
}
