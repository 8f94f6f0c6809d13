/*
 * Wraps one document opened in LibreOffice, which serves at once as the Word document, its window,
 * its view and its pane. The constructor loads the file hidden through the session's desktop and
 * records the filter LibreOffice read it with; SaveAs writes with that same filter, so the file
 * keeps its format. Every call into the suite goes through session.call with the document's name
 * and a description of the action. Every public method first runs requireOpen, which also compares
 * the session generation recorded at open with the current one. Selection, frames and sections are
 * made only after loading, and the seek view chooses the story the selection works in.
 */
#include "suitedocument.h"

#include "atomicfile.h"
#include "suiteframes.h"
#include "suitesections.h"
#include "suiteselection.h"
#include "suitesession.h"
#include "unoutil.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/document/MacroExecMode.hpp>
#include <com/sun/star/document/UpdateDocMode.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XModifiable.hpp>

using namespace com::sun::star;
using uno_util::properties;
using uno_util::property;
using uno_util::toOUString;

namespace {

// Everything after the last slash, or the whole path when there is none: "/a/b.doc" gives "b.doc",
// and a path ending in a slash gives an empty name.
std::string fileNameOf(const std::string &path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Gives fallback when the set does not declare the property, and also when its value does not
// convert to T, because a failed >>= leaves value as it was.
template<typename T>
T propertyOr(const uno::Reference<beans::XPropertySet> &set, const char *name, T fallback)
{
    const rtl::OUString key = rtl::OUString::createFromAscii(name);
    if (!set->getPropertySetInfo()->hasPropertyByName(key))
        return fallback;
    T value = fallback;
    set->getPropertyValue(key) >>= value;
    return value;
}

} // namespace

SuiteDocument::SuiteDocument(SuiteSession &session, Clipboard &clipboard, const std::string &path,
                             DocumentFormat format)
    : m_session(session)
    , m_clipboard(clipboard)
    , m_name(fileNameOf(path))
{
    // The generation is read after desktop(); requireOpen and close compare it with the session's
    // current one.
    const uno::Reference<frame::XDesktop2> desktop = session.desktop(m_name, format);
    m_generation = session.generation();
    session.call(m_name, "open the document", [&] {
        const uno::Sequence<beans::PropertyValue> arguments = properties({
                property("Hidden", uno::Any(true)),
                property("ReadOnly", uno::Any(session.opensReadOnly())),
                // A template is edited itself, not used to make a new document.
                property("AsTemplate", uno::Any(false)),
                property("MacroExecutionMode", uno::Any(document::MacroExecMode::NEVER_EXECUTE)),
                property("UpdateDocMode", uno::Any(document::UpdateDocMode::NO_UPDATE)),
        });
        // Macros never run and links are not updated while the file loads.
        const uno::Reference<lang::XComponent> component = desktop->loadComponentFromURL(
                uno_util::fileUrl(path), toOUString("_blank"), 0, arguments);
        const uno::Reference<text::XTextDocument> text(component, uno::UNO_QUERY);
        // A component that is not a text document is closed with close(true), which hands
        // ownership over, and is reported as not a document of the detected format.
        if (!text.is()) {
            const uno::Reference<util::XCloseable> closeable(component, uno::UNO_QUERY);
            if (closeable.is())
                closeable->close(true);
            throw AutomationError(AutomationErrors::NotADocument,
                                  m_name + " could not be read as " + formatDescription(format)
                                          + ".");
        }
        m_model.set(component, uno::UNO_QUERY_THROW);
        // The filter LibreOffice chose is found among the model's load arguments; when none is
        // named, m_filter stays empty.
        const uno::Sequence<beans::PropertyValue> loaded = m_model->getArgs();
        for (const beans::PropertyValue &argument : loaded)
            if (argument.Name == "FilterName")
                argument.Value >>= m_filter;
    });
    if (m_filter.isEmpty()) {
        // close() is needed here because the destructor never runs for a constructor that throws,
        // and the model is already loaded.
        close();
        throw AutomationError(AutomationErrors::UnsupportedFormat,
                              m_name + ": LibreOffice named no format it could save it in again.");
    }
    // These are made before setSeekView, which needs m_selection to take the main text as its
    // story.
    m_selection = std::make_unique<SuiteSelection>(*this);
    m_frames = std::make_unique<SuiteFrames>(*this);
    m_sections = std::make_unique<SuiteSections>(*this);
    setSeekView(WordConstants::wdSeekMainDocument);
}

SuiteDocument::~SuiteDocument()
{
    close();
}

// Runs at most once, because m_closed is set before anything can throw. When the suite the
// document was opened in has ended, no call is made at all.
void SuiteDocument::close()
{
    if (m_closed)
        return;
    m_closed = true;
    if (!m_model.is() || m_session.generation() != m_generation)
        return;
    try {
        m_session.call(m_name, "close the document", [&] {
            const uno::Reference<util::XCloseable> closeable(m_model, uno::UNO_QUERY_THROW);
            closeable->close(true);
        });
    } catch (...) {
        // The suite went away with it, or refuses: nothing is left to lose.
    }
    m_model.clear();
}

// A closed document reports NoActiveDocument, while one whose suite has ended since it was opened
// reports ServerFailed.
void SuiteDocument::requireOpen() const
{
    if (m_closed || !m_model.is())
        throw AutomationError(AutomationErrors::NoActiveDocument,
                              "This command is not available because no document is open.");
    if (m_session.generation() != m_generation)
        throw AutomationError(AutomationErrors::ServerFailed,
                              "LibreOffice ended while " + m_name + " was open in it.");
}

std::string SuiteDocument::Name()
{
    requireOpen();
    return m_name;
}

// Creates a new DocumentSettings object of the model on each call; it is used only inside a
// session call.
uno::Reference<beans::XPropertySet> SuiteDocument::settings()
{
    const uno::Reference<lang::XMultiServiceFactory> factory(m_model, uno::UNO_QUERY_THROW);
    return uno::Reference<beans::XPropertySet>(
            factory->createInstance(toOUString("com.sun.star.text.DocumentSettings")),
            uno::UNO_QUERY_THROW);
}

int SuiteDocument::ProtectionType()
{
    requireOpen();
    // A non-empty RedlineProtectionKey is checked first, so a document that has both that key and
    // form protection gives 0, not 2.
    return m_session.call(m_name, "read the protection", [&] {
        const uno::Reference<beans::XPropertySet> set = settings();
        // Tracked changes locked with a key, then forms-only editing.
        const uno::Sequence<sal_Int8> key
                = propertyOr(set, "RedlineProtectionKey", uno::Sequence<sal_Int8>());
        if (key.getLength() > 0)
            return 0;
        if (propertyOr(set, "ProtectForm", false))
            return 2;
        return WordConstants::wdNoProtection;
    });
}

// Takes no password: a redline key is always reported as a wrong password. Only form protection is
// lifted, and a document with neither is left as it is.
void SuiteDocument::Unprotect()
{
    requireOpen();
    m_session.call(m_name, "remove the protection", [&] {
        const uno::Reference<beans::XPropertySet> set = settings();
        if (propertyOr(set, "RedlineProtectionKey", uno::Sequence<sal_Int8>()).getLength() > 0)
            throw AutomationError(AutomationErrors::WrongPassword,
                                  "The password is incorrect. " + m_name
                                          + " is protected with a password.");
        if (propertyOr(set, "ProtectForm", false))
            set->setPropertyValue(toOUString("ProtectForm"), uno::Any(false));
    });
}

WordFrames &SuiteDocument::Frames()
{
    requireOpen();
    return *m_frames;
}

WordSections &SuiteDocument::Sections()
{
    requireOpen();
    return *m_sections;
}

WordWindow &SuiteDocument::ActiveWindow()
{
    requireOpen();
    return *this;
}

// The suite writes to the writer's temporary path, and commit() is reached only after storeToURL
// returned; when the call throws, commit() never runs.
void SuiteDocument::SaveAs(const std::string &path)
{
    requireOpen();
    AtomicFileWriter writer(path);
    m_session.call(m_name, "save the document", [&] {
        const uno::Reference<frame::XStorable> storable(m_model, uno::UNO_QUERY_THROW);
        storable->storeToURL(uno_util::fileUrl(writer.temporaryPath()),
                             properties({property("FilterName", uno::Any(m_filter)),
                                         property("Overwrite", uno::Any(true))}));
    });
    writer.commit();
    // storeToURL stores a copy and leaves the model's modified flag as it was, so the flag is
    // cleared here for Saved().
    setSaved(true);
}

bool SuiteDocument::Saved()
{
    requireOpen();
    return m_session.call(m_name, "tell whether it was changed", [&] {
        const uno::Reference<util::XModifiable> modifiable(m_model, uno::UNO_QUERY_THROW);
        return !modifiable->isModified();
    });
}

void SuiteDocument::setSaved(bool saved)
{
    requireOpen();
    m_session.call(m_name, "mark the document", [&] {
        const uno::Reference<util::XModifiable> modifiable(m_model, uno::UNO_QUERY_THROW);
        modifiable->setModified(!saved);
    });
}

WordView &SuiteDocument::View()
{
    requireOpen();
    return *this;
}

WordPane &SuiteDocument::ActivePane()
{
    requireOpen();
    return *this;
}

WordSelection &SuiteDocument::Selection()
{
    requireOpen();
    return *m_selection;
}

// The view type is kept only in this object; nothing is sent to the suite.
int SuiteDocument::Type()
{
    requireOpen();
    return m_viewType;
}

void SuiteDocument::setType(int type)
{
    requireOpen();
    m_viewType = type;
}

int SuiteDocument::SeekView()
{
    requireOpen();
    return m_seekView;
}

// Only the main text and the current page's header and footer are accepted; anything else raises
// BadArgument before the suite is called. m_seekView changes only after the story was found and
// the selection took it, so a failed lookup leaves both as they were.
void SuiteDocument::setSeekView(int view)
{
    requireOpen();
    if (view != WordConstants::wdSeekMainDocument && view != WordConstants::wdSeekCurrentPageHeader
        && view != WordConstants::wdSeekCurrentPageFooter)
        throw AutomationError(AutomationErrors::BadArgument, "Invalid procedure call or argument");
    const uno::Reference<text::XText> text
            = m_session.call(m_name, "find the header or footer", [&] { return storyText(view); });
    m_selection->setStory(text);
    m_seekView = view;
}

// Takes a story the caller has already found, without a session call; header only decides which
// seek view is reported.
void SuiteDocument::selectStory(const uno::Reference<text::XText> &text, bool header)
{
    requireOpen();
    m_selection->setStory(text);
    m_seekView = header ? WordConstants::wdSeekCurrentPageHeader
                        : WordConstants::wdSeekCurrentPageFooter;
}

// Runs inside a session call. The page style falls back to "Standard" when the first paragraph
// names none, or names one that does not exist.
uno::Reference<text::XText> SuiteDocument::storyText(int view)
{
    const uno::Reference<text::XTextDocument> document(m_model, uno::UNO_QUERY_THROW);
    const uno::Reference<text::XText> body = document->getText();
    if (view == WordConstants::wdSeekMainDocument)
        return body;

    // The page style of the first page: the one its first paragraph starts.
    const uno::Reference<beans::XPropertySet> start(body->createTextCursor(), uno::UNO_QUERY_THROW);
    rtl::OUString styleName = propertyOr(start, "PageStyleName", rtl::OUString());
    const uno::Reference<style::XStyleFamiliesSupplier> families(m_model, uno::UNO_QUERY_THROW);
    const uno::Reference<container::XNameAccess> pageStyles(
            families->getStyleFamilies()->getByName(toOUString("PageStyles")),
            uno::UNO_QUERY_THROW);
    if (styleName.isEmpty() || !pageStyles->hasByName(styleName))
        styleName = toOUString("Standard");
    const uno::Reference<beans::XPropertySet> style(pageStyles->getByName(styleName),
                                                    uno::UNO_QUERY_THROW);

    const bool header = view == WordConstants::wdSeekCurrentPageHeader;
    const char *const on = header ? "HeaderIsOn" : "FooterIsOn";
    // Seeking an empty header creates it, as opening it in the word processor does.
    if (!propertyOr(style, on, false))
        style->setPropertyValue(rtl::OUString::createFromAscii(on), uno::Any(true));
    // A style whose first page has its own header shows that one on the first page.
    const bool firstShared = propertyOr(style, "FirstIsShared", true);
    // For example, the header of a style with FirstIsShared false is HeaderTextFirst, while a
    // style without that property counts as shared and gives HeaderText.
    const char *const textName = header ? (firstShared ? "HeaderText" : "HeaderTextFirst")
                                        : (firstShared ? "FooterText" : "FooterTextFirst");
    uno::Reference<text::XText> text(
            style->getPropertyValue(rtl::OUString::createFromAscii(textName)), uno::UNO_QUERY);
    // The style offers no text of that name, so the seek fails before the selection or the seek
    // view change.
    if (!text.is())
        throw AutomationError(AutomationErrors::BadArgument,
                              m_name + ": LibreOffice offers no " + (header ? "header" : "footer")
                                      + " for its first page.");
    return text;
}
