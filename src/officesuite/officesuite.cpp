/*
 * Puts the engine and the office suite behind one WordAutomation. Each application made here is
 * the engine's application wrapped in a DispatchApplication together with the suite backend and
 * the clipboard, while attaching to a running instance goes to the engine alone. The backend is
 * either made by this object, and then ended by endRun(), or handed in shared, and then left
 * running by endRun() for the other objects that use it.
 */
#include "officesuite.h"

#include "dispatchapplication.h"
#include "suitebackend.h"

// Without the UNO bridge in the build this gives null, so suiteStarts() reports 0 and every
// application gets a null backend.
std::shared_ptr<SuiteBackend> OfficeSuiteAutomation::createSharedSuite(OfficeSuiteOptions options)
{
#ifdef FOLIOQUILL_HAVE_UNO_BRIDGE
    return createUnoSuiteBackend(std::move(options));
#else
    (void)options;
    return nullptr;
#endif
}

OfficeSuiteAutomation::OfficeSuiteAutomation(std::unique_ptr<WordAutomation> engine,
                                             Clipboard &clipboard, OfficeSuiteOptions options)
    : m_engine(std::move(engine))
    , m_clipboard(clipboard)
    , m_suite(createSharedSuite(std::move(options)))
{
}

OfficeSuiteAutomation::OfficeSuiteAutomation(std::unique_ptr<WordAutomation> engine,
                                             Clipboard &clipboard,
                                             std::shared_ptr<SuiteBackend> sharedSuite)
    : m_engine(std::move(engine))
    , m_clipboard(clipboard)
    , m_suite(std::move(sharedSuite))
    , m_ownsSuite(false)
{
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
    return std::make_unique<DispatchApplication>(m_engine->createApplication(), m_suite.get(),
                                                 m_clipboard);
}

std::unique_ptr<WordApplication> OfficeSuiteAutomation::attachToRunning()
{
    return m_engine->attachToRunning();
}

void OfficeSuiteAutomation::endRun()
{
    // The suite is ended before the engine, and only when this object made it.
    if (m_suite && m_ownsSuite)
        m_suite->endRun();
    m_engine->endRun();
}

int OfficeSuiteAutomation::suiteStarts() const
{
    return m_suite ? m_suite->starts() : 0;
}
