#pragma once

#include "runreport.h"
#include "stories.h"
#include "textformat.h"

#include <QString>

// What a batch run reads and shows. The desktop program backs these with its main window,
// the batch command with its command line and terminal. A run reads the options and the
// list once, when it starts (see RunJob).

// Where a story's content comes from. The desktop program always has Text or Template;
// the batch command may leave a story out.
enum class StorySource { Text, Template, None };

// Which of a document's headers (footers) a run changes: the one its first page shows, as
// a word processor shows it on opening; or every one a page shows, in every section.
enum class StoryScope { FirstPage, EveryPage };

// The Job options.
class JobOptions
{
public:
    virtual ~JobOptions() = default;
    virtual StorySource source(Story story) = 0;
    // The typed text; may hold several lines.
    virtual QString text(Story story) = 0;
    virtual QString templatePath(Story story) = 0;
    // Whether typed text replaces the existing story instead of following it.
    virtual bool clearFirst(Story story) = 0;
    // Whether typed text that follows the existing content starts a paragraph of its own;
    // otherwise it continues the last one.
    virtual bool startOnNewLine(Story story) = 0;
    // How typed or pasted text of the story is formatted.
    virtual TextFormat textFormat(Story story) = 0;
    // Exactly one of the two save modes is selected.
    virtual bool saveToFolder() = 0;
    virtual bool overwrite() = 0;
    virtual QString outputFolder() = 0;
    // Which headers and footers change; the same for both stories.
    virtual StoryScope scope() = 0;
};

// The Document list: ordered paths, numbered from 1.
class DocumentListSource
{
public:
    virtual ~DocumentListSource() = default;
    virtual int count() = 0;
    virtual QString entry(int index) = 0;
};

// Progress and busy state of a run.
class BatchView
{
public:
    virtual ~BatchView() = default;
    virtual void setProgressValue(int percent) = 0;
    virtual void setProgressText(const QString &text) = 0;
    // The hourglass while documents are processed; other handlers test it.
    virtual void setBusyPointer(bool busy) = 0;
    // Lets the user interface handle pending events once.
    virtual void processEvents() = 0;
    // The end of a run: "Done." with the counts, and the report behind them.
    virtual void showSummary(const RunReport &report) = 0;
};
