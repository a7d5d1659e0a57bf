#include "ResultRows.h"

#include <utility>

namespace ADODB {

namespace {

// A recordset is read while the statement that marks its word runs, so
// two results are the most alive at once in the draw.
constexpr size_t kKept = 2;

struct Kept {
    ResultRows results[kKept];
    size_t count = 0;
};

Kept& KeptResults()
{
    thread_local Kept kept;
    return kept;
}

bool HoldsBuffers(const ResultRows& rows)
{
    return rows.cells.capacity() > 0 || rows.text.capacity() > std::string().capacity();
}

}  // namespace

ResultRows ResultRows::Spare()
{
    Kept& kept = KeptResults();
    if (kept.count == 0)
        return ResultRows();
    return std::move(kept.results[--kept.count]);
}

void ResultRows::Recycle(ResultRows& used) noexcept
{
    if (!HoldsBuffers(used)) {
        // An answer from kept rows, or a result without rows: nothing to
        // keep, and only what it shares to let go.
        used.columns = 0;
        used.rows = 0;
        used.affected = 0;
        used.names = QStringList();
        used.text.clear();
        used.kept = KeptView();
        return;
    }
    Kept& kept = KeptResults();
    if (kept.count < kKept) {
        // A kept slot holds no buffers of its own: Spare moved them out.
        ResultRows& slot = kept.results[kept.count++];
        slot.cells = std::move(used.cells);
        slot.cells.clear();
        slot.text = std::move(used.text);
        slot.text.clear();
    }
    used = ResultRows();
}

}  // namespace ADODB
