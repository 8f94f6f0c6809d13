#include "editingframe.h"

#include "environmentfailure.h"
#include "reportingprocedure.h"
#include "wordautomation.h"
#include "wordconnection.h"

EditingFrame::EditingFrame(WordAutomation &automation, Dialogs &dialogs,
                           const ReportLocation &location, Story story)
    : m_automation(automation)
    , m_dialogs(dialogs)
    , m_location(location)
    , m_story(story)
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
    ReportingProcedure procedure(m_dialogs, m_location);
    EditOutcome outcome;
    procedure.setPlainReport([&](const Failure &failure) {
        if (!ReportEnvironmentFailure(failure, m_dialogs))
            return false;
        outcome.environmentFailed = true;
        return true;
    });
    WordConnection connection;
    WordDocument *document = nullptr;
    int viewType = 0;

    procedure.step(100, [&] { connection.create(m_automation); });
    procedure.step(102, [&] { document = OpenDocument(connection.get(), pathToOpen, m_dialogs); });
    const bool usable = !procedure.test(104, [&] { return document == nullptr; })
            && !procedure.test(106, [&] { return DocumentIsProtected(*document, m_dialogs); });
    if (usable) {
        outcome.opened = true;
        procedure.step(108, [&] { RemoveFrames(*document); });
        procedure.step(110, [&] { viewType = document->ActiveWindow().View().Type(); });
        procedure.step(
                112, [&] { document->ActiveWindow().View().setType(WordConstants::wdPrintView); });
        procedure.step(114, [&] {
            document->ActiveWindow().ActivePane().View().setSeekView(seekViewOf(m_story));
        });
        int line = 116;
        for (const Statement &statement : statements) {
            procedure.step(line, [&] { statement(*document); });
            line += 2;
        }
        if (ending == Ending::Save) {
            procedure.step(line, [&] {
                document->ActiveWindow().ActivePane().View().setSeekView(
                        WordConstants::wdSeekMainDocument);
            });
            procedure.step(line + 2, [&] { document->ActiveWindow().View().setType(viewType); });
            procedure.step(line + 4, [&] { connection.application().setDisplayAlerts(false); });
            procedure.step(line + 6, [&] {
                connection.application().ActiveDocument().SaveAs(outputPath.toStdString());
                outcome.saved = true;
            });
        } else {
            procedure.step(line, [&] { document->ActiveWindow().View().setType(viewType); });
            procedure.step(line + 2,
                           [&] { connection.application().ActiveDocument().setSaved(true); });
            procedure.step(line + 4, [&] { connection.application().setDisplayAlerts(false); });
        }
    }
    // The quit's number follows the last statement of the full sequence, whichever path led
    // here.
    const int statementCount = int(statements.size());
    const int quitLine = 116 + 2 * statementCount + (ending == Ending::Save ? 8 : 6);
    procedure.step(quitLine, [&] { connection.quit(); });
    outcome.failures = procedure.failureCount();
    return outcome;
}
