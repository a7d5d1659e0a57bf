#include "KeptRows.h"

#include "PositionTree.h"
#include "ResultRows.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace ADODB {

namespace {

// The row of each key. The table numbers its keys from 1 up, so the keys
// of one type mostly lie close together: then a plain table from the
// smallest key to the largest finds a key in one step, where a hash would
// take several. Keys spread wider than that go into a hash.
//
// Every marking looks its key up in each selection kept, and the keys of
// the three types lie over the same range: a bit per key in that range,
// small enough to stay in the processor's cache, tells which selection
// holds it before its row is read from the table.
class RowsByKey {
public:
    // False when a key comes twice.
    bool Build(const std::vector<qint64>& keys)
    {
        if (keys.empty())
            return true;
        const auto [low, high] = std::minmax_element(keys.begin(), keys.end());
        // The distance from the smallest key to the largest; a table one
        // longer than that would not fit in 64 bits when they lie at the
        // two ends of the range.
        const quint64 distance = static_cast<quint64>(*high) - static_cast<quint64>(*low);
        if (distance < 4 * static_cast<quint64>(keys.size()) + 64 && keys.size() < kNone) {
            low_ = *low;
            const auto length = static_cast<size_t>(distance) + 1;
            table_.assign(length, kNone);
            held_.assign((length + 63) / 64, 0);
            for (size_t row = 0; row < keys.size(); ++row) {
                const auto offset = static_cast<size_t>(static_cast<quint64>(keys[row]) - static_cast<quint64>(low_));
                if (table_[offset] != kNone)
                    return false;
                table_[offset] = static_cast<quint32>(row);
                held_[offset / 64] |= quint64(1) << (offset % 64);
            }
            return true;
        }
        hash_.reserve(keys.size());
        for (size_t row = 0; row < keys.size(); ++row)
            if (!hash_.emplace(keys[row], row).second)
                return false;
        return true;
    }

    bool Find(qint64 key, size_t& row) const
    {
        if (!table_.empty()) {
            const quint64 offset = static_cast<quint64>(key) - static_cast<quint64>(low_);
            if (key < low_ || offset >= table_.size()
                || !(held_[static_cast<size_t>(offset / 64)] >> (offset % 64) & 1))
                return false;
            row = table_[static_cast<size_t>(offset)];
            return true;
        }
        const auto it = hash_.find(key);
        if (it == hash_.end())
            return false;
        row = it->second;
        return true;
    }

private:
    static constexpr quint32 kNone = ~quint32(0);
    qint64 low_ = 0;
    std::vector<quint32> table_;
    std::vector<quint64> held_;  // a bit for each key of the table's range that a row holds
    std::unordered_map<qint64, size_t> hash_;
};

}  // namespace

// One selection's rows, as its first run in the transaction gave them, and
// the rows taken out of them since.
class KeptSelection {
public:
    KeptSelection(const QString& sql, ResultRows&& rows, int keyColumn, RowsByKey&& byKey)
        : sql_(sql), rows_(std::move(rows)), keyColumn_(keyColumn), byKey_(std::move(byKey)),
          left_(static_cast<size_t>(rows_.rows))
    {
    }

    const QString& Sql() const { return sql_; }
    const ResultRows& Rows() const { return rows_; }
    int KeyColumn() const { return keyColumn_; }
    int Left() const { return static_cast<int>(left_.Left()); }
    size_t Version() const { return takenOut_.size(); }

    void TakeOut(qint64 key)
    {
        size_t row = 0;
        if (byKey_.Find(key, row) && left_.TakeOut(row))
            takenOut_.push_back(row);
    }

