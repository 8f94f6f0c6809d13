/*
 * Throttles Qt event processing to at most one run per interval, however often it is asked.
 */
#include "qteventpump.h"

#include <QCoreApplication>

QtEventPump::QtEventPump(std::chrono::milliseconds interval)
    : m_interval(interval)
{
}

void QtEventPump::processPendingMessages()
{
    // An invalid timer means no run has happened yet, so the first call always processes events.
    if (m_sinceLastRun.isValid() && m_sinceLastRun.elapsed() < m_interval.count())
        return;
    QCoreApplication::processEvents();
    m_sinceLastRun.start();
}
