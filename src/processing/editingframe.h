#pragma once

#include "batchinterfaces.h"
#include "stories.h"

#include <QString>

#include <functional>
#include <vector>

class Dialogs;
class ReportingProcedure;
class WordAutomation;
class WordConnection;
class WordDocument;
struct ReportLocation;

// What one operation achieved.
struct EditOutcome
{
    bool opened = false; // the document opened and was not protected
    bool saved = false;  // SaveAs wrote the output path
    // The operation ended before its save: the document could not be opened, was protected,
    // or a statement the edit builds on failed. It has been reported and nothing was written,
    // so nothing else should be tried on the document.
    bool abandoned = false;
    int failures = 0; // failures reported, in an Error report or in plain words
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
// failing one is reported and skipped, except where going on would write something the
// user never asked for: an unopenable or protected document, or a failing seek or essential
// statement, goes straight to the quit, which runs on every path. A failure the engine
// blames on the document itself (damaged, too large) is reported like an unopenable
// document, with the engine's reason; one the machine causes (a full disk, a read-only
// folder) is told in plain words; any other gets the Error report.
//
// For every page, the operation's statements run once for each header (footer) of every
// section after the seek, each time after selecting that story (numbered as the seek); a
// failing selection ends the operation like a failing seek.
class EditingFrame
{
public:
    struct Statement
    {
        std::function<void(WordDocument &document)> action;
        // The rest of the edit builds on it (placing the insertion point, clearing the
        // story, typing, pasting, copying): after it fails, typing would land elsewhere, or a
        // half-done edit would be saved.
        bool essential = false;
    };

    EditingFrame(WordAutomation &automation, Dialogs &dialogs, const ReportLocation &location,
                 Story story, StoryScope scope = StoryScope::FirstPage);

    // Edits pathToOpen and saves the result as outputPath.
    EditOutcome edit(const QString &pathToOpen, const std::vector<Statement> &statements,
                     const QString &outputPath);

    // Runs the statements on pathToOpen and quits without writing anything.
    EditOutcome inspect(const QString &pathToOpen, const std::vector<Statement> &statements);

private:
    enum class Ending { Save, Discard };
    EditOutcome run(const QString &pathToOpen, const std::vector<Statement> &statements,
                    Ending ending, const QString &outputPath);
    // Steps 108 onwards on an open, unprotected document. False when it stopped at a
    // failing essential statement.
    bool runOnDocument(ReportingProcedure &procedure, WordConnection &connection,
                       WordDocument &document, const std::vector<Statement> &statements,
                       Ending ending, EditOutcome &outcome, const QString &outputPath);
    // Runs a statement that must succeed for the operation to go on; false when it failed
    // (and was reported).
    bool essentialStep(ReportingProcedure &procedure, int line,
                       const std::function<void()> &statement);
    // The statements, on the sought story or on every page's. False when one failed that
    // the rest builds on.
    bool runStatements(ReportingProcedure &procedure, WordDocument &document,
                       const std::vector<Statement> &statements);
    bool runOnStory(ReportingProcedure &procedure, WordDocument &document,
                    const std::vector<Statement> &statements);

    WordAutomation &m_automation;
    Dialogs &m_dialogs;
    const ReportLocation &m_location;
    Story m_story;
    StoryScope m_scope;
    QString m_pathToOpen;
};
