/*
 * Maps the document's page styles onto automation sections with headers and footers.
 * SuiteSections::Count gathers the page styles in use from the body's starting cursor, from each
 * block's page-break style and from the follow styles of those found. Item hands out one
 * SuiteSection per style name and reuses earlier ones. Each section holds a header and a footer
 * collection whose three variant items are made on first use. Those items look their page style up
 * by name at each call, so a removed style is reported. Header and footer text comes from the
 * style's Text, TextFirst or TextLeft properties, and the header or footer is switched on when
 * needed.
 */
#include "suitesections.h"

#include "suitedocument.h"
#include "suitesession.h"
#include "unoutil.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextDocument.hpp>

#include <algorithm>
#include <vector>

using namespace com::sun::star;
using uno_util::toOUString;

namespace {

// Reads a property only when the set exists and declares it. Otherwise, or when the stored value
// does not convert to T, the fallback comes back; for example, a style without FirstIsShared reads
// as true.
template<typename T>
T propertyOr(const uno::Reference<beans::XPropertySet> &set, const char *name, T fallback)
{
    const rtl::OUString key = rtl::OUString::createFromAscii(name);
    if (!set.is() || !set->getPropertySetInfo()->hasPropertyByName(key))
        return fallback;
    T value = fallback;
    set->getPropertyValue(key) >>= value;
    return value;
}

// Returns the model's PageStyles family, looked up by name; this throws when the model offers no
// style families.
uno::Reference<container::XNameAccess> pageStylesOf(const SuiteDocument &document)
{
    const uno::Reference<style::XStyleFamiliesSupplier> families(document.model(),
                                                                 uno::UNO_QUERY_THROW);
    return uno::Reference<container::XNameAccess>(
            families->getStyleFamilies()->getByName(toOUString("PageStyles")),
            uno::UNO_QUERY_THROW);
}

void addStyle(std::vector<rtl::OUString> &styles, const rtl::OUString &name,
              const uno::Reference<container::XNameAccess> &pageStyles)
{
    // Drops empty names, names no page style has, and duplicates. The first appearance therefore
    // fixes each style's position in the list.
    if (name.isEmpty() || !pageStyles->hasByName(name)
        || std::find(styles.begin(), styles.end(), name) != styles.end())
        return;
    styles.push_back(name);
}

// The page styles the text uses: the first page's, each one a paragraph or table starts,
// then the ones their later pages follow with.
std::vector<rtl::OUString> pageStylesInUse(const SuiteDocument &document)
{
    const uno::Reference<container::XNameAccess> pageStyles = pageStylesOf(document);
    const uno::Reference<text::XTextDocument> textDocument(document.model(), uno::UNO_QUERY_THROW);
    const uno::Reference<text::XText> body = textDocument->getText();
    std::vector<rtl::OUString> styles;
    // A fresh cursor sits at the body's start, so its PageStyleName is the first page's style.
    // Standard is used only when that yields no known style.
    const uno::Reference<beans::XPropertySet> start(body->createTextCursor(), uno::UNO_QUERY);
    addStyle(styles, propertyOr(start, "PageStyleName", rtl::OUString()), pageStyles);
    if (styles.empty())
        addStyle(styles, toOUString("Standard"), pageStyles);

    const uno::Reference<container::XEnumerationAccess> blocks(body, uno::UNO_QUERY_THROW);
    const uno::Reference<container::XEnumeration> each = blocks->createEnumeration();
    // Paragraphs and tables that start with a page break to a style carry its name in
    // PageDescName. Other blocks carry an empty name, which addStyle drops.
    while (each->hasMoreElements()) {
        const uno::Reference<beans::XPropertySet> block(each->nextElement(), uno::UNO_QUERY);
        addStyle(styles, propertyOr(block, "PageDescName", rtl::OUString()), pageStyles);
    }
    // Indexes instead of iterating because addStyle may append follow styles during the loop, so
    // follows of follows are reached too. The duplicate check ends any cycle: styles A and B that
    // follow each other add B once and stop.
    for (size_t i = 0; i < styles.size(); ++i) {
        const uno::Reference<beans::XPropertySet> style(pageStyles->getByName(styles[i]),
                                                        uno::UNO_QUERY);
        addStyle(styles, propertyOr(style, "FollowStyle", rtl::OUString()), pageStyles);
    }
    return styles;
}

uno::Reference<beans::XPropertySet> pageStyleNamed(const SuiteDocument &document,
                                                   const std::string &name)
{
    const uno::Reference<container::XNameAccess> pageStyles = pageStylesOf(document);
    const rtl::OUString key = toOUString(name);
    // Looking the style up by name at each use turns a style deleted since counting into a
    // BadArgument that names it.
    if (!pageStyles->hasByName(key))
        throw AutomationError(AutomationErrors::BadArgument,
                              document.name() + ": the page style " + name + " is gone.");
    return uno::Reference<beans::XPropertySet>(pageStyles->getByName(key), uno::UNO_QUERY_THROW);
}

class SuiteHeaderFooter : public WordHeaderFooter, public WordRange
{
public:
    SuiteHeaderFooter(SuiteDocument &document, std::string style, bool header, int variant)
        : m_document(document)
        , m_style(std::move(style))
        , m_header(header)
        , m_variant(variant)
    {
    }

