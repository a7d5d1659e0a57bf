#pragma once
// The word table: its layout and every statement the program runs on it.

#include "Recordset.h"

#include <QString>
#include <QStringList>

// The type of a word, as stored in the column IDType.
enum WordType : qint16 { Nom = 1, Adjectif = 2, Verbe = 3 };

namespace WordTable {

// The available words of one type: columns Mot and id.
QString SelectAvailable(qint16 wordType);
// The same text for one of the three types, built once: the draw asks for
// it thousands of times in a batch.
const QString& SelectAvailableOf(WordType wordType);
// The key of a drawn word, read from its field ID. Raises a Layout error
// naming ID when the column holds no whole number: it is then not the
// table's key numbered by the database.
qint32 KeyOf(const ADODB::Value& id);
// Marks the word with this key used.
QString MarkUsed(qint32 id);
// The same with one marker in place of the key: the draw marks a word used
// thousands of times in a batch, each time with another key, and one
// prepared form serves them all.
const QString& MarkUsedForm();
// Marks every word available.
QString MarkAllAvailable();
// What the connection may keep in a write transaction: the rows of the
// available words of a type, each known by its ID, and MarkUsedForm as the
// statement after which the word of its key is no longer available.
ADODB::KeepingRule Keeping();
// The ID of the rows holding the word (one '?' marker) with this type.
QString FindWord(qint16 wordType);
// The highest key a word may have: the draw reads keys as 32-bit numbers.
constexpr qint32 kHighestKey = 2147483647;
// Adds the word (one marker, "?1") with this type, unless it is there, or
// unless no key from 1 to the ceiling is free: nothing is inserted then.
QString InsertWord(qint16 wordType);
// Tests lower the ceiling (kHighestKey by default) to fill every key.
void SetKeyCeiling(qint32 ceiling);
// The number of words of one type, in the column Compte.
QString CountType(qint16 wordType);
// Deletes every word.
QString DeleteAll();

// The table's name, and the columns its statements use.
QString TableName();
QStringList Columns();

// The statements that create the table and its indexes in a new file. The
// program itself never runs them: it expects the table to exist.
QString CreateLayout();

}  // namespace WordTable
