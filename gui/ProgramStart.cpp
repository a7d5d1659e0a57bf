#include "ProgramStart.h"

#include "AccessStarter.h"
#include "ChildWork.h"
#include "DisplayCheck.h"
#include "ProgramLook.h"
#include "QtPrompter.h"
#include "SignalClose.h"
#include "Translations.h"
#include "frmMain.h"

#include <QApplication>

int RunProgram(int argc, char* argv[])
{
    // A run started only to read a file apart from the program, where the
    // system has it so.
    if (int exitCode = 0; RunAskedChildWork(argc, argv, exitCode))
        return exitCode;
    if (!ExpectDisplay(argc, argv))
        return 1;
    QApplication app(argc, argv);
    DisplayReached();
    QApplication::setApplicationName(QStringLiteral("Tamberlune"));
    QApplication::setApplicationVersion(QStringLiteral("1.00"));
    QApplication::setOrganizationName(QStringLiteral("Tamberlune"));
    QGuiApplication::setDesktopFileName(QStringLiteral("tamberlune"));
    InstallProgramLook();
    LoadFrenchToolkitTexts(app);

    static QtPrompter prompter;
    InstallPrompter(&prompter);
    // Before anything of the start: an end asked while a starter list is
    // converted, while the start waits for the word file or shows its box
    // ends the program as that box's closing would.
    SignalClose signalClose;
    ConvertAccessStarters();
    if (Platform::SessionEndAsked())
        return 0;

    frmMain window;
    signalClose.SetMainWindow(&window);
    window.show();
    return QApplication::exec();
}
