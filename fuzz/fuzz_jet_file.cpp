// The reader of Jet files on whole files: the header, the catalog, and
// every row of every user table, each column a word list could use decoded.
// Whatever the bytes, the reader ends, and either reads a table whole or
// says the file is damaged.

#include "Catalog.h"
#include "Header.h"
#include "Pages.h"
#include "Rows.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QString Latin1(const QByteArray& bytes) { return QString::fromLatin1(bytes); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Jet::MemorySource source(data, size);
    const Jet::Header header = Jet::ReadHeader(source);
    if (header.format == Jet::Format::NotJet)
        return 0;
    try {
        const Jet::Pages pages(source, header);
        for (const Jet::CatalogTable& entry : Jet::ReadCatalog(pages, Latin1)) {
            if (!entry.user)
                continue;
            const Jet::TableDefinition table = Jet::ReadDefinition(pages, entry.definitionPage, Latin1);
            std::vector<Jet::Column> wanted;
            for (const Jet::Column& column : table.columns)
                if (Jet::Decodable(column.type) || column.type == Jet::kOle)
                    wanted.push_back(column);
            const Jet::RowDecoder decoder(pages, table, wanted, Latin1);
            std::vector<Jet::Value> values;
            std::uint64_t rows = 0;
            Jet::WalkRows(pages, table, [&](Jet::Bytes row) {
                decoder.Decode(row, values);
                if (values.size() != wanted.size()) {
                    std::fprintf(stderr, "a row of %zu values for %zu columns\n", values.size(), wanted.size());
                    std::abort();
                }
                ++rows;
            });
            // No table has more rows than the file has room for.
            if (rows > static_cast<std::uint64_t>(pages.Count()) * 256) {
                std::fprintf(stderr, "%llu rows in %u pages\n", static_cast<unsigned long long>(rows), pages.Count());
                std::abort();
            }
        }
    } catch (const Jet::Damaged&) {
    }
    return 0;
}
