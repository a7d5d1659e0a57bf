#pragma once
// The whole result of one statement, as the connection hands it over: the
// column names and every row's values.

#include "KeptRows.h"

#include <QStringList>
#include <QtGlobal>

#include <string>
#include <vector>

namespace ADODB {

enum class ValueKind : unsigned char { Null, Integer, Real, Text };

struct ResultRows {
    struct Cell {
        ValueKind kind;
        int size;  // of a text, in bytes
        union {
            qint64 integer;
            double real;
            size_t offset;  // of a text in `text`
        };
    };

    int columns = 0;  // 0 for a statement that changes rows
    int rows = 0;
    int affected = 0;  // rows changed, for a statement that changes rows
    QStringList names;
    std::vector<Cell> cells;  // row by row
    std::string text;         // the texts of all cells, one after another
    // A selection answered from rows kept in the transaction has no cells
    // of its own: its `rows` are those of the view, in the view's order.
    KeptView kept;

    // An empty result. Its buffers are those of a result given back by
    // Recycle, when there is one: the draw reads thousands of results of
    // about the same size, one after another, and need not allocate for
    // each.
    static ResultRows Spare();
    // Gives the result's buffers back for the next Spare. Leaves `used`
    // empty.
    static void Recycle(ResultRows& used) noexcept;
};

}  // namespace ADODB
