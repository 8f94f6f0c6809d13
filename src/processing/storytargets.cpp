#include "storytargets.h"

namespace {

WordHeadersFooters &storiesOf(WordSection &section, Story story)
{
    return story == Story::Header ? section.Headers() : section.Footers();
}

} // namespace

std::vector<StoryTarget> everyPageStories(WordDocument &document, Story story)
{
    constexpr int variants[]
            = {WordConstants::wdHeaderFooterPrimary, WordConstants::wdHeaderFooterFirstPage,
               WordConstants::wdHeaderFooterEvenPages};
    // Whether the story a section inherits for each variant is already among the targets.
    // A section that owns a variant its pages do not show passes that unchanged story on.
    bool inheritedIsTarget[3] = {false, false, false};
    std::vector<StoryTarget> targets;
    const int count = document.Sections().Count();
    for (int section = 1; section <= count; ++section) {
        WordHeadersFooters &stories = storiesOf(document.Sections().Item(section), story);
        for (int variant : variants) {
            WordHeaderFooter &item = stories.Item(variant);
            bool &covered = inheritedIsTarget[variant - 1];
            const bool shown = item.Exists();
            if (!item.LinkToPrevious()) {
                if (shown)
                    targets.push_back({section, variant});
                covered = shown;
            } else if (shown && !covered) {
                // Linked to a story no earlier page shows: selecting it edits that story
                // (or creates it in the first section), still shared, not copied.
                targets.push_back({section, variant});
                covered = true;
            }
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
