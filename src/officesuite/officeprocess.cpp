#include "officeprocess.h"

#include "automationerror.h"
#include "unoutil.h"

#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <cppuhelper/bootstrap.hxx>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

using namespace com::sun::star;
using uno_util::toOUString;

namespace {

// soffice.bin ends with this status after it created a new profile, and wants a restart.
constexpr int RestartRequested = 81;

// This process's environment with TMPDIR set to folder.
std::vector<std::string> environmentWithTemporaryFolder(const std::string &folder)
{
    std::vector<std::string> entries;
    for (char **entry = environ; entry && *entry; ++entry) {
        if (std::strncmp(*entry, "TMPDIR=", 7) != 0)
            entries.emplace_back(*entry);
    }
    entries.push_back("TMPDIR=" + folder);
    return entries;
}

std::string programFolderOf(const std::string &program)
{
    return std::filesystem::path(program).parent_path().string();
}

// The local side of the bridge: LibreOffice's own type libraries and the bridge services,
// bootstrapped once per process from an ini of our own (the installed one expects to
// run inside the suite).
uno::Reference<uno::XComponentContext> localContext(const std::string &programFolder,
                                                    const std::string &scratch)
{
    static std::mutex mutex;
    static uno::Reference<uno::XComponentContext> *context = nullptr; // lives with the process
    const std::lock_guard lock(mutex);
    if (context)
        return *context;
    // A LibreOffice that dies in the middle of a call leaves the bridge writing to a closed
    // pipe: that must fail the call, which is reported for its document, not end this
    // process. A handler the host program set is left in place.
    struct sigaction current
    {
    };
    if (::sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
        ::signal(SIGPIPE, SIG_IGN);
    const std::string ini = scratch + "/uno.ini";
    const std::string folder = uno_util::toUtf8(uno_util::fileUrl(programFolder));
    {
        std::ofstream out(ini);
        out << "[Bootstrap]\n"
            << "URE_INTERNAL_LIB_DIR=" << folder << "\n"
            << "UNO_TYPES=" << folder << "/types.rdb " << folder << "/types/offapi.rdb\n"
            << "UNO_SERVICES=" << folder << "/services.rdb\n";
    }
    context = new uno::Reference<uno::XComponentContext>(
            cppu::defaultBootstrap_InitialComponentContext(uno_util::fileUrl(ini)));
    return *context;
}

std::string makeScratchFolder()
{
    const char *tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/folioquill-suite-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw AutomationError(AutomationErrors::ServerUnavailable,
                              "LibreOffice could not be started: no temporary folder for its "
                              "profile.");
    return pattern;
}

} // namespace

OfficeProcess::OfficeProcess(const std::string &program, std::chrono::seconds startLimit)
    : m_program(program)
{
    static std::atomic<int> counter{0};
    m_folder = makeScratchFolder();
    m_pipeName = "folioquill-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-"
            + std::filesystem::path(m_folder).filename().string().substr(16);
    const auto deadline = std::chrono::steady_clock::now() + startLimit;
    try {
        spawn();
        if (!connect(deadline))
            throw AutomationError(AutomationErrors::ServerUnavailable,
                                  "LibreOffice did not start within "
                                          + std::to_string(startLimit.count()) + " seconds.");
    } catch (...) {
        kill();
        reap(std::chrono::milliseconds(2000));
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
        throw;
    }
}

OfficeProcess::~OfficeProcess()
{
    if (m_pid > 0 && m_context.is()) {
        try {
            // A polite end lets the suite remove its own pipe and lock files.
            frame::Desktop::create(m_context)->terminate();
        } catch (...) {
        }
    }
    m_context.clear();
    reap(std::chrono::milliseconds(5000));
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

void OfficeProcess::spawn()
{
    const std::string profile = uno_util::toUtf8(uno_util::fileUrl(m_folder + "/profile"));
    std::vector<std::string> arguments = {
            m_program,
            "--headless",
            "--invisible",
            "--norestore",
            "--nologo",
            "--nodefault",
            "--nolockcheck",
            "-env:UserInstallation=" + profile,
            "--accept=pipe,name=" + m_pipeName + ";urp;StarOffice.ComponentContext",
    };
    std::vector<char *> argv;
    for (std::string &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    // The suite's own temporary files go into the scratch folder, which is removed with
    // it, also when the suite was killed before it could tidy up.
    const std::string temporaryFolder = m_folder + "/tmp";
    std::error_code ignored;
    std::filesystem::create_directory(temporaryFolder, ignored);
    std::vector<std::string> environment = environmentWithTemporaryFolder(temporaryFolder);
    std::vector<char *> envp;
    for (std::string &entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    const pid_t parent = getpid();

    const pid_t pid = fork();
    if (pid < 0)
        throw AutomationError(AutomationErrors::ServerUnavailable,
                              "LibreOffice could not be started: no new process.");
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(127);
        setpgid(0, 0);
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
        }
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    setpgid(pid, pid); // also here, so a kill straight after the fork reaches the group
    m_pid = pid;
}

bool OfficeProcess::connect(std::chrono::steady_clock::time_point deadline)
{
    const uno::Reference<uno::XComponentContext> local
            = localContext(programFolderOf(m_program), m_folder);
    const uno::Reference<bridge::XUnoUrlResolver> resolver = bridge::UnoUrlResolver::create(local);
    const rtl::OUString url
            = toOUString("uno:pipe,name=" + m_pipeName + ";urp;StarOffice.ComponentContext");
    int restarts = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        const pid_t pid = m_pid;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            m_pid = 0;
            const bool restart = WIFEXITED(status) && WEXITSTATUS(status) == RestartRequested;
            if (!restart || ++restarts > 2) {
                const std::string why = WIFEXITED(status) && WEXITSTATUS(status) == 127
                        ? "it could not be run"
                        : "it ended before it answered";
                throw AutomationError(AutomationErrors::ServerUnavailable,
                                      "LibreOffice could not be started: " + why + ".");
            }
            spawn();
            continue;
        }
        try {
            m_context.set(resolver->resolve(url), uno::UNO_QUERY_THROW);
            return true;
        } catch (const connection::NoConnectException &) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    return false;
}

bool OfficeProcess::running()
{
    const pid_t pid = m_pid;
    if (pid <= 0)
        return false;
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
        m_pid = 0;
        return false;
    }
    return true;
}

void OfficeProcess::kill()
{
    const pid_t pid = m_pid;
    if (pid > 0)
        ::kill(-pid, SIGKILL); // its whole group: helpers it may have started go too
}

void OfficeProcess::killAndWait()
{
    kill();
    reap(std::chrono::milliseconds(5000));
}

void OfficeProcess::reap(std::chrono::milliseconds wait)
{
    const pid_t pid = m_pid;
    if (pid <= 0)
        return;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(-pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    m_pid = 0;
}
