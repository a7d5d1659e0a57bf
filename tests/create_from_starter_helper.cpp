// Not a test: makes a word file from a starter file, for the tests that
// kill it part-way.
//   create_from_starter_helper <starter> <target>

#include "AccessStarter.h"
#include "WordFileLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3)
        return 2;
    ConvertAccessStarters();
    QDir().mkpath(QFileInfo(args[2]).path());
    QString error;
    if (!CreateFromStarter(args[1], args[2], &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
