#pragma once

#include "documentoperations.h"

class Clipboard;
class Dialogs;
class TextFormatSource;
class WordAutomation;

// The header and footer operations, driven through the word-processor automation
// interface. Each runs the shared editing frame; a failing statement shows the Error report
// under the operation's own name and the operation goes on, so its connection is always
// quit. When placing the insertion point, clearing, typing, pasting or copying fails, the
// operation ends there without saving. The named header twins read the header Text format
// given to the constructor, the footer twins the footer's, each value as it is applied.
class Word1 : public DocumentOperations
{
public:
    Word1(WordAutomation &automation, Clipboard &clipboard, Dialogs &dialogs,
          TextFormatSource &headerFormat, TextFormatSource &footerFormat);

    EditOutcome AddHeaderToFile(const QString &pathToOpen, const QString &text,
                                const QString &outputPath);
    EditOutcome ClearAndAddHeaderToFile(const QString &pathToOpen, const QString &text,
                                        const QString &outputPath);
    EditOutcome AddFooterToFile(const QString &pathToOpen, const QString &text,
                                const QString &outputPath);
    EditOutcome ClearAndAddFooterToFile(const QString &pathToOpen, const QString &text,
                                        const QString &outputPath);

    // Copies the Template document's whole header (footer) story to the clipboard without
    // writing the Template document. True when the copy happened; false when the Template
    // document could not be opened, was protected or the copy failed, in which case the
    // clipboard keeps what it held.
    bool SetHeaderToClipboard(const QString &templatePath);
    bool SetFooterToClipboard(const QString &templatePath);

    // Clears the header (footer), applies the Text format and pastes the clipboard, if it
    // holds anything. templatePath is not used: the content comes from the clipboard.
    EditOutcome ClearAndPasteHeaderToFile(const QString &pathToOpen, const QString &templatePath,
                                          const QString &outputPath);
    EditOutcome ClearAndPasteFooterToFile(const QString &pathToOpen, const QString &templatePath,
                                          const QString &outputPath);

    // The batch run's operations: the Text format comes with the job, not from the sources
    // given to the constructor.
    EditOutcome addText(Story story, const StoryJob &job, const QString &pathToOpen,
                        const QString &outputPath) override;
    bool copyToClipboard(Story story, const QString &templatePath) override;
    EditOutcome pasteFromClipboard(Story story, const StoryJob &job, const QString &pathToOpen,
                                   const QString &outputPath) override;

private:
    TextFormatSource &formatOf(Story story) const;
    // With newLine, text typed after existing text begins a paragraph of its own.
    EditOutcome typeText(Story story, bool clearFirst, TextFormatSource &format,
                         const QString &pathToOpen, const QString &text, const QString &outputPath,
                         StoryScope scope = StoryScope::FirstPage, bool newLine = false);
    EditOutcome paste(Story story, TextFormatSource &format, const QString &pathToOpen,
                      const QString &outputPath, StoryScope scope = StoryScope::FirstPage);

    WordAutomation &m_automation;
    Clipboard &m_clipboard;
    Dialogs &m_dialogs;
    TextFormatSource &m_headerFormat;
    TextFormatSource &m_footerFormat;
};
