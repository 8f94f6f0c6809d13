#include "clipboardformat.h"

#include "clipboard.h"

#include <array>

namespace {

struct FormatQuestion
{
    int code;
    std::array<const char *, 2> mimeTypes; // any one of them answers yes; null ends the list
};

// Classic codes mapped to the MIME types that carry the same data here. A palette has no
// MIME counterpart, so it is never present.
const FormatQuestion questions[] = {
        {ClipboardFormats::LinkData, {ClipboardMime::Story}},
        {ClipboardFormats::Text, {ClipboardMime::PlainText}},
        {ClipboardFormats::RichText, {"text/rtf", "text/html"}},
        {ClipboardFormats::Bitmap, {"image/png", "image/bmp"}},
        {ClipboardFormats::DeviceIndependentBitmap, {"image/bmp", "image/png"}},
        {ClipboardFormats::EnhancedMetafile, {"image/x-emf"}},
        {ClipboardFormats::Metafile, {"image/x-wmf"}},
        {ClipboardFormats::Palette, {nullptr, nullptr}},
};

bool holds(const Clipboard &clipboard, const FormatQuestion &question)
{
    for (const char *mimeType : question.mimeTypes) {
        if (!mimeType)
            break;
        try {
            if (clipboard.hasFormat(mimeType))
                return true;
        } catch (...) {
            return true;
        }
    }
    return false;
}

} // namespace

int ClipboardFormat(const Clipboard &clipboard)
{
    for (const FormatQuestion &question : questions) {
        if (holds(clipboard, question))
            return question.code;
    }
    return 0;
}

bool ClipboardIsEmpty(const Clipboard &clipboard)
{
    try {
        return ClipboardFormat(clipboard) == 0;
    } catch (...) {
        return false;
    }
}
