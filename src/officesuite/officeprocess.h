#pragma once

#include <com/sun/star/uno/Reference.hxx>
#include <com/sun/star/uno/XComponentContext.hpp>

#include <atomic>
#include <chrono>
#include <string>
#include <sys/types.h>

// One LibreOffice process of our own: headless, with a private profile in a temporary
// folder (a desktop user's profile and running instance are never touched), spoken to
// through the UNO remote bridge over a named pipe. The process dies with ours.
class OfficeProcess
{
public:
    // Starts the program and connects; throws AutomationError when it cannot.
    OfficeProcess(const std::string &program, std::chrono::seconds startLimit);
    // Ends the process (asking first, then killing) and removes the profile.
    ~OfficeProcess();
    OfficeProcess(const OfficeProcess &) = delete;
    OfficeProcess &operator=(const OfficeProcess &) = delete;

    // The suite's own component context, through the bridge.
    const com::sun::star::uno::Reference<com::sun::star::uno::XComponentContext> &context() const
    {
        return m_context;
    }

    // Whether the process still runs.
    bool running();
    // Kills the process at once; safe from any thread. Calls waiting on it then fail.
    void kill();
    // Kills the process and waits until it is gone, so running() tells the truth at once
    // (a killed process closes its pipe a moment before it can be reaped).
    void killAndWait();

private:
    void spawn();
    bool connect(std::chrono::steady_clock::time_point deadline);
    void reap(std::chrono::milliseconds wait);

    std::string m_program;
    std::string m_folder;
    std::string m_pipeName;
    std::atomic<pid_t> m_pid{0};
    com::sun::star::uno::Reference<com::sun::star::uno::XComponentContext> m_context;
};
