#pragma once
// The kept rows' rule: which statements' rows a write transaction keeps
// and answers from again (KeptRows.h), when it may, and what each
// statement run in the transaction leaves of what is kept.

#include "KeptRows.h"
#include "ResultRows.h"

#include <QString>
#include <QtGlobal>

struct sqlite3;
struct sqlite3_stmt;

namespace ADODB {

class RowKeeping {
public:
    // Which selections may be kept, and which statement takes rows out of
    // them; what is kept goes.
    void SetRule(KeepingRule rule);
    // Whether connections keep rows at all; on unless set off.
    static void SetOn(bool on);

    // What `sql`, prepared as `stmt`, is to the keeping.
    StatementKeeping Of(const QString& sql, sqlite3_stmt* stmt) const;
    // Whether a statement's rows are answered from, or kept in, what is
    // kept: a kept selection that binds nothing, in a write transaction
    // that the engine still holds (a failing statement may have undone it
    // and let the file go), on a file without a trigger.
    bool MayKeep(sqlite3* db, StatementKeeping keeping, bool bindsNothing, bool inTransaction);

    // The answer from the rows kept for `sql`; `found` false when none are.
    ResultRows Answer(const QString& sql, bool& found) const { return kept_.Answer(sql, found); }
    KeptView View(const QString& sql) const { return kept_.View(sql); }
    // The rows the engine gave for `sql`, kept; the result to hand over.
    ResultRows Keep(const QString& sql, ResultRows&& rows);
    // Everything kept goes, and triggers are asked again.
    void Drop() noexcept;

    // After a statement in the transaction: the rows that the marking
    // statement marked leave what is kept; any other statement that
    // writes, and any that fails, drops it all.
    class Upkeep {
    public:
        // `keeping` is nullptr outside a transaction.
        Upkeep(RowKeeping* keeping, bool writes, bool marking, qint64 key)
            : keeping_(keeping), writes_(writes), marking_(marking), key_(key)
        {
        }
        ~Upkeep();
        Upkeep(const Upkeep&) = delete;
        Upkeep& operator=(const Upkeep&) = delete;
        // The statement ran to its end.
        void Done() { done_ = true; }

    private:
        RowKeeping* keeping_;
        bool writes_;
        bool marking_;
        qint64 key_;
        bool done_ = false;
    };

private:
    // No trigger can change rows behind the statements' backs; asked once
    // per transaction.
    bool Allowed(sqlite3* db);

    KeepingRule rule_;
    KeptRows kept_;
    int keepable_ = -1;  // whether Allowed, once asked in this transaction
};

}  // namespace ADODB
