#pragma once

#include "batchrun.h"

#include <functional>
#include <memory>

class BatchView;
class Dialogs;

// One worker of a parallel run: an engine, a clipboard and document operations of its
// own, so that template copies and pastes of different documents never meet.
class RunWorker
{
public:
    virtual ~RunWorker() = default;
    // Runs the batch run over job (one document), reporting to dialogs and view.
    virtual BatchResult run(const RunJob &job, Dialogs &dialogs, BatchView &view) = 0;
};

using RunWorkerFactory = std::function<std::unique_ptr<RunWorker>()>;

// Runs job with up to `jobs` documents at a time, each document in one worker's own run.
// What the user sees is what the serial run shows: the progress and every message in list
// order, document by document, then "Done." and the names that were too long. The first
// document runs alone, so a job the run refuses (a missing template, say) is refused once,
// before any other document. Each list entry is processed exactly once, and entries that
// share a source or output file are processed one after the other, in list order.
// Questions asked inside a worker are answered as the batch command answers them (Yes).
BatchResult RunInParallel(const RunJob &job, int jobs, const RunWorkerFactory &makeWorker,
                          Dialogs &dialogs, BatchView &view,
                          const BatchEnvironment &environment = {});
