// Measures how many sentences of the starter list read as French: the share
// of sentences whose two noun-adjective pairs both agree, made by the real
// sentence batch over a fresh word file.
//
//   measure_agreement <word list> <grammar> [<sentences per batch> [<batches>]]
//
// Each batch runs with its own seed (1, 2, ...), so that the figures can be
// made again.

#include "BD_Access97_Lib.h"
#include "NewWordFile.h"
#include "SentenceGenerator.h"
#include "WordGrammar.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() < 2 || args.size() > 4) {
        std::fprintf(stderr, "usage: measure_agreement <word list> <grammar> [<sentences per batch> [<batches>]]\n");
        return 2;
    }
    const int perBatch = args.size() > 2 ? args[2].toInt() : 200;
    const int batches = args.size() > 3 ? args[3].toInt() : 20;

    std::vector<ListedWord> words;
    WordGrammar grammar;
    QString error;
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("BD.mdb"));
    if (!ReadWordList(args[0], words, &error) || !ReadWordGrammar(args[1], grammar, &error)
        || !CreateWordFile(path, words, &error)) {
        std::fprintf(stderr, "measure_agreement: %s\n", qPrintable(error));
        return 1;
    }
    int counts[4] = {};
    for (const ListedWord& word : words)
        ++counts[word.type];
    const int fullSentences = std::min({counts[1] / 2, counts[2] / 2, counts[3]});
    std::printf("%d nouns, %d adjectives (%d the same in both genders), %d verbs: %d full sentences in one batch\n",
                counts[1], counts[2],
                static_cast<int>(
                    std::count(grammar.adjectiveGender.cbegin(), grammar.adjectiveGender.cend(), QStringLiteral("mf"))),
                counts[3], fullSentences);

    BD_Access97_Lib::OpenDatabase(path);
    SentenceGenerator generator;
    int agreeing = 0;
    int lowest = perBatch;
    for (int batch = 1; batch <= batches; ++batch) {
        generator.Random().Seed(static_cast<quint32>(batch));
        const QStringList sentences =
            generator.GenerateSentences(QString::number(perBatch)).split(QStringLiteral("\r\n"));
        const int inBatch = static_cast<int>(std::count_if(
            sentences.cbegin(), sentences.cend(), [&](const QString& s) { return SentenceAgrees(grammar, s); }));
        agreeing += inBatch;
        lowest = std::min(lowest, inBatch);
    }
    BD_Access97_Lib::CloseDatabase();
    std::printf("%d batches of %d sentences: both pairs agree in %.1f %% (lowest batch %.1f %%)\n", batches, perBatch,
                100.0 * agreeing / (batches * perBatch), 100.0 * lowest / perBatch);
    return 0;
}
