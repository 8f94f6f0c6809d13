#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

// The desktop clipboard as the program sees it: typed byte payloads keyed by MIME type.
// Kept free of Qt so the document engine can fill and read it.
class Clipboard
{
public:
    using Entry = std::pair<std::string, std::string>; // MIME type, bytes

    virtual ~Clipboard() = default;
    // Replaces everything on the clipboard with the given representations.
    virtual void setData(const std::vector<Entry> &entries) = 0;
    virtual std::optional<std::string> data(const std::string &mimeType) const = 0;
    // May throw when the clipboard cannot be asked; callers decide what that means.
    virtual bool hasFormat(const std::string &mimeType) const = 0;
};

// MIME types shared by the engine and the clipboard questions.
namespace ClipboardMime {
// The engine's native payload: a whole header or footer story with its parts.
inline constexpr const char *Story = "application/x-folioquill-story";
inline constexpr const char *PlainText = "text/plain";
// A whole Word package whose body holds the copied story: what the engine and the office
// suite hand each other across formats, pictures, fields and formatting included.
inline constexpr const char *DocxPackage
        = "application/vnd.openxmlformats-officedocument.wordprocessingml.document";
} // namespace ClipboardMime
