/*
 * Builds in memory an SQLite rollback journal holding one page record, numbers stored big-endian
 * by Put.
 */
#include "ForeignJournal.h"

namespace {

void Put(QByteArray& bytes, int at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (24 - 8 * i));
}

}  // namespace

QByteArray ForeignJournal(const QByteArray& otherFile)
{
    // The page size is read from the database header, high byte first: 0x10 0x00 gives 4096.
    const quint32 pageSize = quint32(quint8(otherFile[16])) << 8 | quint8(otherFile[17]);
    const quint32 start = 12345;
    QByteArray journal(512, '\0');
    journal.replace(0, 8, QByteArray("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8));
    Put(journal, 8, 1);
    Put(journal, 12, start);
    Put(journal, 16, quint32(otherFile.size() / pageSize));
    Put(journal, 20, 512);
    Put(journal, 24, pageSize);
    QByteArray record(4, '\0');
    Put(record, 0, 1);
    const QByteArray page = otherFile.left(int(pageSize));
    quint32 checksum = start;
    // Samples every 200th byte downwards, leaving out byte 0: a 4096-byte page adds bytes 3896,
    // 3696 and so on to 96.
    for (int at = int(pageSize) - 200; at > 0; at -= 200)
        checksum += quint8(page[at]);
    QByteArray sum(4, '\0');
    Put(sum, 0, checksum);
    return journal + record + page + sum;
}
