#pragma once
// The rows of selections kept while a write transaction lasts.
//
// No other program changes the file then, so a selection run again in the
// same transaction is answered from the rows its first run gave, less the
// rows a marking statement has taken out since, in the order the engine
// gave them. The table that owns the statements says which selections may
// be kept, which column keys their rows and which statement marks a key
// (KeepingRule); the connection drops everything kept at any other
// statement that writes, at a failing statement and at the end of the
// transaction.

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <vector>

namespace ADODB {

struct ResultRows;
class KeptSelection;

// What a table says of its statements, for the keeping.
struct KeepingRule {
    // Whether the rows of this selection may be kept. Empty: none may.
    std::function<bool(const QString& sql)> isKeptSelection;
    // The column of a kept selection that holds each row's key.
    QString keyColumn;
    // The statement, with one marker for a key, after which the rows with
    // that key are no longer among the rows of any kept selection.
    QString marking;
};

// What a statement is to the keeping, once asked (RowKeeping.h): a
// selection whose rows may be kept, the marking, or neither.
enum class StatementKeeping : unsigned char { Unknown, None, Selection, Marking };

// One answer from kept rows, as a recordset reads it: the rows there were
// when it was given, whatever is taken out after.
class KeptView {
public:
    bool IsSet() const { return selection_ != nullptr; }
    // Rows in the answer.
    int Count() const { return count_; }
    // The rows the engine gave at the first run, the ones taken out since
    // among them.
    const ResultRows& Rows() const;
    // The row of Rows() at this position of the answer.
    size_t RowAt(int position) const;
    // The column of Rows() that holds each row's key (KeepingRule).
    int KeyColumn() const;

private:
    friend class KeptRows;
    std::shared_ptr<const KeptSelection> selection_;
    size_t version_ = 0;  // rows taken out when the answer was given
    int count_ = 0;
};

class KeptRows {
public:
    KeptRows();
    ~KeptRows();
    KeptRows(const KeptRows&) = delete;
    KeptRows& operator=(const KeptRows&) = delete;

    // The answer to `sql` from its kept rows: a result whose `kept` is set;
    // `found` false when none are kept for it.
    ResultRows Answer(const QString& sql, bool& found) const;
    // The same answer as a view alone; unset when none are kept for `sql`.
    KeptView View(const QString& sql) const;
    // The rows the engine gave for `sql`, kept when every row holds a whole
    // number in the key column; the result to hand over either way.
    ResultRows Keep(const QString& sql, ResultRows&& rows, const QString& keyColumn);
    // A marking statement ran with this key.
    void TakeOut(qint64 key);
    void Clear();

private:
    std::vector<std::shared_ptr<KeptSelection>> selections_;
};

}  // namespace ADODB
