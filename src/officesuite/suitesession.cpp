/*
 * Starts and supervises the one LibreOffice process that every document set of a backend shares,
 * and turns its failures into automation errors. desktop() starts the process lazily under
 * m_startMutex and replaces one that is no longer running, while m_processMutex is held only
 * briefly so that the watchdog's killHung can reach m_process during any call. Each call runs
 * under a watchdog deadline; explainFailure then kills a process that died or hung, so the next
 * desktop() starts a fresh one with a higher generation. end() clears the kept transfers and shuts
 * the process down, and keepTransfer and transfer hold the last few copied stories by token.
 */
#include "suitesession.h"

#include "officeprocess.h"
#include "suitebackend.h"
#include "suitedocumentset.h"

#include <com/sun/star/frame/Desktop.hpp>

#include <filesystem>
#include <unistd.h>

using namespace com::sun::star;

namespace {

// Only the newest eight copies stay resolvable; the ninth keepTransfer drops the oldest, whose
// token then yields an empty reference.
constexpr std::size_t KeptTransfers = 8;

std::string installedProgram()
{
    // Used only when the options name no program.
    return std::string(FOLIOQUILL_LIBREOFFICE_PROGRAM) + "/soffice.bin";
}

class UnoSuiteBackend : public SuiteBackend
{
public:
    explicit UnoSuiteBackend(OfficeSuiteOptions options)
        : m_session(std::make_shared<SuiteSession>(std::move(options)))
    {
    }
    // Every document set gets the same session, so all of them talk to one process.
    std::unique_ptr<SuiteDocumentSet> documentSet(Clipboard &clipboard) override
    {
        return std::make_unique<UnoDocumentSet>(m_session, clipboard);
    }
    void endRun() override { m_session->end(); }
    int starts() const override { return m_session->starts(); }

private:
    std::shared_ptr<SuiteSession> m_session;
};

} // namespace

std::unique_ptr<SuiteBackend> createUnoSuiteBackend(OfficeSuiteOptions options)
{
    return std::make_unique<UnoSuiteBackend>(std::move(options));
}

// The watchdog's callback is killHung, run on the watchdog's own thread when a guarded call passes
// its deadline.
SuiteSession::SuiteSession(OfficeSuiteOptions options)
    : m_options(std::move(options))
    , m_watchdog([this] { killHung(); })
{
    if (m_options.program.empty())
        m_options.program = installedProgram();
}

SuiteSession::~SuiteSession()
{
    // Runs in the body, before any member is destroyed, so the process is shut down while the
    // watchdog still runs.
    end();
}

uno::Reference<frame::XDesktop2> SuiteSession::desktop(const std::string &fileName,
                                                       DocumentFormat format)
{
    // Serialises starting against end() and against other starts, so two documents never start two
    // processes.
    const std::lock_guard lock(m_startMutex);
    {
        const std::lock_guard processLock(m_processMutex);
        // The old object is destroyed as this block ends, which leaves m_process empty for the
        // start below.
        if (m_process && !m_process->running()) {
            // It crashed or was killed since the last document: start a new one.
            std::unique_ptr<OfficeProcess> dead = std::move(m_process);
            (void)dead;
        }
    }
    if (!m_process) {
        const std::filesystem::path program(m_options.program);
        const std::filesystem::path types = program.parent_path() / "types.rdb";
        // Checks for an executable program with types.rdb in the same folder before starting, so a
        // missing install gives a message naming the file and its format instead of a failed
        // start.
        if (access(program.c_str(), X_OK) != 0 || !std::filesystem::exists(types))
            throw AutomationError(AutomationErrors::ServerUnavailable,
                                  fileName + " is " + formatDescription(format)
                                          + ": LibreOffice is needed for that format and is not "
                                            "installed (Debian package "
                                            "libreoffice-writer-nogui).");
        // Built outside m_processMutex, so the start, bounded by startTimeoutSeconds, never blocks
        // killHung.
        auto started = std::make_unique<OfficeProcess>(
                m_options.program, std::chrono::seconds(m_options.startTimeoutSeconds));
        const std::lock_guard processLock(m_processMutex);
        m_process = std::move(started);
        // A fresh process has not been killed; the new generation marks documents of the earlier
        // process as gone.
        m_killedHung = false;
        ++m_generation;
        ++m_starts;
    }
    // A suite that stopped answering between two documents hangs here first.
    return call(fileName, "start", [&] {
        // Creating the desktop is the first call into the new process, so it runs under the
        // watchdog too.
        return uno::Reference<frame::XDesktop2>(frame::Desktop::create(m_process->context()));
    });
}

