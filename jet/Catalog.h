#pragma once
// The catalog of a Jet file (the table MSysObjects, defined on page 2): the
// tables it lists, with the page of each one's definition.

#include "Pages.h"
#include "TableDefinition.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace Jet {

struct CatalogTable {
    QString name;
    std::uint32_t definitionPage = 0;
    bool user = false;  // neither one of the engine's tables nor a hidden one of Access
};

// The local tables the catalog lists, in its order; Damaged when it cannot
// be read whole.
std::vector<CatalogTable> ReadCatalog(const Pages& pages, const CodePageDecoder& decode);

// The first user table named `name` without regard to case; null if none.
const CatalogTable* FindTable(const std::vector<CatalogTable>& tables, const QString& name);

// The first column named `name` without regard to case; null if none.
const Column* FindColumn(const TableDefinition& table, const QString& name);

}  // namespace Jet
