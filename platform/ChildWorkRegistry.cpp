/*
 * Pairs names with functions in one list; the search starts at the oldest entry, so the first of
 * two equal names wins.
 */
#include "ChildWork.h"

#include <cstring>
#include <utility>
#include <vector>

namespace {

// Filled by static initializers, before any thread starts.
std::vector<std::pair<const char*, ChildWorkFunction>>& Registered()
{
    // Made on the first call, so initializers in other source files may run in any order.
    static std::vector<std::pair<const char*, ChildWorkFunction>> works;
    return works;
}

}  // namespace

bool RegisterChildWork(const char* name, ChildWorkFunction work)
{
    Registered().emplace_back(name, work);
    return true;
}

ChildWorkFunction FindChildWork(const char* name)
{
    for (const auto& [registered, work] : Registered()) {
        if (std::strcmp(registered, name) == 0)
            return work;
    }
    return nullptr;
}
