#pragma once

#include "batchinterfaces.h"

#include <cstdio>

class DryRunLog;

// The view of a dry run: progress goes where the run's progress goes, and the end of the
// run prints what the run would have done (DryRunReport) to its own stream.
class DryRunView : public BatchView
{
public:
    DryRunView(BatchView &progress, const DryRunLog &log, bool overwrite, std::FILE *stream);

    void setProgressValue(int percent) override { m_progress.setProgressValue(percent); }
    void setProgressText(const QString &text) override { m_progress.setProgressText(text); }
    void setBusyPointer(bool busy) override { m_progress.setBusyPointer(busy); }
    void processEvents() override { m_progress.processEvents(); }
    void showSummary(const RunReport &report) override;

private:
    BatchView &m_progress;
    const DryRunLog &m_log;
    bool m_overwrite;
    std::FILE *m_stream;
};
