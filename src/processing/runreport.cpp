/*
 * Turns a run's per-document results into text. The summary counts come first, then a headed entry
 * with indented messages for each document that needs attention, then, if asked, the headings of
 * the plainly written ones. needsAttention decides which group a document falls in, and heading
 * gives its line.
 */
#include "runreport.h"

#include <algorithm>

namespace {

QString heading(const DocumentReport &document)
{
    switch (document.result) {
    case DocumentResult::Written:
        // A renamed result names its new output path before the source.
        return document.renamed
                ? QStringLiteral("Written as %1: %2").arg(document.output, document.source)
                : QStringLiteral("Written: %1").arg(document.source);
    case DocumentResult::Skipped:
        return QStringLiteral("Skipped: %1").arg(document.source);
    case DocumentResult::Failed:
        return QStringLiteral("Failed: %1").arg(document.source);
    case DocumentResult::NotProcessed:
        return QStringLiteral("Not processed: %1").arg(document.source);
    }
    // Reached only for a value outside the four results.
    return document.source;
}

bool needsAttention(const DocumentReport &document)
{
    // A written document still needs attention when it was renamed or has messages.
    return document.result != DocumentResult::Written || document.renamed
            || !document.messages.isEmpty();
}

} // namespace

QString IndentedMessage(const QString &message)
{
    QString text = message;
    // Windows pairs are replaced first, then lone carriage returns: "a\r\nb\rc" becomes three
    // lines, each trimmed and indented by four spaces.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            lines.append(QStringLiteral("    ") + line.trimmed());
    }
    return lines.join(QLatin1Char('\n'));
}

int RunReport::count(DocumentResult result) const
{
    return int(std::count_if(documents.begin(), documents.end(),
                             [result](const DocumentReport &d) { return d.result == result; }));
}

int RunReport::renamedCount() const
{
    return int(std::count_if(documents.begin(), documents.end(),
                             [](const DocumentReport &d) { return d.renamed; }));
}

QString RunReport::summary() const
{
    QString text = stopped ? QStringLiteral("Stopped.\n\n") : QStringLiteral("Done.\n\n");
    text += QStringLiteral("Written: %1    Skipped: %2    Failed: %3\n")
                    .arg(count(DocumentResult::Written))
                    .arg(count(DocumentResult::Skipped))
                    .arg(count(DocumentResult::Failed));
    // The stop line appears only when some documents were left.
    if (const int left = count(DocumentResult::NotProcessed); left > 0)
        text += QStringLiteral("Not processed after Stop: %1\n").arg(left);
    // Renamed documents are split by cause: 3 renamed, of which 1 sits beside a listed document,
    // print "2 written ..." for earlier results and "1 written ..." for the listed one.
    const int besideListed
            = int(std::count_if(documents.begin(), documents.end(), [](const DocumentReport &d) {
                  return d.renamed && d.besideListedDocument;
              }));
    if (const int renamed = renamedCount() - besideListed; renamed > 0)
        text += QStringLiteral("%1 written under a numbered name such as \"a (2).docx\": an "
                               "earlier document of this run had the same file name.\n")
                        .arg(renamed);
    if (besideListed > 0)
        text += QStringLiteral("%1 written under a numbered name such as \"a (2).docx\": the "
                               "output folder holds a listed document of the same name, which "
                               "is not replaced.\n")
                        .arg(besideListed);
    return text;
}

QString RunReport::details(bool listWritten) const
{
    QString text = summary();
    bool first = true;
    for (const DocumentReport &document : documents) {
        if (!needsAttention(document))
            continue;
        // Only the first entry gets a blank line to part it from the summary.
        text += first ? QStringLiteral("\n") : QString();
        first = false;
        text += heading(document) + QLatin1Char('\n');
        for (const QString &message : document.messages)
            text += IndentedMessage(message) + QLatin1Char('\n');
    }
    // The closing block is added only when written documents outnumber renamed ones; it lists, by
    // heading only, every document needsAttention passed over.
    if (listWritten && count(DocumentResult::Written) - renamedCount() > 0) {
        text += QStringLiteral("\n");
        for (const DocumentReport &document : documents) {
            if (!needsAttention(document))
                text += heading(document) + QLatin1Char('\n');
        }
    }
    return text;
}
