#pragma once

#include <QString>

#include <cstdint>

// How typed or pasted header or footer text is formatted. Style and alignment are compared
// exactly: "Regular" and "Left" set nothing.
struct TextFormat
{
    QString fontName = QStringLiteral("Arial");
    QString fontSize = QStringLiteral("12");    // points, as text
    std::int32_t color = 0;                     // red in the low byte, then green, then blue
    QString style = QStringLiteral("Regular");  // "Regular", "Bold", "Italic" or "Underline"
    QString alignment = QStringLiteral("Left"); // "Left", "Center", "Right" or "Justify"
};

// The current Text format of one story, read value by value at the moment each is applied:
// the desktop program backs it with a format dialog, the batch command with fixed values.
// A getter may throw; the operation reading it reports the failure.
class TextFormatSource
{
public:
    virtual ~TextFormatSource() = default;
    virtual QString fontName() = 0;
    virtual QString fontSize() = 0;
    virtual std::int32_t color() = 0;
    virtual QString style() = 0;
    virtual QString alignment() = 0;
};

// Every value of source, read once, in the order the operations apply them.
inline TextFormat ReadTextFormat(TextFormatSource &source)
{
    TextFormat format;
    format.fontName = source.fontName();
    format.fontSize = source.fontSize();
    format.color = source.color();
    format.style = source.style();
    format.alignment = source.alignment();
    return format;
}

// A Text format that does not change while a run reads it.
class FixedTextFormat : public TextFormatSource
{
public:
    explicit FixedTextFormat(TextFormat format = {})
        : m_format(std::move(format))
    {
    }

    QString fontName() override { return m_format.fontName; }
    QString fontSize() override { return m_format.fontSize; }
    std::int32_t color() override { return m_format.color; }
    QString style() override { return m_format.style; }
    QString alignment() override { return m_format.alignment; }

private:
    TextFormat m_format;
};
