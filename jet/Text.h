#pragma once
// Text as Jet 4 keeps it: UTF-16LE, or "compressed" (a leading FF FE, then
// one byte per character of U+0000 to U+00FF, a zero byte switching to and
// from two bytes per character).

#include "Bytes.h"

#include <QString>

namespace Jet {

QString Jet4Text(Bytes bytes);

}  // namespace Jet
