#pragma once

#include "wml.h"

#include <optional>
#include <string>

// Character formatting set through the selection's font: applied to the selected runs,
// or held for the text typed next at an insertion point.
struct RunFormat
{
    std::optional<std::string> fontName;
    std::optional<int> halfPoints;
    std::optional<std::string> color; // RRGGBB or "auto"
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool isEmpty() const
    {
        return !fontName && !halfPoints && !color && !bold && !italic && !underline;
    }
    // Writes the set properties into an rPr element, keeping schema order.
    void applyTo(pugi::xml_node rPr, const wml::Names &names) const;
};

// Colour number with red in the low byte -> "RRGGBB"; the automatic colour -> "auto".
std::string colorFromNumber(long color);
