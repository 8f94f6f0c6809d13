#pragma once

#include "editingframe.h"
#include "runjob.h"

#include <QString>

// The header and footer operations a batch run calls, each on one document with a word
// processor connection of its own. Editing operations take the path to open and the
// story's part of the run and write the output path; copy operations put a Template
// document's story on the clipboard and write nothing.
class DocumentOperations
{
public:
    virtual ~DocumentOperations() = default;

    // The story's typed text, in its Text format, after the story's existing content (in a
    // paragraph of its own with startOnNewLine), or, with clearFirst, instead of it.
    virtual EditOutcome addText(Story story, const StoryJob &job, const QString &pathToOpen,
                                const QString &outputPath)
            = 0;
    // The Template document's story onto the clipboard. True when it was copied.
    virtual bool copyToClipboard(Story story, const QString &templatePath) = 0;
    // The story replaced by what the clipboard holds, in the story's Text format.
    virtual EditOutcome pasteFromClipboard(Story story, const StoryJob &job,
                                           const QString &pathToOpen, const QString &outputPath)
            = 0;
};
