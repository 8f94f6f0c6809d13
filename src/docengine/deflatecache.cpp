#include "deflatecache.h"

#include "recentlyused.h"

namespace deflatecache {

namespace {

    // One per compression level (libdeflate's 0 to 12), per thread: batch workers never
    // wait for each other here.
    RecentlyUsed<std::string, 16> *cacheFor(int level)
    {
        thread_local RecentlyUsed<std::string, 16> byLevel[13];
        return level >= 0 && level < 13 ? &byLevel[level] : nullptr;
    }

} // namespace

const std::string *find(const std::string &text, int level)
{
    auto *cache = cacheFor(level);
    return cache && text.size() <= maxTextSize ? cache->find(text) : nullptr;
}

void remember(const std::string &text, int level, const char *deflated, size_t deflatedSize)
{
    if (auto *cache = cacheFor(level); cache && text.size() <= maxTextSize)
        cache->remember(text, std::string(deflated, deflatedSize));
}

} // namespace deflatecache
