#pragma once

#include "batchinterfaces.h"
#include "textformat.h"

#include <QString>
#include <QStringList>

// One story's share of a run: where its content comes from and how typed or pasted text
// is formatted.
struct StoryJob
{
    StorySource source = StorySource::Text;
    QString text;         // typed text; may hold several lines
    QString templatePath; // the Template document whose story is copied
    bool clearFirst = false;
    bool startOnNewLine = false; // typed text after existing content begins a new paragraph
    StoryScope scope = StoryScope::FirstPage; // the first page's story, or every page's
    TextFormat format;
};

// Everything a run reads, taken once when Start is pressed: both stories with their Text
// formats, the save option, the Output folder and the Document list. The run reads only
// this, so options changed while it works apply to the next run, and the window can stay
// responsive. A plain value: it may be copied to other threads.
struct RunJob
{
    StoryJob header;
    StoryJob footer;
    bool overwrite = false; // results over the originals; otherwise into outputFolder
    QString outputFolder;
    QStringList documents; // the Document list, in order
    // Where each document's result goes, when whoever splits a run over workers has named
    // them; empty: the run names them itself.
    QStringList outputPaths;

    const StoryJob &story(Story which) const { return which == Story::Header ? header : footer; }
    StoryJob &story(Story which) { return which == Story::Header ? header : footer; }
};

// Reads every option, both Text formats and every list entry, each once. Failures of the
// sources propagate.
RunJob TakeRunJob(JobOptions &options, DocumentListSource &list);
