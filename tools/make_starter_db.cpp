// Creates a BD.mdb holding the word table and a starter list of words.
//
//   make_starter_db [--if-missing] <word list> <BD.mdb>
//
// With --if-missing an existing file is left exactly as it is. The word
// list may also be an Access word file (its table tblMots): its words are
// copied with their keys and flags, and the Access file is only read.

#include "AccessConversion.h"
#include "ChildWork.h"
#include "ConversionTexts.h"
#include "FileProbe.h"
#include "FrenchText.h"
#include "NewWordFile.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char* argv[])
{
    // An Access list is read apart, which on Windows starts this tool again.
    if (int exitCode = 0; RunAskedChildWork(argc, argv, exitCode))
        return exitCode;
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    const bool ifMissing = args.removeAll(QStringLiteral("--if-missing")) > 0;
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: make_starter_db [--if-missing] <word list> <BD.mdb>\n");
        return 2;
    }
    const QString& listPath = args.at(0);
    const QString& target = args.at(1);
    if (QFileInfo::exists(target)) {
        if (ifMissing) {
            std::printf("%s is already there: kept as it is\n", qPrintable(target));
            return 0;
        }
        std::fprintf(stderr, "%s already exists; not overwritten\n", qPrintable(target));
        return 1;
    }
    if (ADODB::ProbeFile(listPath) == ADODB::FileKind::Access) {
        ConversionReport report;
        if (!ConvertAccessFile(listPath, target, report)) {
            std::fprintf(stderr, "make_starter_db: %s\n",
                         qPrintable(FrenchText::WithoutJoiners(ConversionFailure(report))));
            return 1;
        }
        std::printf("%s created from %s\n%s\n", qPrintable(target), qPrintable(listPath),
                    qPrintable(FrenchText::WithoutJoiners(ConversionSummary(report))));
        return 0;
    }
    std::vector<ListedWord> words;
    QString error;
    if (!ReadWordList(listPath, words, &error) || !CreateWordFile(target, words, &error)) {
        std::fprintf(stderr, "make_starter_db: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("%s created with %zu words\n", qPrintable(target), words.size());
    return 0;
}
