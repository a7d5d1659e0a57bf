#include "StrayJournal.h"

#include "Files.h"

#include <sqlite3.h>

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace ADODB {

namespace {

const unsigned char kMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};

quint32 Number32(const unsigned char* bytes)
{
    return (quint32(bytes[0]) << 24) | (quint32(bytes[1]) << 16) | (quint32(bytes[2]) << 8) | quint32(bytes[3]);
}

bool PowerOfTwo(quint32 value) { return value != 0 && (value & (value - 1)) == 0; }

const char kStampTag[8] = {'T', 'a', 'm', 'b', 'e', 'r', 'l', 'n'};

quint64 Digest(const unsigned char* data, int size)
{
    quint64 hash = 14695981039346656037ull;
    for (int i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 1099511628211ull;
    return hash;
}

// The word file, opened through the engine's own file layer, so that its
// locks are the engine's and closing it keeps the locks of any other
// handle of this process on the file.
class EngineFile {
public:
    explicit EngineFile(const QString& path)
    {
        vfs_ = sqlite3_vfs_find(nullptr);
        if (!vfs_)
            return;
        QByteArray full(vfs_->mxPathname + 1, '\0');
        if (vfs_->xFullPathname(vfs_, path.toUtf8().constData(), vfs_->mxPathname + 1, full.data()) != SQLITE_OK)
            return;
        // The name is handed to the layer in the engine's own form, which
        // the layer may read around it.
        name_ = sqlite3_create_filename(full.constData(), "", "", 0, nullptr);
        if (!name_)
            return;
        memory_.reset(new char[static_cast<size_t>(vfs_->szOsFile)]());
        file_ = reinterpret_cast<sqlite3_file*>(memory_.get());
        int out = 0;
        if (vfs_->xOpen(vfs_, name_, file_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MAIN_DB, &out) != SQLITE_OK
            || (out & SQLITE_OPEN_READONLY)) {
            if (file_->pMethods)
                file_->pMethods->xClose(file_);
            file_ = nullptr;
        }
    }
    ~EngineFile()
    {
        if (file_) {
            file_->pMethods->xUnlock(file_, SQLITE_LOCK_NONE);
            file_->pMethods->xClose(file_);
        }
        sqlite3_free_filename(name_);
    }
    EngineFile(const EngineFile&) = delete;
    EngineFile& operator=(const EngineFile&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    bool Lock(int level) { return file_->pMethods->xLock(file_, level) == SQLITE_OK; }
    bool ReservedElsewhere()
    {
        int reserved = 0;
        return file_->pMethods->xCheckReservedLock(file_, &reserved) != SQLITE_OK || reserved != 0;
    }
    bool Read(unsigned char* data, int amount, qint64 offset)
    {
        return file_->pMethods->xRead(file_, data, amount, offset) == SQLITE_OK;
    }
    qint64 Size()
    {
        sqlite3_int64 size = 0;
        return file_->pMethods->xFileSize(file_, &size) == SQLITE_OK ? size : -1;
    }

private:
    sqlite3_vfs* vfs_ = nullptr;
    sqlite3_filename name_ = nullptr;
    std::unique_ptr<char[]> memory_;
    sqlite3_file* file_ = nullptr;
};

// A journal read from its start to its end, a piece at a time, so that a
// long one costs no more memory than a page.
class JournalStream {
public:
    explicit JournalStream(Platform::File& file) : file_(file) {}

    // `size` bytes from the current place, or false at the end.
    bool Take(unsigned char* data, qint64 size)
    {
        while (size > 0) {
            const qint64 got = file_.Read(reinterpret_cast<char*>(data), size);
            if (got <= 0)
                return false;
            data += got;
            size -= got;
            at_ += got;
        }
        return true;
    }
    // Goes on to `offset`, past what lies before it.
    bool SkipTo(qint64 offset)
    {
        unsigned char skipped[512];
        while (at_ < offset)
            if (!Take(skipped, std::min<qint64>(qint64(sizeof skipped), offset - at_)))
                return false;
        return at_ == offset;
    }
    qint64 At() const { return at_; }

private:
    Platform::File& file_;
    qint64 at_ = 0;
};

// What the engine would play of a journal, as it reads it, each page
// checked against the file as it goes by.
struct Playback {
    bool valid = false;    // a header the engine plays
    bool stamped = false;  // the program's own mark after the header
    unsigned char stamp[kStampSize] = {};
    quint32 pageSize = 0;       // of the first header
    quint32 originalPages = 0;  // the size the first header cuts the file back to
    int pagesPlayed = 0;
    // Each page the engine would write, in the journal's order, and
    // whether the file holds it as the journal does.
    std::vector<std::pair<quint32, bool>> same;
    bool hasFirstPage = false;
    QByteArray firstPage;  // as it was before the journal's transaction
};

// Reads the journal of `size` bytes as the engine plays it into the file,
// whose pages are `filePageSize` long.
Playback ReadJournal(JournalStream& journal, qint64 size, EngineFile& file, quint32 filePageSize)
{
    Playback playback;
    unsigned char header[28];
    bool first = true;
    qint64 headerSize = 512;
    QByteArray record;
    QByteArray held;
    while (journal.At() + 28 <= size && journal.Take(header, sizeof header)
           && std::memcmp(header, kMagic, sizeof kMagic) == 0) {
        const qint64 headerAt = journal.At() - qint64(sizeof header);
        qint64 records = Number32(header + 8);
        const quint32 checksumStart = Number32(header + 12);
        if (first) {
            playback.originalPages = Number32(header + 16);
            const quint32 sector = Number32(header + 20);
            playback.pageSize = Number32(header + 24);
            if (playback.pageSize < 512 || playback.pageSize > 65536 || !PowerOfTwo(playback.pageSize) || sector < 32
                || sector > 65536 || !PowerOfTwo(sector) || playback.pageSize != filePageSize)
                return playback;
            playback.valid = true;
            headerSize = sector;
            unsigned char stamp[kStampSize];
            if (headerSize >= kStampOffset + kStampSize && journal.SkipTo(kStampOffset)
                && journal.Take(stamp, kStampSize) && std::memcmp(stamp, kStampTag, sizeof kStampTag) == 0) {
                playback.stamped = true;
                std::memcpy(playback.stamp, stamp, kStampSize);
            }
            record.resize(qsizetype(8) + playback.pageSize);
            held.resize(playback.pageSize);
        }
        const qint64 recordSize = record.size();
        if (!journal.SkipTo(headerAt + headerSize))
            return playback;
        if (records == 0xffffffff && first)
            records = (size - journal.At()) / recordSize;
        first = false;
        auto* bytes = reinterpret_cast<unsigned char*>(record.data());
        for (qint64 i = 0; i < records; ++i) {
            if (journal.At() + recordSize > size || !journal.Take(bytes, recordSize))
                return playback;
            const quint32 page = Number32(bytes);
            const unsigned char* data = bytes + 4;
            quint32 checksum = checksumStart;
            for (qint64 at = qint64(playback.pageSize) - 200; at > 0; at -= 200)
                checksum += data[at];
            // The engine stops at the first page it cannot trust.
            if (page == 0 || checksum != Number32(data + playback.pageSize))
                return playback;
            ++playback.pagesPlayed;
            if (page <= playback.originalPages) {
                auto* now = reinterpret_cast<unsigned char*>(held.data());
                playback.same.emplace_back(page,
                                           file.Read(now, int(held.size()), qint64(page - 1) * playback.pageSize)
                                               && std::memcmp(now, data, size_t(held.size())) == 0);
            }
            if (page == 1 && !playback.hasFirstPage) {
                playback.hasFirstPage = true;
                playback.firstPage = QByteArray(reinterpret_cast<const char*>(data), int(playback.pageSize));
            }
        }
        // The next header starts at the next multiple of the header size.
        if (!journal.SkipTo((journal.At() + headerSize - 1) / headerSize * headerSize))
            return playback;
    }
    return playback;
}

// Whether the hot journal `playback` is the one of the file whose first
// page starts with `header` (100 bytes) and which is `fileSize` long, or
// changes nothing in it when played.
bool Fits(Playback playback, EngineFile& file, const unsigned char* header, qint64 fileSize)
{
    if (!playback.valid)
        return false;
    // Each page the engine would write, in the order of the file, its first
    // record only.
    std::vector<std::pair<quint32, bool>> same = std::move(playback.same);
    std::stable_sort(same.begin(), same.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    same.erase(std::unique(same.begin(), same.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
               same.end());
    // Played, it would change nothing: no page of its commit went in yet
    // (the file's own journal), or it is no other file's.
    const bool unchanged = std::all_of(same.begin(), same.end(), [](const auto& entry) { return entry.second; });
    if (unchanged && fileSize == qint64(playback.originalPages) * playback.pageSize)
        return true;
    // A journal without the first page was not written by this program,
    // whose every commit changes it; with nothing to tell it by, it is
    // left to the engine, as any program would leave it.
    if (!playback.hasFirstPage)
        return !playback.stamped;
    QByteArray buffer(int(playback.pageSize), '\0');
    auto* page = reinterpret_cast<unsigned char*>(buffer.data());
    if (!file.Read(page, int(buffer.size()), 0))
        return false;
    // Its first page not written yet: as the journal holds it (another
    // program's cache may have written other pages before it).
    if (buffer == playback.firstPage)
        return true;
    // The program's own journal says what the first page became.
    if (playback.stamped) {
        unsigned char now[kStampSize];
        JournalStamp(page, int(buffer.size()), now);
        return std::memcmp(now, playback.stamp, kStampSize) == 0;
    }
    // Another program's journal: its commit's first page written, and the
    // pages going in in their order, the last ones still as the journal
    // holds them.
    const auto* before = reinterpret_cast<const unsigned char*>(playback.firstPage.constData());
    if (Number32(header + 24) != Number32(before + 24) + 1)
        return false;
    bool stillThere = false;
    for (const auto& [number, held] : same) {
        if (number == 1)
            continue;
        if (stillThere && !held)
            return false;
        stillThere = stillThere || held;
    }
    return stillThere;
}

}  // namespace

void JournalStamp(const unsigned char* page, int size, unsigned char* stamp)
{
    std::memcpy(stamp, kStampTag, sizeof kStampTag);
    std::memcpy(stamp + 8, page + 24, 4);  // the change counter
    const quint64 digest = Digest(page, size);
    for (int i = 0; i < 8; ++i)
        stamp[12 + i] = static_cast<unsigned char>(digest >> (56 - 8 * i));
}

QString SetAsideName(const QString& path)
{
    const QString base = path + QStringLiteral("-journal.autre-liste-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    QString name = base;
    for (int n = 2; Platform::NameTaken(name); ++n)
        name = base + QStringLiteral("-%1").arg(n);
    return name;
}

JournalVerdict SettleStrayJournal(const QString& path)
{
    JournalVerdict verdict;
    const QString journalPath = path + QStringLiteral("-journal");
    Platform::EntryStatus journalStatus;
    if (!Platform::Examine(journalPath, journalStatus) || journalStatus.kind != Platform::EntryKind::Regular)
        return verdict;
    EngineFile file(path);
    // Held as the engine holds a file whose journal it plays: a program
    // writing the file holds its reserved lock, or more.
    if (!file.IsOpen() || !file.Lock(SQLITE_LOCK_SHARED) || file.ReservedElsewhere()
        || !file.Lock(SQLITE_LOCK_EXCLUSIVE))
        return verdict;
    unsigned char header[100] = {};
    const qint64 fileSize = file.Size();
    if (fileSize < 100 || !file.Read(header, sizeof header, 0))
        return verdict;
    bool stale = false;
    bool fits = false;
    {
        // Read a page at a time, and closed before the journal's name is
        // changed.
        Platform::File reader;
        Platform::EntryStatus opened;
        if (!reader.Open(journalPath, Platform::File::Mode::Read) || !reader.Status(opened))
            return verdict;
        JournalStream journal(reader);
        unsigned char start = 0;
        // The engine takes a journal as hot when its first byte is not zero.
        stale = opened.size == 0 || !journal.Take(&start, 1) || start == 0;
        if (!stale) {
            Platform::File again;
            if (!again.Open(journalPath, Platform::File::Mode::Read))
                return verdict;
            JournalStream whole(again);
            const quint32 pageSize =
                (quint32(header[16]) << 8 | header[17]) == 1 ? 65536 : (quint32(header[16]) << 8 | header[17]);
            fits = Fits(ReadJournal(whole, opened.size, file, pageSize), file, header, fileSize);
        }
    }
    if (stale) {
        if (Platform::RemoveName(journalPath))
            verdict.kind = JournalVerdict::Kind::Removed;
        return verdict;
    }
    if (fits) {
        verdict.kind = JournalVerdict::Kind::Fits;
        return verdict;
    }
    const QString aside = SetAsideName(path);
    if (Platform::RenameWithoutReplacing(journalPath, aside) == Platform::NameResult::Done) {
        verdict.kind = JournalVerdict::Kind::SetAside;
        verdict.setAside = aside;
    } else {
        verdict.kind = JournalVerdict::Kind::Stuck;
    }
    return verdict;
}

}  // namespace ADODB
