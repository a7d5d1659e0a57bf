// tamberlune-mots: restores, replaces, converts from an Access file or
// writes out the word list of Tamberlune.

#include "AccessStarter.h"
#include "ChildWork.h"
#include "CommandLine.h"
#include "Console.h"
#include "Files.h"
#include "FormerWordFile.h"
#include "FrenchText.h"
#include "Places.h"
#include "PortableList.h"
#include "WordListTool.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    // A run started only to read a file apart from the tool, where the
    // system has it so.
    if (int exitCode = 0; RunAskedChildWork(argc, argv, exitCode))
        return exitCode;
    QCoreApplication app(argc, argv);
    // The devices outlive the streams, which write into them as they end.
    const std::unique_ptr<QIODevice> input = OpenStandardStream(StandardStream::Input);
    const std::unique_ptr<QIODevice> output = OpenStandardStream(StandardStream::Output);
    const std::unique_ptr<QIODevice> error = OpenStandardStream(StandardStream::Error);
    QTextStream in(input.get());
    QTextStream out(output.get());
    QTextStream err(error.get());
    // A name that is not text would come out as another name: another file
    // would be read or written.
    const ProgramArguments given = ReadProgramArguments(argc, argv);
    if (given.notText >= 0) {
        err << FrenchText::Punctuated(
                   QStringLiteral("tamberlune-mots : le nom « %1 » n'est pas écrit en UTF-8 ; renommez le fichier, "
                                  "puis recommencez. Rien n'a été changé.\n"))
                   .arg(given.arguments.at(given.notText));
        return ExitUsage;
    }
    ConvertAccessStarters();
    const ProgramFolder program = FindProgramFolder();
    if (program.path.isEmpty()) {
        err << FrenchText::Punctuated(
                   QStringLiteral("tamberlune-mots : le dossier du programme est introuvable (cherché par %1).\n"))
                   .arg(program.tried);
        return ExitNoWordFile;
    }
    const WordFileLocation location = LocateWordFile(program, UserDataFolder());
    if (location.path.isEmpty()) {
        err << FrenchText::Punctuated(QStringLiteral("tamberlune-mots : ")) << location.shown
            << FrenchText::Punctuated(QStringLiteral(" : ")) << EnsureWordFile(location) << '\n';
        return ExitNoWordFile;
    }
    const QStringList& arguments = given.arguments;
    if (!ToolHelpAsked(arguments)) {
        QString moveText;
        const FormerFile moved = MoveFormerWordFile(location, moveText);
        if (moved != FormerFile::None)
            err << QStringLiteral("tamberlune-mots") << FrenchText::Punctuated(QStringLiteral(" : ")) << moveText
                << '\n';
        err.flush();
        if (moved == FormerFile::InUse)
            return ExitInUse;
        if (moved == FormerFile::Failed)
            return ExitCannotWrite;
    }
    // A portable copy that cannot write its folder works on the user's own
    // list: said once, when that list was there already.
    const bool ownFileWasThere = Platform::NameTaken(location.path);
    if (!ToolHelpAsked(arguments) && ownFileWasThere) {
        if (const QString notice = PortableListNotice(location, true); !notice.isEmpty())
            err << QStringLiteral("tamberlune-mots") << FrenchText::Punctuated(QStringLiteral(" : "))
                << FrenchText::WithoutJoiners(notice) << '\n';
        err.flush();
    }
    const int code = RunWordListTool(arguments, location, in, out, err);
    if (!ownFileWasThere && Platform::NameTaken(location.path))
        PortableListNotice(location, false);
    return code;
}