    // The row at `position` among the rows there were at `version`: those
    // still in, and those taken out after it.
    size_t RowAt(size_t version, int position) const
    {
        const auto wanted = static_cast<size_t>(position);
        if (version == takenOut_.size())
            return left_.PlaceOf(wanted);
        // Seldom more than the one row the draw marks while its recordset
        // is still open.
        std::vector<size_t> later(takenOut_.begin() + static_cast<std::ptrdiff_t>(version), takenOut_.end());
        std::sort(later.begin(), later.end());
        for (size_t j = 0; j < later.size(); ++j) {
            const size_t rank = left_.InBefore(later[j]) + j;
            if (rank == wanted)
                return later[j];
            if (rank > wanted)
                return left_.PlaceOf(wanted - j);
        }
        return left_.PlaceOf(wanted - later.size());
    }

private:
    QString sql_;
    ResultRows rows_;
    int keyColumn_;
    RowsByKey byKey_;
    PositionTree left_;
    std::vector<size_t> takenOut_;  // rows, in the order they were taken out
};

const ResultRows& KeptView::Rows() const { return selection_->Rows(); }

size_t KeptView::RowAt(int position) const { return selection_->RowAt(version_, position); }

int KeptView::KeyColumn() const { return selection_->KeyColumn(); }

KeptRows::KeptRows() = default;
KeptRows::~KeptRows() = default;

KeptView KeptRows::View(const QString& sql) const
{
    KeptView view;
    // The texts the program runs again are most often the very same text,
    // found without reading it; the kept texts differ only near their end.
    const std::shared_ptr<KeptSelection>* match = nullptr;
    for (const auto& selection : selections_) {
        const QString& kept = selection->Sql();
        if (kept.constData() == sql.constData() && kept.size() == sql.size()) {
            match = &selection;
            break;
        }
    }
    for (size_t i = 0; !match && i < selections_.size(); ++i) {
        if (selections_[i]->Sql() == sql)
            match = &selections_[i];
    }
    if (match) {
        view.selection_ = *match;
        view.version_ = (*match)->Version();
        view.count_ = (*match)->Left();
    }
    return view;
}

ResultRows KeptRows::Answer(const QString& sql, bool& found) const
{
    ResultRows answer;
    answer.kept = View(sql);
    found = answer.kept.IsSet();
    if (found) {
        const ResultRows& rows = answer.kept.Rows();
        answer.columns = rows.columns;
        answer.names = rows.names;
        answer.rows = answer.kept.Count();
    }
    return answer;
}

ResultRows KeptRows::Keep(const QString& sql, ResultRows&& rows, const QString& keyColumn)
{
    int key = -1;
    for (int c = 0; c < rows.columns; ++c) {
        if (rows.names.at(c).compare(keyColumn, Qt::CaseInsensitive) == 0) {
            key = c;
            break;
        }
    }
    if (key < 0)
        return std::move(rows);
    // A row is known by its key only when the key is a whole number that no
    // other row holds: the marking statement compares it with one, and
    // another kind of value might or might not be equal to it. The table's
    // key is such a number; a file whose rows are not so keyed is read
    // from the engine at every run.
    std::vector<qint64> keys;
    keys.reserve(static_cast<size_t>(rows.rows));
    const auto columns = static_cast<size_t>(rows.columns);
    for (size_t r = 0; r < static_cast<size_t>(rows.rows); ++r) {
        const ResultRows::Cell& cell = rows.cells[r * columns + static_cast<size_t>(key)];
        if (cell.kind != ValueKind::Integer)
            return std::move(rows);
        keys.push_back(cell.integer);
    }
    RowsByKey byKey;
    if (!byKey.Build(keys))
        return std::move(rows);

    // Another selection kept under the same text is stale by now.
    selections_.erase(std::remove_if(selections_.begin(), selections_.end(),
                                     [&sql](const auto& selection) { return selection->Sql() == sql; }),
                      selections_.end());
    selections_.push_back(std::make_shared<KeptSelection>(sql, std::move(rows), key, std::move(byKey)));
    bool found = false;
    return Answer(sql, found);
}

void KeptRows::TakeOut(qint64 key)
{
    for (const auto& selection : selections_)
        selection->TakeOut(key);
}

void KeptRows::Clear() { selections_.clear(); }

}  // namespace ADODB
