#pragma once

#include "editingframe.h"

#include <QString>

// The header and footer operations a batch run calls, each on one document with a word
// processor connection of its own. Editing operations take (path to open, text or Template
// document, output path) and write the output path; copy operations put a Template
// document's story on the clipboard and write nothing.
class DocumentOperations
{
public:
    virtual ~DocumentOperations() = default;

    // Typed text after the story's existing content, or, with clearFirst, instead of it.
    virtual EditOutcome addText(Story story, bool clearFirst, const QString &pathToOpen,
                                const QString &text, const QString &outputPath)
            = 0;
    // The Template document's story onto the clipboard. True when it was copied.
    virtual bool copyToClipboard(Story story, const QString &templatePath) = 0;
    // The story replaced by what the clipboard holds.
    virtual EditOutcome pasteFromClipboard(Story story, const QString &pathToOpen,
                                           const QString &templatePath, const QString &outputPath)
            = 0;
};
