#include "storytargets.h"

namespace {

WordHeadersFooters &storiesOf(WordSection &section, Story story)
{
    return story == Story::Header ? section.Headers() : section.Footers();
}

} // namespace

std::vector<StoryTarget> everyPageStories(WordDocument &document, Story story)
{
    std::vector<StoryTarget> targets;
    const int count = document.Sections().Count();
    for (int section = 1; section <= count; ++section) {
        WordHeadersFooters &variants = storiesOf(document.Sections().Item(section), story);
        for (int variant :
             {WordConstants::wdHeaderFooterPrimary, WordConstants::wdHeaderFooterFirstPage,
              WordConstants::wdHeaderFooterEvenPages}) {
            WordHeaderFooter &item = variants.Item(variant);
            if (item.Exists() && !item.LinkToPrevious())
                targets.push_back({section, variant});
        }
    }
    return targets;
}

void selectStory(WordDocument &document, Story story, const StoryTarget &target)
{
    storiesOf(document.Sections().Item(target.section), story)
            .Item(target.variant)
            .Range()
            .Select();
}