    // The primary variant always exists. The first-page variant exists only when FirstIsShared is
    // false, and the even-page variant only when HeaderIsShared or FooterIsShared is false. A
    // missing property reads as shared.
    bool Exists() override
    {
        return call("read a page style", [&] {
            const uno::Reference<beans::XPropertySet> style = pageStyleNamed(m_document, m_style);
            if (m_variant == WordConstants::wdHeaderFooterFirstPage)
                return !propertyOr(style, "FirstIsShared", true);
            if (m_variant == WordConstants::wdHeaderFooterEvenPages)
                return !propertyOr(style, m_header ? "HeaderIsShared" : "FooterIsShared", true);
            return true;
        });
    }
    bool LinkToPrevious() override
    {
        // Page styles do not chain to one another, so no variant is ever linked to the previous
        // section.
        m_document.requireOpen();
        return false;
    }
    WordRange &Range() override
    {
        m_document.requireOpen();
        return *this;
    }
    bool Information(int type) override
    {
        // Only the in-table query is supported, and it checks the first block alone: it is true
        // when the story starts with a table.
        if (type != WordConstants::wdWithInTable)
            throw AutomationError(AutomationErrors::BadArgument, "Bad parameter");
        return call("look into a header or footer", [&] {
            const uno::Reference<container::XEnumerationAccess> blocks(text(),
                                                                       uno::UNO_QUERY_THROW);
            const uno::Reference<container::XEnumeration> each = blocks->createEnumeration();
            if (!each->hasMoreElements())
                return false;
            const uno::Reference<lang::XServiceInfo> first(each->nextElement(), uno::UNO_QUERY);
            return first.is() && first->supportsService(toOUString("com.sun.star.text.TextTable"));
        });
    }
    WordTable &Tables(int index) override
    {
        m_document.requireOpen();
        // Header and footer tables are never returned; the index only feeds the message.
        throw AutomationError(AutomationErrors::BadArgument,
                              "The tables of a header or footer are not offered (table "
                                      + std::to_string(index) + ").");
    }
    void Select() override
    {
        // Fetching the text switches the header or footer on when it is off, so Select works on an
        // empty story instead of failing.
        const uno::Reference<text::XText> story
                = call("find the header or footer", [&] { return text(); });
        m_document.selectStory(story, m_header);
    }

private:
    // Checks that the document is open, then runs the body through the session with the document's
    // name and the action's description. The return type follows the body.
    template<typename Call>
    auto call(const char *what, Call &&body) -> decltype(body())
    {
        m_document.requireOpen();
        return m_document.session().call(m_document.name(), what, body);
    }

