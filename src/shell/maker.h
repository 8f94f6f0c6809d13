#pragma once

// The maker's addresses, shown to users who need help. One definition each.
namespace Maker {
inline constexpr const char *SupportEmail = "support@brindlecote.example";
inline constexpr const char *WebAddress = "https://www.brindlecote.example/folioquill";
} // namespace Maker
