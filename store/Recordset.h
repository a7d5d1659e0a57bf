#pragma once
// A static recordset: the whole result of one statement, read at Open by
// the connection and held here.

#include "ResultRows.h"

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace ADODB {

class Connection;
class Recordset;

enum CursorType : int { adOpenStatic = 3 };
enum LockType : int { adLockOptimistic = 3 };
enum CommandOption : long { adCmdUnspecified = -1 };

// One value of the current row.
class Value {
public:
    using Kind = ValueKind;
    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    // The value as text; an absent value reads as the empty text.
    QString toText() const;
    // The value as a 32-bit integer; raises when it is absent, not a whole
    // number, or out of range.
    qint32 toInt32() const;

private:
    friend Value ValueOf(const ResultRows& rows, const ResultRows::Cell& cell);
    Kind kind_ = Kind::Null;
    qint64 integer_ = 0;
    double real_ = 0;
    QString text_;
};

// A column of the recordset, read in the current row.
class Field {
public:
    const QString& Name() const;
    // Raises when there is no current row.
    ADODB::Value Value() const;
    // The value's text, Value().toText(), put at the end of `utf8` as
    // AppendCellUtf8 puts it (ResultFields.h).
    void AppendUtf8(std::string& utf8) const;

private:
    friend class FieldCollection;
    void RequireCurrentRow() const;
    Field(const Recordset* owner, int column) : owner_(owner), column_(column) {}
    const Recordset* owner_;
    int column_;
};

class FieldCollection {
public:
    // By name, without regard to case; raises for an unknown name.
    Field Item(const QString& name) const;
    int Count() const;

private:
    friend class Recordset;
    explicit FieldCollection(const Recordset* owner) : owner_(owner) {}
    const Recordset* owner_;
};

class Recordset {
public:
    Recordset() = default;
    ~Recordset();
    Recordset(Recordset&& other) noexcept;
    Recordset& operator=(Recordset&& other) noexcept;
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // Runs the statement. One that returns rows leaves the recordset open
    // on its first row; one that changes rows is done when Open returns and
    // leaves the recordset closed.
    void Open(const QString& source, Connection& activeConnection, int cursorType = adOpenStatic,
              int lockType = adLockOptimistic, long options = adCmdUnspecified);
    // The same, with one text value bound to each '?' marker, in order.
    void Open(const QString& source, Connection& activeConnection, const QStringList& parameters,
              int cursorType = adOpenStatic, int lockType = adLockOptimistic, long options = adCmdUnspecified);
    void Close();

    bool IsOpen() const { return open_; }
    // For a statement that changed rows: how many it changed.
    int RecordsAffected() const { return affected_; }
    int RecordCount() const;
    // True once past the last row, and at once for an empty result. (EOF
    // itself is a macro of the C library.)
    bool Eof() const;
    void MoveNext();
    // Moves on by that many rows in one step, as that many MoveNext would
    // while there are rows; a move past the last row stops at the end,
    // where MoveNext would raise. Raises for a negative number, and for a
    // move on from the end.
    void Move(int NumRecords);
    FieldCollection Fields() const;

    // A recordset over a result the connection gave: open on its first
    // row when the statement returned rows, else closed.
    static Recordset FromRows(ResultRows rows);
    // A closed recordset of a statement that changed that many rows.
    static Recordset Changed(int affected)
    {
        Recordset rs;
        rs.affected_ = affected;
        return rs;
    }

private:
    friend class Field;
    friend class FieldCollection;

    void RequireOpen() const
    {
        if (!open_)
            RaiseClosed();
    }
    [[noreturn]] static void RaiseClosed();
    // The error of a move on from past the last row.
    [[noreturn]] static void RaiseNoNextRow();
    void Run(const QString& source, Connection& connection, const QStringList* parameters, int cursorType,
             int lockType);
    // On a recordset that is not open.
    void Take(ResultRows&& rows);
    // The cell of the current row in that column, and the result whose
    // text holds its bytes.
    const ResultRows::Cell& CellAt(int column, const ResultRows*& holder) const;
    ADODB::Value CellValue(int column) const;

    bool open_ = false;
    int position_ = 0;
    int affected_ = 0;
    ResultRows rows_;
    // Of rows kept in the transaction: the last position read, and its row.
    mutable int keptPosition_ = -1;
    mutable size_t keptRow_ = 0;
};

}  // namespace ADODB
