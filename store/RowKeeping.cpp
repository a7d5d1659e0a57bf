#include "RowKeeping.h"

#include <sqlite3.h>

#include <utility>

namespace ADODB {

namespace {

bool& OnSlot()
{
    static bool on = true;
    return on;
}

}  // namespace

void RowKeeping::SetOn(bool on) { OnSlot() = on; }

void RowKeeping::SetRule(KeepingRule rule)
{
    rule_ = std::move(rule);
    Drop();
}

StatementKeeping RowKeeping::Of(const QString& sql, sqlite3_stmt* stmt) const
{
    const bool readOnly = sqlite3_stmt_readonly(stmt) != 0;
    const int markers = sqlite3_bind_parameter_count(stmt);
    if (readOnly && markers == 0 && sqlite3_column_count(stmt) > 0 && rule_.isKeptSelection
        && rule_.isKeptSelection(sql))
        return StatementKeeping::Selection;
    if (!readOnly && markers == 1 && !rule_.marking.isEmpty() && sql == rule_.marking)
        return StatementKeeping::Marking;
    return StatementKeeping::None;
}

bool RowKeeping::MayKeep(sqlite3* db, StatementKeeping keeping, bool bindsNothing, bool inTransaction)
{
    return inTransaction && keeping == StatementKeeping::Selection && bindsNothing && OnSlot()
        && !sqlite3_get_autocommit(db) && Allowed(db);
}

bool RowKeeping::Allowed(sqlite3* db)
{
    if (keepable_ < 0) {
        // A trigger may change rows that no statement names, or leave
        // unchanged a row that the marking names.
        sqlite3_stmt* stmt = nullptr;
        keepable_ = 0;
        if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'trigger'", -1, &stmt, nullptr)
                == SQLITE_OK
            && sqlite3_step(stmt) == SQLITE_DONE)
            keepable_ = 1;
        sqlite3_finalize(stmt);
    }
    return keepable_ == 1;
}

ResultRows RowKeeping::Keep(const QString& sql, ResultRows&& rows)
{
    return kept_.Keep(sql, std::move(rows), rule_.keyColumn);
}

void RowKeeping::Drop() noexcept
{
    kept_.Clear();
    keepable_ = -1;
}

RowKeeping::Upkeep::~Upkeep()
{
    if (!keeping_ || (done_ && !writes_))
        return;
    if (done_ && marking_)
        keeping_->kept_.TakeOut(key_);
    else
        keeping_->Drop();
}

}  // namespace ADODB
