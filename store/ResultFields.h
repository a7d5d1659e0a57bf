#pragma once
// Reading the values of a statement's result (ResultRows.h): a column
// found by its name, and a cell's value and text, as a recordset's fields
// give them (Recordset.h). The draw reads rows kept in the transaction
// through these too, without a recordset.

#include "Recordset.h"
#include "ResultRows.h"

#include <QString>
#include <QStringList>

#include <string>

namespace ADODB {

// The column named `name`, without regard to case, among the first
// `columns` of `names`; raises, as a recordset's fields do, for an unknown
// name.
int FieldIndex(const QStringList& names, int columns, const QString& name);

// The value of `cell`, a cell of `rows`.
Value ValueOf(const ResultRows& rows, const ResultRows::Cell& cell);

// The value's text, ValueOf(rows, cell).toText(), put at the end of `utf8`
// as UTF-8 that reads back as that text wherever it stands in a longer
// UTF-8 text. A stored text that is such UTF-8 already is copied as it is,
// without being decoded: a batch reads a word at every draw.
void AppendCellUtf8(const ResultRows& rows, const ResultRows::Cell& cell, std::string& utf8);

}  // namespace ADODB
