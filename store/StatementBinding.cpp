/*
 * Checks that the values given match the statement's markers in number, then binds them as one
 * whole number or as UTF-8 texts, whose bytes the caller's `bound` must hold unchanged while the
 * statement uses them.
 */
#include "StatementBinding.h"

#include "AdoError.h"
#include "EngineErrors.h"

#include <sqlite3.h>

namespace ADODB {

namespace {

Q_NEVER_INLINE void BindTexts(sqlite3* db, sqlite3_stmt* stmt, int markers, const QStringList* texts,
                              std::vector<QByteArray>& bound, const QString& path)
{
    const int given = texts ? static_cast<int>(texts->size()) : 0;
    if (markers != given)
        Raise(adErrInvalidArgument, RecordsetSource(),
              QStringLiteral("L'instruction attend %1 valeur(s), %2 donnée(s).").arg(markers).arg(given));
    bound.reserve(static_cast<size_t>(given));
    for (int i = 0; i < given; ++i) {
        bound.push_back(texts->at(i).toUtf8());
        const QByteArray& value = bound.back();
        // Markers count from 1, so text 0 goes to marker 1. SQLITE_STATIC makes the engine read
        // the bytes in place, without a copy.
        const int rc = sqlite3_bind_text(stmt, i + 1, value.constData(), static_cast<int>(value.size()), SQLITE_STATIC);
        if (rc != SQLITE_OK)
            RaiseEngineError(db, rc, path);
    }
}

}  // namespace

void BindValues(sqlite3* db, sqlite3_stmt* stmt, int markers, const StatementBinding& binding,
                std::vector<QByteArray>& bound, const QString& path)
{
    // A number wins over texts given along with it.
    if (binding.hasNumber) {
        if (markers != 1)
            Raise(adErrInvalidArgument, RecordsetSource(),
                  QStringLiteral("L'instruction attend %1 valeur(s), 1 donnée(s).").arg(markers));
        sqlite3_bind_int64(stmt, 1, binding.number);
    } else if (markers > 0 || (binding.texts && !binding.texts->isEmpty())) {
        // Two markers without texts, or texts without markers, come here too, so that the mismatch
        // raises.
        BindTexts(db, stmt, markers, binding.texts, bound, path);
    }
}

}  // namespace ADODB
