#pragma once
// The values given to a statement's markers, and their binding: texts, one
// to each marker in order, or one whole number.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace ADODB {

struct StatementBinding {
    const QStringList* texts = nullptr;
    bool hasNumber = false;
    qint64 number = 0;

    bool BindsNothing() const { return !hasNumber && (!texts || texts->isEmpty()); }
};

// Binds the values to the `markers` markers of `stmt`, a statement of
// `db`; raises when their count is not the statement's. `bound` keeps the
// texts while the statement runs.
void BindValues(sqlite3* db, sqlite3_stmt* stmt, int markers, const StatementBinding& binding,
                std::vector<QByteArray>& bound, const QString& path);

}  // namespace ADODB
