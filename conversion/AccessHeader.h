#pragma once
// What the first page of an Access (Jet) file tells before any table is
// read: whether a database password is set on it. That part of the page is
// scrambled with a key every Jet file shares, and in Access 2000 and later
// the password is masked again with the file's date of creation.

#include <QByteArray>
#include <QString>

// The bytes of the first page that hold the password, and a little more.
inline constexpr int kAccessHeaderBytes = 0x98;

// The file's first kAccessHeaderBytes bytes (or fewer) hold a password.
bool HeaderHasPassword(const QByteArray& head);

// The same for the file at `path`; false when it cannot be read.
bool HasPassword(const QString& path);
