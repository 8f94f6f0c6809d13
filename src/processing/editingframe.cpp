/*
 * Runs one header or footer operation as numbered steps through a ReportingProcedure. edit and
 * inspect both go through run, which connects, opens the document, hands an open unprotected one
 * to runOnDocument and quits on every path. runOnDocument seeks the story, runs the statements
 * through runStatements and runOnStory, then saves or discards. essentialStep wraps the steps
 * whose failure must end the operation before its save.
 */
#include "editingframe.h"

#include "automationerror.h"
#include "environmentfailure.h"
#include "reportingprocedure.h"
#include "storytargets.h"
#include "wordautomation.h"
#include "wordconnection.h"

EditingFrame::EditingFrame(WordAutomation &automation, Dialogs &dialogs,
                           const ReportLocation &location, Story story, StoryScope scope)
    : m_automation(automation)
    , m_dialogs(dialogs)
    , m_location(location)
    , m_story(story)
    , m_scope(scope)
{
}

EditOutcome EditingFrame::edit(const QString &pathToOpen, const std::vector<Statement> &statements,
                               const QString &outputPath)
{
    return run(pathToOpen, statements, Ending::Save, outputPath);
}

EditOutcome EditingFrame::inspect(const QString &pathToOpen,
                                  const std::vector<Statement> &statements)
{
    return run(pathToOpen, statements, Ending::Discard, QString());
}

EditOutcome EditingFrame::run(const QString &pathToOpen, const std::vector<Statement> &statements,
                              Ending ending, const QString &outputPath)
{
    // Set before any step: essentialStep names this path when it reports a document fault.
    m_pathToOpen = pathToOpen;
    ReportingProcedure procedure(m_dialogs, m_location);
    EditOutcome outcome;
    // Machine-caused failures are told in plain words and flagged in the outcome; when
    // ReportEnvironmentFailure declines one, false leaves it to the procedure's own reporting.
    procedure.setPlainReport([&](const Failure &failure) {
        if (!ReportEnvironmentFailure(failure, m_dialogs))
            return false;
        outcome.environmentFailed = true;
        return true;
    });
    WordConnection connection;
    WordDocument *document = nullptr;

    procedure.step(100, [&] { connection.create(m_automation); });
    procedure.step(102, [&] { document = OpenDocument(connection.get(), pathToOpen, m_dialogs); });
    // Short-circuit: protection is tested only after a document opened, so a null document is
    // never dereferenced.
    const bool usable = !procedure.test(104, [&] { return document == nullptr; })
            && !procedure.test(106, [&] { return DocumentIsProtected(*document, m_dialogs); });
    outcome.opened = usable;
    // Also abandoned when runOnDocument stopped at a failing essential step.
    outcome.abandoned = !usable
            || !runOnDocument(procedure, connection, *document, statements, ending, outcome,
                              outputPath);
    // The quit's number follows the last statement of the full sequence, whichever path led
    // here.
    const int statementCount = int(statements.size());
    // Example: 3 statements use 116, 118 and 120; a Save ending uses 122 to 128 and the quit gets
    // 116+6+8=130, while a Discard ending uses 122 to 126 and the quit gets 128.
    const int quitLine = 116 + 2 * statementCount + (ending == Ending::Save ? 8 : 6);
    procedure.step(quitLine, [&] { connection.quit(); });
    outcome.failures = procedure.failureCount();
    return outcome;
}

bool EditingFrame::runOnDocument(ReportingProcedure &procedure, WordConnection &connection,
                                 WordDocument &document, const std::vector<Statement> &statements,
                                 Ending ending, EditOutcome &outcome, const QString &outputPath)
{
    // Read at 110 and set back before the document is left, so the view the document had is what
    // it keeps.
    int viewType = 0;
    procedure.step(108, [&] { RemoveFrames(document); });
    procedure.step(110, [&] { viewType = document.ActiveWindow().View().Type(); });
    procedure.step(112,
                   [&] { document.ActiveWindow().View().setType(WordConstants::wdPrintView); });
    // Without the story, the selection stays in the body: what follows would edit or copy
    // the body instead.
    if (!essentialStep(procedure, 114, [&] {
            document.ActiveWindow().ActivePane().View().setSeekView(seekViewOf(m_story));
        }))
        return false;
    if (!runStatements(procedure, document, statements))
        return false;
    const int line = 116 + 2 * int(statements.size());
    // Discard: the document is marked saved and alerts are silenced before the quit, and nothing
    // is written.
    if (ending == Ending::Discard) {
        procedure.step(line, [&] { document.ActiveWindow().View().setType(viewType); });
        procedure.step(line + 2, [&] { connection.application().ActiveDocument().setSaved(true); });
        procedure.step(line + 4, [&] { connection.application().setDisplayAlerts(false); });
        return true;
    }
    // The save is reached only after returning to the body succeeds.
    if (!essentialStep(procedure, line, [&] {
            document.ActiveWindow().ActivePane().View().setSeekView(
                    WordConstants::wdSeekMainDocument);
        }))
        return false;
    procedure.step(line + 2, [&] { document.ActiveWindow().View().setType(viewType); });
    procedure.step(line + 4, [&] { connection.application().setDisplayAlerts(false); });
    // saved is set only when SaveAs returned without throwing.
    procedure.step(line + 6, [&] {
        connection.application().ActiveDocument().SaveAs(outputPath.toStdString());
        outcome.saved = true;
    });
    return true;
}

bool EditingFrame::runStatements(ReportingProcedure &procedure, WordDocument &document,
                                 const std::vector<Statement> &statements)
{
    // For the first page the seek at 114 has already placed the selection, so the statements run
    // once.
    if (m_scope == StoryScope::FirstPage)
        return runOnStory(procedure, document, statements);
    std::vector<StoryTarget> targets;
    // Listing and each selection reuse 114, the seek's number; one failing selection ends the
    // operation, leaving later stories untouched.
    if (!essentialStep(procedure, 114, [&] { targets = everyPageStories(document, m_story); }))
        return false;
    for (const StoryTarget &target : targets) {
        if (!essentialStep(procedure, 114, [&] { selectStory(document, m_story, target); }))
            return false;
        if (!runOnStory(procedure, document, statements))
            return false;
    }
    return true;
}

bool EditingFrame::runOnStory(ReportingProcedure &procedure, WordDocument &document,
                              const std::vector<Statement> &statements)
{
    // Each story pass restarts at 116, so a statement keeps the same number on every header or
    // footer.
    int line = 116;
    for (const Statement &statement : statements) {
        const auto action = [&] { statement.action(document); };
        if (statement.essential) {
            if (!essentialStep(procedure, line, action))
                return false;
        } else {
            procedure.step(line, action);
        }
        line += 2;
    }
    return true;
}

bool EditingFrame::essentialStep(ReportingProcedure &procedure, int line,
                                 const std::function<void()> &statement)
{
    // Success needs no new failure since this count, no document fault, and a procedure that has
    // not ended.
    const int failuresBefore = procedure.failureCount();
    bool documentFault = false;
    procedure.step(line, [&] {
        try {
            statement();
        } catch (const AutomationError &error) {
            // Any other automation error is rethrown for the procedure's usual report; a document
            // fault is reported here instead, so only the flag marks it as failed.
            if (!IsDocumentFault(error.number()))
                throw;
            // The document is at fault, not the program: tell the user as for a document
            // that does not open.
            ReportUnusableDocument(m_dialogs, m_pathToOpen,
                                   QString::fromStdString(error.description()));
            documentFault = true;
        }
    });
    return !documentFault && procedure.failureCount() == failuresBefore && !procedure.hasEnded();
}
