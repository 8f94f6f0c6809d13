/*
 * Forwards application creation and endRun to the wrapped automation, wrapping each application so
 * that its documents report saves and protection here. save checks the target, remembers which
 * document the target came from, and logs the save. sourceOf then maps a later open of that target
 * back to the source document.
 */
#include "dryrunautomation.h"

#include "atomicfile.h"
#include "dryrunapplication_p.h"

DryRunAutomation::DryRunAutomation(WordAutomation &automation, DryRunLog &log)
    : m_automation(automation)
    , m_log(log)
{
}

DryRunAutomation::DryRunAutomation(std::unique_ptr<WordAutomation> automation, DryRunLog &log)
    : m_owned(std::move(automation))
    , m_automation(*m_owned)
    , m_log(log)
{
}

std::unique_ptr<WordApplication> DryRunAutomation::createApplication()
{
    return std::make_unique<DryRunApplication>(m_automation.createApplication(), *this);
}

std::unique_ptr<WordApplication> DryRunAutomation::attachToRunning()
{
    return std::make_unique<DryRunApplication>(m_automation.attachToRunning(), *this);
}

void DryRunAutomation::endRun()
{
    m_automation.endRun();
}

std::string DryRunAutomation::sourceOf(const std::string &path) const
{
    const auto found = m_savedFrom.find(path);
    return found == m_savedFrom.end() ? path : found->second;
}

void DryRunAutomation::save(const std::string &source, const std::string &target,
                            const std::vector<DryRunStory> &stories)
{
    // Checked first, so a refused target throws before anything is remembered or logged.
    checkTargetWritable(target);
    m_savedFrom[target] = source;
    m_log.recordSave(source, target, stories);
}

void DryRunAutomation::recordProtection(const std::string &path, bool lifted)
{
    m_log.recordProtection(path, lifted);
}
