#include "runformat.h"

#include "automationerror.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

void setToggle(pugi::xml_node rPr, const wml::Names &names, const char *local)
{
    wml::setProperty(rPr, names, local); // an empty toggle element means on
}

} // namespace

void RunFormat::applyTo(pugi::xml_node rPr, const wml::Names &names) const
{
    if (fontName) {
        // Theme font attributes win over explicit names, so the element is replaced whole.
        pugi::xml_node fonts = wml::setProperty(rPr, names, "rFonts");
        for (const char *slot : {"ascii", "hAnsi", "eastAsia", "cs"})
            fonts.append_attribute(names.a(slot).c_str()) = fontName->c_str();
    }
    if (bold) {
        setToggle(rPr, names, "b");
        setToggle(rPr, names, "bCs");
    }
    if (italic) {
        setToggle(rPr, names, "i");
        setToggle(rPr, names, "iCs");
    }
    if (color)
        wml::setProperty(rPr, names, "color").append_attribute(names.a("val").c_str())
                = color->c_str();
    if (halfPoints) {
        const std::string value = std::to_string(*halfPoints);
        wml::setProperty(rPr, names, "sz").append_attribute(names.a("val").c_str()) = value.c_str();
        wml::setProperty(rPr, names, "szCs").append_attribute(names.a("val").c_str())
                = value.c_str();
    }
    if (underline)
        wml::setProperty(rPr, names, "u").append_attribute(names.a("val").c_str()) = "single";
}

int halfPointsFromText(const std::string &points)
{
    std::string text = points;
    for (char &c : text)
        if (c == ',')
            c = '.';
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t");
    double value = 0;
    // from_chars ignores the process locale, which a GUI sets from the user's.
    const char *begin = text.data() + (first == std::string::npos ? text.size() : first);
    const char *end = text.data() + (last == std::string::npos ? text.size() : last + 1);
    if (*begin == '+')
        ++begin;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (begin >= end || error != std::errc() || stop != end || !std::isfinite(value))
        throw AutomationError(AutomationErrors::TypeMismatch, "Type mismatch");
    if (value < 1.0 || value > 1638.0)
        throw AutomationError(AutomationErrors::ValueOutOfRange,
                              "The measurement must be between 1 pt and 1638 pt.");
    return int(std::lround(value * 2.0));
}

std::string colorFromNumber(long color)
{
    constexpr long automatic = -16777216; // 0xFF000000
    if (color == automatic)
        return "auto";
    const unsigned long value = static_cast<unsigned long>(color) & 0xFFFFFFul;
    char hex[7];
    std::snprintf(hex, sizeof hex, "%02lX%02lX%02lX", value & 0xFF, (value >> 8) & 0xFF,
                  (value >> 16) & 0xFF);
    return hex;
}
