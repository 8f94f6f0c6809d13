/*
 * Sends each document to one of two implementations. Open detects the file's format and throws for
 * encrypted Word files and for compound files without a Word document. The formats editedBySuite
 * accepts go to a LibreOffice document set made on first need; everything else goes to the engine.
 * The opened document is recorded as active, and ActiveDocument and ActiveWindow prefer it over
 * the engine's when it came from the suite. Quit and the destructor close the suite documents.
 */
#include "dispatchapplication.h"

#include "documentformat.h"
#include "suitebackend.h"

namespace {

std::string fileNameOf(const std::string &path)
{
    // Only '/' is taken as a separator; a path without one is returned whole as the name.
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

DispatchApplication::DispatchApplication(std::unique_ptr<WordApplication> engine,
                                         SuiteBackend *suite, Clipboard &clipboard)
    : m_engine(std::move(engine))
    , m_suite(suite)
    , m_clipboard(clipboard)
{
}

DispatchApplication::~DispatchApplication()
{
    if (m_suiteDocuments)
        m_suiteDocuments->closeAll();
}

std::string DispatchApplication::Name()
{
    return m_engine->Name();
}

WordDocuments &DispatchApplication::Documents()
{
    // Returning this object rather than the engine's collection makes Open on it go through the
    // dispatch below.
    m_engine->Documents(); // refuses after Quit, as the engine does
    return *this;
}

WordDocument &DispatchApplication::ActiveDocument()
{
    // When the last opened document came from the engine, the engine's own active document is
    // used.
    if (m_activeIsSuite && m_active)
        return *m_active;
    return m_engine->ActiveDocument();
}

WordWindow &DispatchApplication::ActiveWindow()
{
    if (m_activeIsSuite && m_active)
        return m_active->ActiveWindow();
    return m_engine->ActiveWindow();
}

void DispatchApplication::setDisplayAlerts(bool on)
{
    m_engine->setDisplayAlerts(on);
}

std::vector<std::string> DispatchApplication::FontNames()
{
    return m_engine->FontNames();
}

void DispatchApplication::Quit()
{
    // The active pointer is cleared before the suite documents close, so it is never left pointing
    // at a closed suite document.
    m_active = nullptr;
    m_activeIsSuite = false;
    if (m_suiteDocuments)
        m_suiteDocuments->closeAll();
    m_engine->Quit();
}

WordDocument &DispatchApplication::Open(const std::string &path)
{
    // Fetched before the file is examined, so whatever the engine's Documents does after Quit
    // happens before any detection or suite opening.
    WordDocuments &engineDocuments = m_engine->Documents();
    const DocumentFormat format = detectDocumentFormat(path);
    const std::string name = fileNameOf(path);
    // Encrypted Word files and compound files without a Word document are refused before either
    // implementation sees them.
    if (format == DocumentFormat::WordBinaryEncrypted)
        throw AutomationError(
                AutomationErrors::Encrypted,
                name
                        + " is encrypted: it needs a password to open, so it was left "
                          "as it is.");
    if (format == DocumentFormat::OtherCompoundFile)
        throw AutomationError(AutomationErrors::NotADocument,
                              name + " is not a Word document: it is " + formatDescription(format)
                                      + ".");
    if (!editedBySuite(format)) {
        WordDocument &document = engineDocuments.Open(path);
        m_active = &document;
        m_activeIsSuite = false;
        return document;
    }
    if (!m_suite)
        throw AutomationError(AutomationErrors::ServerUnavailable,
                              name + " is " + formatDescription(format)
                                      + ": LibreOffice is needed for that format, and this "
                                        "program was built without LibreOffice support.");
    // The suite document set is made on the first suite-format Open and reused for later ones
    // until destruction.
    if (!m_suiteDocuments)
        m_suiteDocuments = m_suite->documentSet(m_clipboard);
    WordDocument &document = m_suiteDocuments->open(path, format);
    m_active = &document;
    m_activeIsSuite = true;
    return document;
}