uno::Reference<frame::XDesktop2> SuiteSession::runningDesktop()
{
    const std::lock_guard processLock(m_processMutex);
    // Never starts a process, unlike desktop().
    if (!m_process || !m_process->running())
        throw AutomationError(AutomationErrors::ServerUnavailable, "LibreOffice is not running.");
    return frame::Desktop::create(m_process->context());
}

void SuiteSession::end()
{
    const std::lock_guard lock(m_startMutex);
    {
        const std::lock_guard transferLock(m_transferMutex);
        // Tokens of the ending process must not resolve to its objects afterwards.
        m_transfers.clear();
    }
    std::unique_ptr<OfficeProcess> ending;
    {
        const std::lock_guard processLock(m_processMutex);
        // Taken out under the lock so killHung no longer sees it; the slow shutdown happens
        // outside the lock.
        ending = std::move(m_process);
    }
    if (ending)
        ++m_generation;
    const Watchdog::Guard guard(m_watchdog, std::chrono::seconds(m_options.callTimeoutSeconds));
    ending.reset(); // asks it to end, kills it when it does not
}

// Sets the flag before killing, so explainFailure on the calling thread reports a hang rather than
// a crash.
void SuiteSession::killHung()
{
    const std::lock_guard processLock(m_processMutex);
    if (m_process) {
        m_killedHung = true;
        m_process->kill();
    }
}

AutomationError SuiteSession::explainFailure(const std::string &fileName,
                                             const AutomationError &error)
{
    // A bridge that went away means the suite is ending, even while it cannot be reaped yet.
    bool died = error.number() == AutomationErrors::ServerFailed;
    {
        const std::lock_guard processLock(m_processMutex);
        died = died || (m_process && !m_process->running());
        // Gone for good, so the next document starts a fresh one.
        if (m_process && (died || m_killedHung))
            m_process->killAndWait();
    }
    // A hang is reported ahead of a crash, since the kill itself makes the process look dead.
    if (m_killedHung)
        return AutomationError(AutomationErrors::ServerFailed,
                               "LibreOffice did not answer within "
                                       + std::to_string(m_options.callTimeoutSeconds)
                                       + " seconds while working on " + fileName
                                       + ", so it was stopped; the document was left as it is.");
    if (died)
        return AutomationError(AutomationErrors::ServerFailed,
                               "LibreOffice ended unexpectedly while working on " + fileName
                                       + "; the document was left as it is.");
    // Errors of a process that is still healthy pass through unchanged.
    return error;
}

std::string SuiteSession::keepTransfer(const uno::Reference<datatransfer::XTransferable> &data)
{
    const std::lock_guard lock(m_transferMutex);
    // The token joins process id, generation and a running count, for example "1234:2:7", so
    // tokens of another program run or of an earlier suite process never match.
    const std::string token = std::to_string(getpid()) + ":" + std::to_string(m_generation) + ":"
            + std::to_string(m_nextTransfer++);
    m_transfers.emplace_back(token, data);
    while (m_transfers.size() > KeptTransfers)
        m_transfers.pop_front();
    return token;
}

// A token that was evicted, cleared by end() or never kept gives an empty reference.
uno::Reference<datatransfer::XTransferable> SuiteSession::transfer(const std::string &token) const
{
    const std::lock_guard lock(m_transferMutex);
    for (const auto &[kept, data] : m_transfers)
        if (kept == token)
            return data;
    return {};
}
