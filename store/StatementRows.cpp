#include "StatementRows.h"

#include <sqlite3.h>

namespace ADODB {

int ReadRows(sqlite3_stmt* stmt, int columns, ResultRows& result)
{
    int rows = 0;
    for (;;) {
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_ROW) {
            result.rows = rows;
            return rc;
        }
        ++rows;
        for (int c = 0; c < columns; ++c) {
            // The value is read at once on this thread, while the row is
            // current: each column is looked up once, not once for its type
            // and again for its content.
            sqlite3_value* value = sqlite3_column_value(stmt, c);
            ResultRows::Cell& cell = result.cells.emplace_back();
            cell.size = 0;
            switch (sqlite3_value_type(value)) {
            case SQLITE_INTEGER:
                cell.kind = ValueKind::Integer;
                cell.integer = sqlite3_value_int64(value);
                break;
            case SQLITE_FLOAT:
                cell.kind = ValueKind::Real;
                cell.real = sqlite3_value_double(value);
                break;
            case SQLITE_NULL:
                cell.kind = ValueKind::Null;
                cell.integer = 0;
                break;
            default: {
                cell.kind = ValueKind::Text;
                const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
                cell.size = sqlite3_value_bytes(value);
                cell.offset = result.text.size();
                if (cell.size > 0)
                    result.text.append(bytes, static_cast<size_t>(cell.size));
                break;
            }
            }
        }
    }
}

}  // namespace ADODB
