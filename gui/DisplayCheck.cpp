#include "DisplayCheck.h"

#include "FrenchText.h"

#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Only X11 and Wayland need a display server that may be missing.
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)

// The platforms named for this run: the -platform argument, else
// QT_QPA_PLATFORM; each may be a list ("wayland;xcb") with options
// ("xcb:nograb").
QStringList NamedPlatforms(int argc, char* argv[])
{
    QString named = qEnvironmentVariable("QT_QPA_PLATFORM");
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            named = QString::fromLocal8Bit(argv[i + 1]);
    }
    QStringList names;
    for (const QString& entry : named.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        names << entry.section(QLatin1Char(':'), 0, 0).trimmed();
    return names;
}

// Whether each platform named needs a display server; with none named the
// toolkit takes one that does.
bool NeedsDisplay(const QStringList& platforms)
{
    for (const QString& name : platforms) {
        if (name != QLatin1String("xcb") && !name.startsWith(QLatin1String("wayland")))
            return false;
    }
    return true;
}

void WriteNoDisplay()
{
    const QByteArray line = NoDisplayText().toUtf8() + '\n';
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    std::fflush(stderr);
}

QtMessageHandler previousHandler = nullptr;
bool displayOutOfReach = false;

// The toolkit's messages while the application is made. Those that say the
// display named could not be reached are held back; the fatal one that
// follows them becomes the program's line and its end.
void Heard(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("could not connect to display"))
        || message.contains(QLatin1String("Failed to create wl_display"))) {
        displayOutOfReach = true;
        return;
    }
    if (displayOutOfReach && type == QtFatalMsg) {
        WriteNoDisplay();
        std::_Exit(1);
    }
    if (displayOutOfReach && message.contains(QLatin1String("platform plugin")))
        return;  // the toolkit's own account of the same failure
    if (previousHandler) {
        previousHandler(type, context, message);
        return;
    }
    const QByteArray line = qFormatLogMessage(type, context, message).toLocal8Bit() + '\n';
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
}

#endif

}  // namespace

QString NoDisplayText()
{
    return FrenchText::Punctuated(
        QStringLiteral("tamberlune : aucun affichage graphique n'est disponible (DISPLAY ou WAYLAND_DISPLAY)."));
}

bool ExpectDisplay(int argc, char* argv[])
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    if (NeedsDisplay(NamedPlatforms(argc, argv)) && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        WriteNoDisplay();
        return false;
    }
    displayOutOfReach = false;
    previousHandler = qInstallMessageHandler(Heard);
#else
    Q_UNUSED(argc);
    Q_UNUSED(argv);
#endif
    return true;
}

void DisplayReached()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    qInstallMessageHandler(previousHandler);
    previousHandler = nullptr;
#endif
}
