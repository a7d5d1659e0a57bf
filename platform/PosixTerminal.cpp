#include "Terminal.h"

#include <cerrno>
#include <csignal>
#include <string>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace Platform {

namespace {

// A line longer than any password: the rest of it is read and dropped.
constexpr std::size_t kLongestLine = 1024;

// The signals that end a program at a terminal: the echo is set back on
// before they do.
constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

int terminalInput = -1;
struct termios savedMode;
struct sigaction savedActions[sizeof kEndSignals / sizeof kEndSignals[0]];

extern "C" void RestoreAndResignal(int number)
{
    // Only async-signal-safe calls here.
    ::tcsetattr(terminalInput, TCSANOW, &savedMode);
    for (std::size_t i = 0; i < sizeof kEndSignals / sizeof kEndSignals[0]; ++i) {
        if (kEndSignals[i] == number)
            ::sigaction(number, &savedActions[i], nullptr);
    }
    // Delivered once this handler returns, as if it had never run.
    ::raise(number);
}

void WriteAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        done += written;
    }
}

// Overwrites the bytes of the line before they are given back to the heap.
void Wipe(std::string& line)
{
    volatile char* bytes = line.data();
    for (std::size_t i = 0; i < line.size(); ++i)
        bytes[i] = 0;
    line.clear();
}

}  // namespace

SecretRead ReadSecret(const QString& prompt, QString& secret)
{
    secret.clear();
    if (!::isatty(STDIN_FILENO) || ::tcgetattr(STDIN_FILENO, &savedMode) != 0)
        return SecretRead::NoTerminal;
    terminalInput = STDIN_FILENO;
    // The prompt goes to the terminal itself, even when the outputs are
    // sent to a file.
    int output = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    const bool ownOutput = output >= 0;
    if (!ownOutput)
        output = STDERR_FILENO;

    struct sigaction action = {};
    action.sa_handler = RestoreAndResignal;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < sizeof kEndSignals / sizeof kEndSignals[0]; ++i) {
        ::sigaction(kEndSignals[i], nullptr, &savedActions[i]);
        if (savedActions[i].sa_handler != SIG_IGN)
            ::sigaction(kEndSignals[i], &action, nullptr);
    }
    struct termios hidden = savedMode;
    hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL);
    hidden.c_lflag |= ICANON;
    // What was typed before the prompt would be taken for the secret.
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden);
    WriteAll(output, prompt.toUtf8());

    std::string line;
    SecretRead outcome = SecretRead::Cancelled;
    for (;;) {
        char byte = 0;
        const ssize_t got = ::read(STDIN_FILENO, &byte, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        if (byte == '\n') {
            outcome = SecretRead::Read;
            break;
        }
        if (line.size() < kLongestLine)
            line.push_back(byte);
    }

    ::tcsetattr(STDIN_FILENO, TCSANOW, &savedMode);
    for (std::size_t i = 0; i < sizeof kEndSignals / sizeof kEndSignals[0]; ++i) {
        struct sigaction current = {};
        if (::sigaction(kEndSignals[i], nullptr, &current) == 0 && current.sa_handler == RestoreAndResignal)
            ::sigaction(kEndSignals[i], &savedActions[i], nullptr);
    }
    // The line's end typed was not shown.
    WriteAll(output, QByteArrayLiteral("\n"));
    if (ownOutput)
        ::close(output);
    if (outcome == SecretRead::Read) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        secret = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    }
    Wipe(line);
    return outcome;
}

}  // namespace Platform
