#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

// The style ids of styles parts this thread read lately, by the parts' deflated bytes as
// their files hold them. A batch over documents made from one template meets the same
// styles part in every document; equal deflated bytes inflate to the same text, so its
// ids are known without inflating and scanning it again.
namespace knownstyles {

using Ids = std::optional<std::set<std::string>>; // nothing: only a full parse can tell

// The ids found for a styles part stored as deflated, when this thread read one lately.
const Ids *find(std::string_view deflated);
void remember(std::string_view deflated, const Ids &ids);

} // namespace knownstyles
