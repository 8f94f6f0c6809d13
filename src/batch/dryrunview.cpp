/*
 * Forwards progress to the wrapped view, and at the end writes the dry-run report to its own
 * stream instead of a summary, flushed at once.
 */
#include "dryrunview.h"

#include "dryrunreport.h"

DryRunView::DryRunView(BatchView &progress, const DryRunLog &log, bool overwrite, std::FILE *stream)
    : m_progress(progress)
    , m_log(log)
    , m_overwrite(overwrite)
    , m_stream(stream)
{
}

void DryRunView::showSummary(const RunReport &report)
{
    const QByteArray text = DryRunReport(report, m_log, m_overwrite).toLocal8Bit();
    std::fwrite(text.constData(), 1, size_t(text.size()), m_stream);
    std::fflush(m_stream);
}
