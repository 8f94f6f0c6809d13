#include "officesuite.h"

#include "dispatchapplication.h"
#include "suitebackend.h"

OfficeSuiteAutomation::OfficeSuiteAutomation(std::unique_ptr<WordAutomation> engine,
                                             Clipboard &clipboard, OfficeSuiteOptions options)
    : m_engine(std::move(engine))
{
#ifdef FOLIOQUILL_HAVE_UNO_BRIDGE
    m_suite = createUnoSuiteBackend(clipboard, std::move(options));
#else
    (void)clipboard;
    (void)options;
#endif
}

OfficeSuiteAutomation::~OfficeSuiteAutomation() = default;

bool OfficeSuiteAutomation::built()
{
#ifdef FOLIOQUILL_HAVE_UNO_BRIDGE
    return true;
#else
    return false;
#endif
}

std::unique_ptr<WordApplication> OfficeSuiteAutomation::createApplication()
{
    return std::make_unique<DispatchApplication>(m_engine->createApplication(), m_suite.get());
}

std::unique_ptr<WordApplication> OfficeSuiteAutomation::attachToRunning()
{
    return m_engine->attachToRunning();
}

void OfficeSuiteAutomation::endRun()
{
    if (m_suite)
        m_suite->endRun();
    m_engine->endRun();
}

int OfficeSuiteAutomation::suiteStarts() const
{
    return m_suite ? m_suite->starts() : 0;
}
