#pragma once
// The whole result of one statement, as the connection hands it over: the
// column names and every row's values.

#include <QByteArray>
#include <QStringList>
#include <QtGlobal>

#include <vector>

namespace ADODB {

enum class ValueKind { Null, Integer, Real, Text };

struct ResultRows {
    struct Cell {
        ValueKind kind;
        qint64 integer;
        double real;
        int offset;  // of the text in `text`
        int size;
    };

    int columns = 0;   // 0 for a statement that changes rows
    int rows = 0;
    int affected = 0;  // rows changed, for a statement that changes rows
    QStringList names;
    std::vector<Cell> cells;  // row by row
    QByteArray text;          // the texts of all cells, one after another
};

}  // namespace ADODB
