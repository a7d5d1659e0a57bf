#pragma once
// A word file in a fresh temporary folder, and direct reading of its rows
// to check what the program left in it.

#include "NewWordFile.h"
#include "WordTable.h"

#include <QString>
#include <QTemporaryDir>

#include <vector>

// A few words of each type: the usual small fixture.
std::vector<ListedWord> SmallWordList();

// "Nom1".., "Adj1".., "Verbe1"..: as many words of each type as asked.
std::vector<ListedWord> NumberedWords(int nouns, int adjectives, int verbs);

struct StoredRow {
    qint64 id = 0;
    QString mot;
    qint64 idType = 0;
    qint64 disponible = 0;
    bool operator==(const StoredRow& other) const
    {
        return id == other.id && mot == other.mot && idType == other.idType && disponible == other.disponible;
    }
};

class TempDatabase {
public:
    // A BD.mdb holding these words, in a new folder (whose name may be
    // chosen, to test unusual folder names).
    explicit TempDatabase(const std::vector<ListedWord>& words = {}, const QString& folderName = QString());

    const QString& Folder() const { return folder_; }
    const QString& Path() const { return path_; }

    // Every row, by ID, read with the engine directly.
    std::vector<StoredRow> Rows() const;
    // Runs statements with the engine directly, to set a case up.
    void Exec(const QString& sql) const;
    // "ok" when the file is sound.
    QString IntegrityCheck() const;
    QByteArray Bytes() const;

    // Opens the program's connection on this file (provider 4.0).
    void Open() const;

private:
    QTemporaryDir dir_;
    QString folder_;
    QString path_;
};

// A word file with the program's connection open on it, dropped with it.
class OpenWordFile : public TempDatabase {
public:
    explicit OpenWordFile(const std::vector<ListedWord>& words = SmallWordList()) : TempDatabase(words) { Open(); }
    ~OpenWordFile();
};

// Closes and drops the program's connection at the end of a scope.
struct ConnectionReleaser {
    ~ConnectionReleaser();
};
