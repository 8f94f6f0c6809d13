#include "fieldcodes.h"

#include "wordautomation.h"

#include <ctime>

namespace {

std::string today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16] = {};
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

} // namespace

std::optional<FieldCode> fieldCodeFor(int type, const std::string &fileName)
{
    // Counts start at one page: the engine does not lay pages out, and a reader that shows
    // cached results without updating them sees a plausible first page.
    switch (type) {
    case WordConstants::wdFieldPage:
        return FieldCode{" PAGE ", "1"};
    case WordConstants::wdFieldNumPages:
        return FieldCode{" NUMPAGES ", "1"};
    case WordConstants::wdFieldSectionPages:
        return FieldCode{" SECTIONPAGES ", "1"};
    case WordConstants::wdFieldDate:
        // An explicit picture keeps the cached and the updated result alike.
        return FieldCode{R"( DATE \@ "yyyy-MM-dd" )", today()};
    case WordConstants::wdFieldFileName:
        return FieldCode{" FILENAME ", fileName};
    default:
        return std::nullopt;
    }
}
