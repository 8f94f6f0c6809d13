/*
 * Builds the text a dry run prints: for each document of the report, a heading for what the run
 * would do, the story changes the log recorded for its source, and its messages, then a block of
 * counts. storyName and storyChange phrase one recorded story, chosenElsewhere drops a kind's
 * first seek when section-by-section stories of that kind were recorded, and changes joins what
 * remains with the protection note. DryRunReport is the entry point; it looks each document up in
 * the log by its source path, so report and log must come from the same run.
 */
#include "dryrunreport.h"

#include "dryrunlog.h"
#include "paths.h"
#include "runreport.h"
#include "wordautomation.h"

#include <QStringList>

#include <algorithm>

namespace {

QString storyName(const DryRunStory &story)
{
    // Any seek view other than the current page header is named a footer.
    const QString kind = story.seekView == WordConstants::wdSeekCurrentPageHeader
            ? QStringLiteral("header")
            : QStringLiteral("footer");
    // Section 0 is the seek that places the selection, named by kind alone; a numbered section
    // gets a variant prefix, e.g. even pages, footer, section 2 gives "even-page footer of section
    // 2", while the primary variant gets no prefix.
    if (story.section == 0)
        return kind;
    QString variant;
    if (story.variant == WordConstants::wdHeaderFooterFirstPage)
        variant = QStringLiteral("first-page ");
    else if (story.variant == WordConstants::wdHeaderFooterEvenPages)
        variant = QStringLiteral("even-page ");
    return QStringLiteral("%1%2 of section %3").arg(variant, kind).arg(story.section);
}

QString storyChange(const DryRunStory &story)
{
    // existed is a tri-state: unknown says "written", true "changed", false "created".
    if (!story.existed)
        return storyName(story) + QStringLiteral(" written");
    return storyName(story)
            + (*story.existed ? QStringLiteral(" changed") : QStringLiteral(" created"));
}

// A kind whose stories were chosen section by section was only sought first to place the
// selection: the chosen ones are what the edits changed.
bool chosenElsewhere(const DryRunStory &story, const std::vector<DryRunStory> &stories)
{
    // Only a section-0 entry is dropped, and only when the same kind has a numbered one: header
    // (0), header of section 1 and footer (0) give "header of section 1 changed, footer created".
    return story.section == 0
            && std::any_of(stories.begin(), stories.end(), [&story](const DryRunStory &other) {
                   return other.seekView == story.seekView && other.section != 0;
               });
}

// "header changed, footer created; protection removed (it had no password)"
QString changes(const DryRunRecord &record)
{
    QStringList stories;
    for (const DryRunStory &story : record.stories) {
        if (!chosenElsewhere(story, record.stories))
            stories.append(storyChange(story));
    }
    QString text = stories.join(QStringLiteral(", "));
    // The protection note follows the stories after "; ", or stands alone when no story is listed.
    if (record.protectionLifted)
        text += (text.isEmpty() ? QString() : QStringLiteral("; "))
                + QStringLiteral("protection removed (it had no password)");
    return text;
}

QString heading(const DocumentReport &document, bool overwrite)
{
    switch (document.result) {
    case DocumentResult::Written:
        // In overwrite mode the result replaces its source, so only the source is named.
        return overwrite
                ? QStringLiteral("Would replace %1").arg(document.source)
                : QStringLiteral("Would write %1 from %2").arg(document.output, document.source);
    case DocumentResult::Skipped:
        return QStringLiteral("Would skip %1").arg(document.source);
    case DocumentResult::Failed:
        return QStringLiteral("Would fail %1").arg(document.source);
    case DocumentResult::NotProcessed:
        break;
    }
    // NotProcessed leaves the switch and lands here.
    return QStringLiteral("Would not process %1").arg(document.source);
}

QString documentLines(const DocumentReport &document, const DryRunLog &log, bool overwrite)
{
    const DryRunRecord record = log.record(document.source.toStdString());
    QString text = heading(document, overwrite);
    const QString changed = changes(record);
    // A skipped document lists no changes, even if the log recorded some.
    if (document.result != DocumentResult::Skipped && !changed.isEmpty())
        text += QStringLiteral(": ") + changed;
    text += QStringLiteral(".\n");
    QStringList messages = document.messages;
    if (document.renamed) {
        // The run's own note on the numbered name comes first; say it as the plan it is.
        if (!messages.isEmpty())
            messages.removeFirst();
        // The replacement line names the source's file name, which the output also carries before
        // numbering.
        text += QStringLiteral("    Numbered name: %1 is already taken.\n")
                        .arg(FileNameOf(document.source));
    }
    for (const QString &message : messages) {
        // Messages that indent to nothing add no line.
        if (const QString lines = IndentedMessage(message); !lines.isEmpty())
            text += lines + QLatin1Char('\n');
    }
    return text;
}

QString summary(const RunReport &report)
{
    QString text = QStringLiteral("Dry run: nothing was written.\n");
    // NotProcessed documents appear in no count.
    text += QStringLiteral("Would write: %1    Would skip: %2    Would fail: %3\n")
                    .arg(report.count(DocumentResult::Written))
                    .arg(report.count(DocumentResult::Skipped))
                    .arg(report.count(DocumentResult::Failed));
    if (const int renamed = report.renamedCount(); renamed > 0)
        text += QStringLiteral("%1 would be written under a numbered name such as \"a (2).docx\": "
                               "an earlier document of this run has the same file name.\n")
                        .arg(renamed);
    return text;
}

} // namespace

QString DryRunReport(const RunReport &report, const DryRunLog &log, bool overwrite)
{
    QString text;
    for (const DocumentReport &document : report.documents)
        text += documentLines(document, log, overwrite);
    // A blank line parts the document lines from the counts; with no documents the text is the
    // counts alone.
    if (!report.documents.isEmpty())
        text += QLatin1Char('\n');
    return text + summary(report);
}
