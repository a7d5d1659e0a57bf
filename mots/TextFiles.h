#pragma once
// The text files of the word-list tool: the list it reads and the list it
// writes out, where the user names them.

#include <QByteArray>
#include <QString>
#include <QStringList>

// The bytes of the file at `path`: a regular file, or a pipe (a shell's
// `<(…)`). A folder or a file that cannot be read gives false, with why in
// French.
bool ReadTextBytes(const QString& path, QByteArray& bytes, QString* error);

// The lines of `bytes`, without their LF or CR LF and without a byte order
// mark at the start. False when a line is not UTF-8 text,
// with its number, counted from 1, in `badLine`.
bool Utf8Lines(const QByteArray& bytes, QStringList& lines, int* badLine);

enum class TextWrite { Done, ReadOnly, Failed };

// Writes `bytes` where the name `target` leads: through a link to the file
// it names, into a pipe or a device as it is. A regular file is replaced
// whole (written beside it, then renamed), or written over in place when
// its folder cannot be written. On Failed, `error` says why in French.
TextWrite WriteTextFile(const QString& target, const QByteArray& bytes, QString* error);
