#include "numberedsteps.h"

#include <exception>

void NumberedSteps::reportCurrentFailure() noexcept
{
    QString description;
    try {
        throw;
    } catch (const std::exception &failure) {
        description = QString::fromUtf8(failure.what());
    } catch (...) {
        description = QStringLiteral("Unknown failure");
    }
    try {
        m_report.showErrorReport(m_location, m_line, description);
    } catch (...) {
        // The report is the last resort; a failing one must not end the procedure.
    }
}
