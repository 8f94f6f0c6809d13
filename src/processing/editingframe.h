#pragma once

#include "stories.h"

#include <QString>

#include <functional>
#include <vector>

class Dialogs;
class WordAutomation;
class WordDocument;
struct ReportLocation;

// What one operation achieved.
struct EditOutcome
{
    bool opened = false; // the document opened and was not protected
    bool saved = false;  // SaveAs wrote the output path
    int failures = 0;    // failures reported, in an Error report or in plain words
    // A failure was the machine's (a read-only folder, a full disk, a vanished file): the
    // same target would fail the same way again.
    bool environmentFailed = false;

    bool succeeded() const { return saved && failures == 0; }
};

// The fixed sequence every header or footer operation follows, written once: create a
// connection, open the document, check protection, remove frames, switch to print layout,
// seek the story, run the operation's own statements, then either save to the output path
// or, for a copy, leave the document unsaved, and quit. Every statement is numbered for
// the Error report (100, 102, ... in this order, the operation's statements from 116) and a
// failing one is reported and skipped; a failure of the machine rather than the program (a
// full disk, a read-only folder) is told in plain words instead of the Error report. An
// unopenable or protected document goes straight to the quit, which runs on every path.
class EditingFrame
{
public:
    using Statement = std::function<void(WordDocument &document)>;

    EditingFrame(WordAutomation &automation, Dialogs &dialogs, const ReportLocation &location,
                 Story story);

    // Edits pathToOpen and saves the result as outputPath.
    EditOutcome edit(const QString &pathToOpen, const std::vector<Statement> &statements,
                     const QString &outputPath);

    // Runs the statements on pathToOpen and quits without writing anything.
    EditOutcome inspect(const QString &pathToOpen, const std::vector<Statement> &statements);

private:
    enum class Ending { Save, Discard };
    EditOutcome run(const QString &pathToOpen, const std::vector<Statement> &statements,
                    Ending ending, const QString &outputPath);

    WordAutomation &m_automation;
    Dialogs &m_dialogs;
    const ReportLocation &m_location;
    Story m_story;
};
