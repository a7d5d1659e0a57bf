#pragma once
// The Access word files of the tests, copied into a fresh folder, and the
// means to tell what a conversion left in that folder.

#include "TempDatabase.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

// The path of one of the files in tests/fixtures/access.
QString AccessFixturePath(const QString& name);

// A new folder to put Access files in.
class AccessFolder {
public:
    AccessFolder();
    const QString& Folder() const { return folder_; }
    QString PathOf(const QString& name) const;
    // Copies the fixture into the folder under `name`, writable.
    QString Place(const QString& fixture, const QString& name = QStringLiteral("BD.mdb")) const;
    // Every file of the folder with its bytes, hidden ones included.
    QMap<QString, QByteArray> Snapshot() const;

private:
    QTemporaryDir dir_;
    QString folder_;
};

// Every row of tblMots in an SQLite word file, by ID.
std::vector<StoredRow> RowsOf(const QString& path);
// "ok" when the SQLite file is sound.
QString IntegrityOf(const QString& path);
// "id|mot|type|disponible", one per row.
QStringList Described(const std::vector<StoredRow>& rows);
// The rows of tblMots in access2000_words.mdb (and access2003_words.mdb),
// described so.
QStringList WordListRows();
// The rows of tblMots in access2000_3000_words.mdb, described so.
QStringList ThreeThousandWordRows();
// A text of the conversion as the user reads it: its names as they are
// (without the joiners that keep them whole), the no-break spaces written
// "_" (before « : » and in numbers) and the narrow ones "~" (before « ; ? ! »).
QString Shown(QString text);
// The statements that made the tables and indexes, sorted.
QStringList LayoutOf(const QString& path);
