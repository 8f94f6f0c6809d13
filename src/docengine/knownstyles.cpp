#include "knownstyles.h"

#include "recentlyused.h"

namespace knownstyles {

namespace {

    // A run seldom mixes more than a few templates; the parts are some KB each.
    RecentlyUsed<Ids, 4> &cache()
    {
        thread_local RecentlyUsed<Ids, 4> recent;
        return recent;
    }

} // namespace

const Ids *find(std::string_view deflated)
{
    return cache().find(deflated);
}

void remember(std::string_view deflated, const Ids &ids)
{
    cache().remember(deflated, ids);
}

} // namespace knownstyles
