/*
 * Writes the set fields of a RunFormat into an rPr element and turns an automation colour number
 * into the text a colour attribute takes. Each property goes through wml::setProperty, whose
 * returned element gets the value attribute.
 */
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

// Bold, italic and size each write both the plain element and its complex-script twin (b/bCs,
// i/iCs, sz/szCs). A flag left false writes nothing, so an existing toggle stays as it was.
void RunFormat::applyTo(pugi::xml_node rPr, const wml::Names &names) const
{
    if (fontName) {
        // Theme font attributes win over explicit names, so the element is replaced whole.
        pugi::xml_node fonts = wml::setProperty(rPr, names, "rFonts");
        // The one name goes into all four font slots, so every script shows it.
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

std::string colorFromNumber(long color)
{
    // This check must come before the mask, which would turn the value into black "000000".
    constexpr long automatic = -16777216; // 0xFF000000
    if (color == automatic)
        return "auto";
    // Only the low three bytes are kept. For example 0x0080FF has red FF, green 80 and blue 00,
    // and the hex text is "FF8000".
    const unsigned long value = static_cast<unsigned long>(color) & 0xFFFFFFul;
    // Six hex digits plus the terminating null.
    char hex[7];
    std::snprintf(hex, sizeof hex, "%02lX%02lX%02lX", value & 0xFF, (value >> 8) & 0xFF,
                  (value >> 16) & 0xFF);
    return hex;
}
