#pragma once

#include "automationerror.h"
#include "documentformat.h"
#include "officesuite.h"
#include "unoutil.h"
#include "watchdog.h"

#include <com/sun/star/datatransfer/XTransferable.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

class OfficeProcess;
class SuiteBackend;

// Everything the documents of one automation object share: the LibreOffice process
// (started on first need, restarted after a crash), the watchdog that kills it when a
// call hangs, and what was copied inside the suite. Safe to use from
// several threads: the bridge serialises calls, the start is done once under a lock.
class SuiteSession
{
public:
    explicit SuiteSession(OfficeSuiteOptions options);
    ~SuiteSession();

    // The running suite's desktop, starting the suite when none runs. The name and format
    // of the document that needs it go into the message when LibreOffice is missing.
    com::sun::star::uno::Reference<com::sun::star::frame::XDesktop2>
    desktop(const std::string &fileName, DocumentFormat format);
    // The desktop of the suite that runs now; throws when none runs (a document of it would
    // be gone, so a new one must not be started behind its back).
    com::sun::star::uno::Reference<com::sun::star::frame::XDesktop2> runningDesktop();
    // Changes with every start: a document opened by an earlier process is gone.
    long generation() const { return m_generation; }

    // Runs one call under the watchdog. A UNO failure becomes an AutomationError; when the
    // suite died or hung on the way, the message says so and names the document.
    template<typename Call>
    auto call(const std::string &fileName, const char *what, Call &&body) -> decltype(body())
    {
        const Watchdog::Guard guard(m_watchdog, std::chrono::seconds(m_options.callTimeoutSeconds));
        try {
            return uno_util::translated(what, body);
        } catch (const AutomationError &error) {
            throw explainFailure(fileName, error);
        }
    }

    void end();
    int starts() const { return m_starts; }
    bool opensReadOnly() const { return m_options.openReadOnly; }

    // What a Copy inside the suite took; the clipboard carries only a token for it.
    std::string
    keepTransfer(const com::sun::star::uno::Reference<com::sun::star::datatransfer::XTransferable>
                         &data);
    com::sun::star::uno::Reference<com::sun::star::datatransfer::XTransferable>
    transfer(const std::string &token) const;

private:
    AutomationError explainFailure(const std::string &fileName, const AutomationError &error);
    void killHung();

    OfficeSuiteOptions m_options;
    mutable std::mutex m_startMutex;
    std::mutex m_processMutex; // guards m_process against the watchdog's kill
    std::unique_ptr<OfficeProcess> m_process;
    std::atomic<long> m_generation{0};
    std::atomic<int> m_starts{0};
    std::atomic<bool> m_killedHung{false};
    mutable std::mutex m_transferMutex;
    std::deque<
            std::pair<std::string,
                      com::sun::star::uno::Reference<com::sun::star::datatransfer::XTransferable>>>
            m_transfers;
    long m_nextTransfer = 0;
    Watchdog m_watchdog; // last: its thread stops before the rest goes
};

// The clipboard type that carries a token of what the suite copied.
inline constexpr const char *SuiteTransferMime = "application/x-folioquill-suite-transfer";
