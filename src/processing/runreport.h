#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What became of one document of a run.
enum class DocumentResult {
    Written,     // every step saved its result
    Skipped,     // left untouched: it could not be opened, was protected, or its path is too long
    Failed,      // a step failed; a result may be missing or incomplete
    NotProcessed // the run was stopped before it
};

struct DocumentReport
{
    QString source;
    QString output; // where its result goes; empty when it was not processed
    DocumentResult result = DocumentResult::NotProcessed;
    bool renamed = false; // the output got a numbered name: an earlier result had the name
    QStringList messages; // what the run said about it, in order
    // Renamed because its own name is that of another listed document, which stays.
    bool besideListedDocument = false;
};

// The outcome of a run, document by document, for the closing summary and a report the
// user can copy or save.
struct RunReport
{
    QList<DocumentReport> documents;
    bool stopped = false; // Stop was pressed; the rest were not processed

    int count(DocumentResult result) const;
    int renamedCount() const;

    // "Done." (or "Stopped."), the counts of written, skipped and failed documents, and
    // what else the user should know at a glance. Lines end in "\n".
    QString summary() const;
    // The summary, then every document that was skipped, failed, renamed or not processed
    // with the reasons, then (with listWritten) the ones simply written.
    QString details(bool listWritten = true) const;
};

// A message's lines, each indented under a report heading, blank lines left out; line
// breaks of any platform are taken.
QString IndentedMessage(const QString &message);
