#pragma once

#include <QColor>

#include <cstdint>

// The classic colour value: red in the low byte, then green, then blue. The high byte of a
// system colour (0x80...) is not a colour and reads as black.
inline QColor colorFromClassic(std::int32_t value)
{
    if (value < 0)
        return QColor(Qt::black);
    const auto bits = static_cast<std::uint32_t>(value);
    return QColor(int(bits & 0xFFu), int((bits >> 8) & 0xFFu), int((bits >> 16) & 0xFFu));
}

inline std::int32_t classicFromColor(const QColor &color)
{
    return std::int32_t(color.red()) | (std::int32_t(color.green()) << 8)
            | (std::int32_t(color.blue()) << 16);
}
