#pragma once

class Clipboard;

// Classic clipboard format codes, asked in this order.
namespace ClipboardFormats {
constexpr int LinkData = -16640;
constexpr int Text = 1;
constexpr int RichText = -16639;
constexpr int Bitmap = 2;
constexpr int DeviceIndependentBitmap = 8;
constexpr int EnhancedMetafile = 14;
constexpr int Metafile = 3;
constexpr int Palette = 9;
} // namespace ClipboardFormats

// The code of the first recognised format the clipboard holds, or 0. A question that fails
// counts as present. Never throws.
int ClipboardFormat(const Clipboard &clipboard);

// True when the clipboard holds none of the recognised formats; false on any error.
bool ClipboardIsEmpty(const Clipboard &clipboard);
