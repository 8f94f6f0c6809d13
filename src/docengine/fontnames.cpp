/*
 * Asks fontconfig for every installed font, keeps only the first family name of each, then sorts
 * the names and drops repeats, since many fonts can share one family.
 */
#include "fontnames.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>

std::vector<std::string> installedFontFamilies()
{
    std::vector<std::string> families;
    // When fontconfig cannot load its configuration the list comes back empty rather than failing.
    FcConfig *config = FcInitLoadConfigAndFonts();
    if (!config)
        return families;
    FcPattern *pattern = FcPatternCreate();
    FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    // An empty pattern matches every font, and the object set keeps only the family in each
    // result.
    FcFontSet *fonts = FcFontList(config, pattern, objects);
    if (fonts) {
        for (int i = 0; i < fonts->nfont; ++i) {
            FcChar8 *family = nullptr;
            // The first family name is the font's own; later ones are localised aliases.
            if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch
                && family)
                families.emplace_back(reinterpret_cast<const char *>(family));
        }
        FcFontSetDestroy(fonts);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    std::sort(families.begin(), families.end());
    families.erase(std::unique(families.begin(), families.end()), families.end());
    return families;
}
