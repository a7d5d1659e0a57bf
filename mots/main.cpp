// tamberlune-mots: restores, replaces, converts from an Access file or
// writes out the word list of Tamberlune.

#include "AccessStarter.h"
#include "ProgramFolder.h"
#include "WordListTool.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream in(stdin);
    QTextStream out(stdout);
    QTextStream err(stderr);
    ConvertAccessStarters();
    const ProgramFolder program = FindProgramFolder();
    if (program.path.isEmpty()) {
        err << QStringLiteral("tamberlune-mots : le dossier du programme est introuvable (cherché par %1).\n")
                   .arg(program.tried);
        return ExitNoWordFile;
    }
    return RunWordListTool(QCoreApplication::arguments().mid(1), LocateWordFile(program, UserDataFolder()), in, out,
                           err);
}
