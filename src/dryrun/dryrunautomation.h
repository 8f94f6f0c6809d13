#pragma once

#include "dryrunlog.h"
#include "wordautomation.h"

#include <map>
#include <memory>
#include <string>

// Automation that does everything the automation it wraps does, except write: SaveAs
// checks the target as the real save would (refusing a read-only file or folder alike)
// and records the save in the log instead of writing. Opening a path that an earlier
// SaveAs "wrote" opens the document saved there, so a later step on the same document
// works on the original. What the edits would have changed goes into the log too: which
// header or footer each save would write, whether it existed before, and protection that
// would be lifted. The wrapped automation must outlive this one.
class DryRunAutomation : public WordAutomation
{
public:
    DryRunAutomation(WordAutomation &automation, DryRunLog &log);
    // Owns the automation it wraps.
    DryRunAutomation(std::unique_ptr<WordAutomation> automation, DryRunLog &log);

    std::unique_ptr<WordApplication> createApplication() override;
    std::unique_ptr<WordApplication> attachToRunning() override;
    void endRun() override;

    // The path to open for path: the document an earlier save to path came from, else path.
    std::string sourceOf(const std::string &path) const;
    // Records a save of source to target; throws what the real save would throw for a
    // target that cannot be written.
    void save(const std::string &source, const std::string &target,
              const std::vector<DryRunStory> &stories);
    void recordProtection(const std::string &path, bool lifted);

private:
    std::unique_ptr<WordAutomation> m_owned;
    WordAutomation &m_automation;
    DryRunLog &m_log;
    std::map<std::string, std::string> m_savedFrom; // save target -> document opened
};
