#pragma once

#include "wordautomation.h"

// The two stories a run edits. Header and footer twins share one implementation and differ
// only in the story they are given.
enum class Story { Header, Footer };

constexpr int seekViewOf(Story story)
{
    return story == Story::Header ? WordConstants::wdSeekCurrentPageHeader
                                  : WordConstants::wdSeekCurrentPageFooter;
}