    // The variant's text, switching the style's header or footer on first when it is off,
    // as opening an empty header in the word processor does.
    uno::Reference<text::XText> text()
    {
        const uno::Reference<beans::XPropertySet> style = pageStyleNamed(m_document, m_style);
        const char *const on = m_header ? "HeaderIsOn" : "FooterIsOn";
        if (!propertyOr(style, on, false))
            style->setPropertyValue(rtl::OUString::createFromAscii(on), uno::Any(true));
        const char *const kind = m_header ? "Header" : "Footer";
        // The first-page variant reads HeaderTextFirst or FooterTextFirst, the even-page variant
        // the left-page TextLeft, and the primary variant plain HeaderText or FooterText.
        const char *const suffix = m_variant == WordConstants::wdHeaderFooterFirstPage ? "TextFirst"
                : m_variant == WordConstants::wdHeaderFooterEvenPages                  ? "TextLeft"
                                                                                       : "Text";
        const uno::Reference<text::XText> story(
                style->getPropertyValue(toOUString(std::string(kind) + suffix)), uno::UNO_QUERY);
        // A property that holds no text object becomes a BadArgument naming the document.
        if (!story.is())
            throw AutomationError(AutomationErrors::BadArgument,
                                  m_document.name() + ": LibreOffice offers no such "
                                          + (m_header ? "header" : "footer") + ".");
        return story;
    }

    SuiteDocument &m_document;
    std::string m_style;
    bool m_header;
    int m_variant;
};

class SuiteHeadersFooters : public WordHeadersFooters
{
public:
    SuiteHeadersFooters(SuiteDocument &document, const std::string &style, bool header)
        : m_document(document)
        , m_style(style)
        , m_header(header)
    {
    }

    WordHeaderFooter &Item(int index) override
    {
        m_document.requireOpen();
        // Indexes outside the variant constants throw. Each valid variant gets one item, made
        // lazily in slot index - 1, so repeated Item calls return the same object.
        if (index < WordConstants::wdHeaderFooterPrimary
            || index > WordConstants::wdHeaderFooterEvenPages)
            throw AutomationError(AutomationErrors::BadArgument,
                                  "The requested member of the collection does not exist.");
        std::unique_ptr<SuiteHeaderFooter> &item = m_items[size_t(index - 1)];
        if (!item)
            item = std::make_unique<SuiteHeaderFooter>(m_document, m_style, m_header, index);
        return *item;
    }

private:
    SuiteDocument &m_document;
    std::string m_style;
    bool m_header;
    // One slot per variant, filled on first request and owned by this collection.
    std::unique_ptr<SuiteHeaderFooter> m_items[3];
};

} // namespace

// One page style in use, standing for a section.
class SuiteSection : public WordSection
{
public:
    // The header and footer collections are built for this style name at once. No model access
    // happens until one of their items is used.
    SuiteSection(SuiteDocument &document, const std::string &style)
        : m_style(style)
        , m_headers(document, style, true)
        , m_footers(document, style, false)
    {
    }

    const std::string &style() const { return m_style; }

    WordHeadersFooters &Headers() override { return m_headers; }
    WordHeadersFooters &Footers() override { return m_footers; }

private:
    std::string m_style;
    SuiteHeadersFooters m_headers;
    SuiteHeadersFooters m_footers;
};

SuiteSections::SuiteSections(SuiteDocument &document)
    : m_document(document)
{
}

SuiteSections::~SuiteSections() = default;

// Each Count re-reads the whole text and replaces m_styles, which later Item calls index into.
int SuiteSections::Count()
{
    m_document.requireOpen();
    m_styles = m_document.session().call(m_document.name(), "list the page styles", [&] {
        std::vector<std::string> names;
        for (const rtl::OUString &name : pageStylesInUse(m_document))
            names.push_back(uno_util::toUtf8(name));
        return names;
    });
    // Records that m_styles holds a real list, so Item counts on its own only before any count has
    // run.
    m_counted = true;
    return int(m_styles.size());
}

WordSection &SuiteSections::Item(int index)
{
    // A first Item on a fresh set counts. After that it trusts the last count, so a style that
    // comes into use later appears only after another Count.
    if (!m_counted)
        Count();
    // The index is one-based: with two styles in use, only 1 and 2 are valid.
    if (index < 1 || index > int(m_styles.size()))
        throw AutomationError(AutomationErrors::BadArgument,
                              "The requested member of the collection does not exist.");
    const std::string &style = m_styles[size_t(index - 1)];
    // A section already handed out for the same style is returned again. The object and its header
    // and footer items thus stay the same across recounts, even if the style's position moves.
    for (const std::unique_ptr<SuiteSection> &section : m_issued)
        if (section->style() == style)
            return *section;
    m_issued.push_back(std::make_unique<SuiteSection>(m_document, style));
    return *m_issued.back();
}
