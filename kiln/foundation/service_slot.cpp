#include "kiln/foundation/service_slot.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "kiln/foundation/messages.h"
#include "kiln/resources/string_ids.h"

namespace
{

} // namespace

void ReportMissingService(const char* name)
{
#ifndef NDEBUG
    std::fprintf(stderr, "kiln internal error: the service %s is not installed\n", name);
    std::abort();
#else
    // Once per service: a loop over tiles would otherwise stack one box per tile.
    static std::set<std::string> reported;
    if (reported.insert(name).second)
        ShowErrorBox(IDS_SERVICE_NOT_INSTALLED, name);
#endif
}
