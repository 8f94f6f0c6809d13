/*
 * Snapshots both stories' options, the shared scope, the save option and every Document list entry
 * into one RunJob value.
 */
#include "runjob.h"

RunJob TakeRunJob(JobOptions &options, DocumentListSource &list)
{
    RunJob job;
    for (Story story : {Story::Header, Story::Footer}) {
        StoryJob &part = job.story(story);
        part.source = options.source(story);
        part.text = options.text(story);
        part.templatePath = options.templatePath(story);
        part.clearFirst = options.clearFirst(story);
        part.startOnNewLine = options.startOnNewLine(story);
        part.format = options.textFormat(story);
    }
    // One scope option applies to both stories.
    const StoryScope scope = options.scope();
    job.header.scope = scope;
    job.footer.scope = scope;
    job.overwrite = options.overwrite();
    job.outputFolder = options.outputFolder();
    const int count = list.count();
    job.documents.reserve(count);
    // List entries are read from index 1 to count, in list order.
    for (int index = 1; index <= count; ++index)
        job.documents.append(list.entry(index));
    return job;
}
