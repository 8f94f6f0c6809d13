/*
 * Implements the automation entry point for the embedded engine, and the application object that
 * also serves as its own documents collection. Open creates a new EngineDocument on each call,
 * owned by the application, and makes it active. Every member first checks that Quit has not been
 * called.
 */
#include "engineapplication.h"

#include "engine.h"
#include "fontnames.h"

namespace {

// The error number reported by calls on an instance that has quit.
constexpr long serverUnavailable = 462;

class EngineAutomation : public WordAutomation
{
public:
    explicit EngineAutomation(Clipboard &clipboard)
        : m_clipboard(clipboard)
    {
    }

    std::unique_ptr<WordApplication> createApplication() override
    {
        // Each call gives a separate application; all of them share the one clipboard.
        return std::make_unique<EngineApplication>(m_clipboard);
    }

    // The engine lives inside each process; there is never another one to attach to.
    std::unique_ptr<WordApplication> attachToRunning() override
    {
        throw AutomationError(AutomationErrors::ServerUnavailable,
                              "No running instance to attach to.");
    }

private:
    Clipboard &m_clipboard;
};

} // namespace

std::unique_ptr<WordAutomation> createEngineAutomation(Clipboard &clipboard)
{
    return std::make_unique<EngineAutomation>(clipboard);
}

EngineApplication::EngineApplication(Clipboard &clipboard)
    : m_clipboard(clipboard)
{
}

void EngineApplication::requireRunning() const
{
    if (m_quit)
        throw AutomationError(serverUnavailable,
                              "The instance has quit and is no longer available.");
}

std::string EngineApplication::Name()
{
    requireRunning();
    return "Folioquill Document Engine";
}

WordDocuments &EngineApplication::Documents()
{
    requireRunning();
    return *this;
}

WordDocument &EngineApplication::Open(const std::string &path)
{
    requireRunning();
    // Opening a path twice gives two independent documents. The unique_ptrs keep each document at
    // a fixed address, so references handed out survive later Opens.
    m_documents.push_back(std::make_unique<EngineDocument>(path, m_clipboard));
    m_active = m_documents.back().get();
    return *m_active;
}

WordDocument &EngineApplication::ActiveDocument()
{
    requireRunning();
    if (!m_active)
        throw AutomationError(AutomationErrors::NoActiveDocument,
                              "This command is not available because no document is open.");
    return *m_active;
}

WordWindow &EngineApplication::ActiveWindow()
{
    // No check of its own: ActiveDocument checks for quit, then for an open document.
    return ActiveDocument().ActiveWindow();
}

void EngineApplication::setDisplayAlerts(bool on)
{
    requireRunning();
    m_displayAlerts = on; // the engine never asks, so there is nothing to suppress
}

std::vector<std::string> EngineApplication::FontNames()
{
    requireRunning();
    return installedFontFamilies();
}

void EngineApplication::Quit()
{
    requireRunning();
    m_quit = true;
    m_active = nullptr; // documents stay allocated for callers' references; nothing is written
}
