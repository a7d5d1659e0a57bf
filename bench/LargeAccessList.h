#pragma once
// An Access (Jet 4) word list of any size, made from the 3,000-word
// fixture: its data pages copied as often as needed, each copy's keys moved
// on and its words renamed ("Mot0000" becomes "Aat0000", "Abt0000"…), the
// pages added to the table's usage map and the table's row count set.

#include <QByteArray>

// The bytes of a list of `words` words (3,000 to about 2 million), or
// empty when the fixture `threeThousand` is not laid out as expected.
QByteArray LargeAccessList(const QByteArray& threeThousand, int words);
