/*
 * Opens a Word package through its zip, checks that it is one, and serves XML parts parsed on
 * demand. It caches each parsed part, the parsed relationships per source part, and style ids read
 * from text. markChanged, markRelationshipsChanged and the part adders and removers record edits;
 * flush writes changed trees, relationships and content types into the zip, and saveAs flushes,
 * then writes the file. After a successful save, the destructor hands the parsed state to
 * savedpackages, and a later WordPackage opened on that same file takes it over instead of
 * validating and parsing again. Parse cost is summed over all parts and capped per document.
 */
#include "wordpackage.h"

#include "automationerror.h"
#include "filepaths.h"
#include "knownstyles.h"
#include "stylelookup.h"
#include "wml.h"
#include "xmlio.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <optional>
#include <sys/stat.h>

namespace {

// Process-wide switch read by parse; when false, every part is parsed in full.
std::atomic<bool> skeletonsAllowed{true};

bool isWordMainContentType(const std::string &type)
{
    // Main-part types of a document, a macro-enabled document, a template and a macro-enabled
    // template.
    static const char *const known[] = {
            "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml",
            "application/vnd.ms-word.document.macroEnabled.main+xml",
            "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml",
            "application/vnd.ms-word.template.macroEnabledTemplate.main+xml",
    };
    return std::any_of(std::begin(known), std::end(known),
                       [&](const char *k) { return type == k; });
}

// The dialect of a main part, from the namespace of its root element; nothing when the
// root is not WordprocessingML.
std::optional<dialect::Dialect> dialectOf(const pugi::xml_node &root)
{
    const char *name = root.name();
    const char *colon = std::strchr(name, ':');
    // The root's own prefix picks the declaration to read, and only on the root: "w:document"
    // reads xmlns:w, "document" reads xmlns. A missing declaration gives an empty URI and no
    // dialect.
    const std::string prefix = colon ? std::string(name, size_t(colon - name)) : std::string();
    const std::string declaration = prefix.empty() ? "xmlns" : "xmlns:" + prefix;
    const char *uri = root.attribute(declaration.c_str()).value();
    if (std::strcmp(uri, wml::ns) == 0)
        return dialect::Dialect::Transitional;
    if (std::strcmp(uri, "http://purl.oclc.org/ooxml/wordprocessingml/main") == 0)
        return dialect::Dialect::Strict;
    return std::nullopt;
}

bool isXmlContentType(const std::string &type)
{
    // size > 4 keeps the bare string "+xml" from counting.
    return type == "application/xml" || type == "text/xml"
            || (type.size() > 4 && type.compare(type.size() - 4, 4, "+xml") == 0);
}

} // namespace

WordPackage::WordPackage(const std::string &path)
    : m_zip(path)
{
    struct stat info
    {
    };
    if (m_zip.fileStatus(info)) {
        // The key joins the file's status with its central directory; validation is skipped only
        // when a stored state is found for it.
        if (std::optional<PackageState> saved
            = savedpackages::take(FileIdentity::of(info, m_zip.centralDirectory()))) {
            // The file is the one this process saved from that state: it was validated
            // when first opened, and every part it parsed is still what the file holds.
            m_contentTypes = std::move(saved->contentTypes);
            m_mainPart = std::move(saved->mainPart);
            m_dialect = saved->dialect;
            m_xml = std::move(saved->xml);
            m_rels = std::move(saved->rels);
            m_styleIds = std::move(saved->styleIds);
            // The zip takes back the origins it gave up at save, which go with the bytes of that
            // file.
            m_zip.adoptOrigins(std::move(saved->spliceOrigins));
            return;
        }
    }
    // Reached for any file not matched by a saved state, including one whose status could not be
    // read.
    validate();
}

WordPackage::~WordPackage()
{
    // Only a package whose saveAs produced a file identity passes its state on.
    if (!m_savedAs)
        return;
    // Any exception is caught here, so the destructor never throws; a failure only drops the
    // state.
    try {
        PackageState state;
        state.contentTypes = std::move(m_contentTypes);
        state.mainPart = std::move(m_mainPart);
        state.dialect = m_dialect;
        state.xml = std::move(m_xml);
        state.rels = std::move(m_rels);
        state.styleIds = std::move(m_styleIds);
        state.spliceOrigins = m_zip.takeSavedOrigins();
        savedpackages::remember(*m_savedAs, std::move(state));
    } catch (...) {
        // Only a saving of work is lost.
    }
}

void WordPackage::validate()
{
    // Content types are parsed first, since typeOf below needs them to judge the main part.
    if (!m_zip.contains("[Content_Types].xml"))
        throw AutomationError(AutomationErrors::NotADocument,
                              fileName() + " is not a Word document package (no content types).");
    m_contentTypes.parse(m_zip.read("[Content_Types].xml"));

    m_mainPart = partByType("", reltype::officeDocument);
    if (m_mainPart.empty())
        throw AutomationError(AutomationErrors::NotADocument,
                              fileName()
                                      + " is not a Word document (it has no main document part).");
    if (!isWordMainContentType(m_contentTypes.typeOf(m_mainPart)))
        throw AutomationError(AutomationErrors::NotADocument,
                              fileName() + " is not a Word document (its main part is "
                                      + m_contentTypes.typeOf(m_mainPart) + ").");
    // Parse (or scan) now, so a damaged body fails at open. Its root tells the dialect; the
    // parts parsed later are mapped to transitional names as they are read.
    pugi::xml_node root = skeletonXml(m_mainPart).document_element();
    const std::optional<dialect::Dialect> found = dialectOf(root);
    if (!found)
        throw AutomationError(AutomationErrors::NotADocument,
                              fileName()
                                      + " is not a Word document (its main part is not "
                                        "WordprocessingML).");
    m_dialect = *found;
    // xml() expands any skeleton first, so the conversion sees the whole tree.
    if (m_dialect == dialect::Dialect::Strict)
        dialect::convert(xml(m_mainPart).document_element(), dialect::Dialect::Transitional);
}

std::string WordPackage::fileName() const
{
    return filepaths::fileName(path());
}

pugi::xml_document &WordPackage::xml(const std::string &partName)
{
    auto it = m_xml.find(partName);
    // A part not parsed yet is parsed in full, and a cached skeleton is expanded before returning,
    // so callers always get the complete tree.
    if (it == m_xml.end())
        return parse(partName, false).document;
    ParsedPart &part = *it->second;
    if (part.skeleton && !part.skeleton->isExpanded())
        expand(partName, part);
    return part.document;
}

pugi::xml_document &WordPackage::skeletonXml(const std::string &partName)
{
    auto it = m_xml.find(partName);
    if (it != m_xml.end())
        return it->second->document;
    // Unlike xml(), this returns a cached part in whatever state it is; only the main part may be
    // parsed as a skeleton.
    return parse(partName, partName == m_mainPart).document;
}

std::vector<std::string_view> WordPackage::unparsedText(const std::string &partName) const
{
    const auto it = m_xml.find(partName);
    // A part not parsed yet, or parsed without a skeleton, has no hidden text.
    if (it == m_xml.end() || !it->second->skeleton)
        return {};
    return it->second->skeleton->hiddenText(it->second->original->data());
}

void WordPackage::setSkeletonsAllowed(bool allowed)
{
    skeletonsAllowed = allowed;
}

ParsedPart &WordPackage::parse(const std::string &partName, bool skeletonWanted)
{
    auto part = std::make_unique<ParsedPart>();
    // The text as read stays intact, for the zip to splice against and for a skeleton.
    part->original = m_zip.readRetained(partName);
    const std::string &original = *part->original;
    // chargeParseCost below throws before anything reaches m_xml, so a refused part leaves no
    // cache entry. A skeleton is made only when wanted, allowed by the switch and the package is
    // transitional.
    part->afterDeclaration = xmlio::spaceAfterDeclaration(original.data(), original.size());
    // The whole tree's cost is charged even for a skeleton: expanding it must not find
    // the document too large after work was done on it.
    chargeParseCost(partName, xmlio::estimatedParseCost(original.data(), original.size()));
    // Strict parts are converted node by node, which needs every node.
    if (skeletonWanted && skeletonsAllowed && m_dialect == dialect::Dialect::Transitional)
        part->skeleton = PartSkeleton::parse(part->document, original.data(), original.size(),
                                             fileName(), partName);
    if (!part->skeleton) {
        // Parsed in place in a copy of its own.
        part->text.data.reset(new char[original.size() + 1]);
        part->text.size = original.size();
        std::memcpy(part->text.data.get(), original.data(), original.size());
        xmlio::parseInPlace(part->document, part->text.data.get(), part->text.size, fileName(),
                            partName);
        // Strict parts are converted once, here, so every later reader sees transitional names.
        if (m_dialect == dialect::Dialect::Strict)
            dialect::convert(part->document.document_element(), dialect::Dialect::Transitional);
    }
    // Both callers come here only after a lookup miss, so emplace always inserts.
    return *m_xml.emplace(partName, std::move(part)).first->second;
}

// The hidden bytes are charged on top of the full estimate already taken at parse.
void WordPackage::expand(const std::string &partName, ParsedPart &part)
{
    // The placeholders' bytes are parsed from copies.
    chargeParseCost(partName, part.skeleton->hiddenSize());
    part.skeleton->expand(part.original->data(), fileName(), partName);
}

void WordPackage::chargeParseCost(const std::string &partName, unsigned long long cost)
{
    // The check is against the running total for all parts: with 200 MB charged, a part estimated
    // at 100 MB is refused when maxParseCost is under 300 MB. cost >> 20 gives whole MB, e.g.
    // 3145728 >> 20 is 3.
    if (m_parseCost + cost > maxParseCost)
        throw AutomationError(
                AutomationErrors::NotADocument,
                fileName() + " is too large to process: " + partName + " would take about "
                        + std::to_string(cost >> 20) + " MB of memory to edit, beyond the "
                        + std::to_string(maxParseCost >> 20) + " MB allowed for one document.");
    // Added only once the part fits, so a refusal leaves the total as it was.
    m_parseCost += cost;
}

const pugi::xml_document *WordPackage::parsedXml(const std::string &partName) const
{
    const auto it = m_xml.find(partName);
    // Never parses: null when the part has not been read, otherwise its document as it stands, a
    // skeleton's included.
    return it == m_xml.end() ? nullptr : &it->second->document;
}

void WordPackage::markChanged(const std::string &partName)
{
    touched();
    // Only recorded here, with flush writing the tree; the part's cached style ids go too, since
    // its text changes.
    m_changedXml.insert(partName);
    m_styleIds.erase(partName);
}

const std::set<std::string> *WordPackage::styleIdsFromText(const std::string &stylesPart)
{
    auto it = m_styleIds.find(stylesPart);
    if (it == m_styleIds.end()) {
        // The stored deflated bytes act as a key into knownstyles, so a known styles part is
        // neither inflated nor scanned; an empty view gets no lookup.
        const std::string_view stored = m_zip.storedDeflatedBytes(stylesPart);
        if (const knownstyles::Ids *known = stored.empty() ? nullptr : knownstyles::find(stored)) {
            it = m_styleIds.emplace(stylesPart, *known).first;
        } else {
            const zipentry::Bytes text = m_zip.readBytes(stylesPart);
            it = m_styleIds.emplace(stylesPart, stylesTextIds(text.data.get(), text.size)).first;
            // Only a non-empty key is remembered.
            if (!stored.empty())
                knownstyles::remember(stored, it->second);
        }
    }
    // A scan that found no set is cached too, and null is returned for it.
    return it->second ? &*it->second : nullptr;
}

opc::Relationships &WordPackage::relationships(const std::string &sourcePart)
{
    auto it = m_rels.find(sourcePart);
    if (it != m_rels.end())
        return it->second;
    opc::Relationships rels;
    const std::string relsPart = opc::relsPartFor(sourcePart);
    // A part without a relationships part gets an empty set, cached like any other.
    if (m_zip.contains(relsPart))
        rels.parse(m_zip.read(relsPart));
    return m_rels.emplace(sourcePart, std::move(rels)).first->second;
}

void WordPackage::markRelationshipsChanged(const std::string &sourcePart)
{
    touched();
    m_changedRels.insert(sourcePart);
}

std::string WordPackage::partByType(const std::string &sourcePart, const char *typeSuffix)
{
    const opc::Relationship *rel = relationships(sourcePart).firstOfType(typeSuffix);
    // External targets, and targets that do not resolve or are absent from the zip, give the empty
    // string.
    if (!rel || rel->external)
        return {};
    const std::string part = opc::resolveTarget(sourcePart, rel->target);
    return !part.empty() && m_zip.contains(part) ? part : std::string();
}

std::string WordPackage::partById(const std::string &sourcePart, const std::string &id)
{
    const opc::Relationship *rel = relationships(sourcePart).byId(id);
    if (!rel || rel->external)
        return {};
    const std::string part = opc::resolveTarget(sourcePart, rel->target);
    return !part.empty() && m_zip.contains(part) ? part : std::string();
}

std::string WordPackage::unusedPartName(const std::string &folder, const std::string &stem,
                                        const std::string &extension) const
{
    // Counts up from 1 to the first free name: folder "word", stem "header", extension "xml" tries
    // word/header1.xml, then word/header2.xml, and so on.
    for (int number = 1;; ++number) {
        std::string name = (folder.empty() ? "" : folder + "/") + stem + std::to_string(number)
                + "." + extension;
        if (!m_zip.contains(name))
            return name;
    }
}

void WordPackage::addPart(const std::string &partName, std::string bytes,
                          const std::string &contentType)
{
    touched();
    m_styleIds.erase(partName);
    // XML added to a strict package is converted from transitional names before it is written.
    if (m_dialect == dialect::Dialect::Strict && isXmlContentType(contentType))
        bytes = dialect::convertText(bytes, m_dialect);
    m_zip.write(partName, std::move(bytes));
    // An override is written only when the current type, from a default or an override, differs.
    if (m_contentTypes.typeOf(partName) != contentType) {
        m_contentTypes.setOverride(partName, contentType);
        m_contentTypesChanged = true;
    }
}

void WordPackage::addXmlPart(const std::string &partName, const std::string &xmlText,
                             const std::string &contentType)
{
    addPart(partName, xmlText, contentType);
    // Drops the cached tree and its pending change, so flush cannot overwrite the new bytes with
    // the old tree, and the next xml() parses the new bytes.
    m_xml.erase(partName);
    m_changedXml.erase(partName);
}

void WordPackage::removePart(const std::string &partName)
{
    touched();
    m_styleIds.erase(partName);
    m_zip.remove(partName);
    m_xml.erase(partName);
    m_changedXml.erase(partName);
    // The part's relationships part goes with it, along with its override, its parsed
    // relationships and any pending write.
    const std::string relsPart = opc::relsPartFor(partName);
    if (m_zip.contains(relsPart))
        m_zip.remove(relsPart);
    m_rels.erase(partName);
    m_changedRels.erase(partName);
    m_contentTypes.removeOverride(partName);
    m_contentTypes.removeOverride(relsPart);
    // Set unconditionally, so the next flush rewrites the content types.
    m_contentTypesChanged = true;
}

std::vector<std::string> WordPackage::relationshipsParts() const
{
    std::vector<std::string> parts;
    // Only names longer than ".rels" itself that end in it are taken.
    for (const std::string *name : m_zip.entryNames())
        if (name->size() > 5 && name->compare(name->size() - 5, 5, ".rels") == 0)
            parts.push_back(*name);
    return parts;
}

void WordPackage::flush()
{
    for (const auto &part : m_changedXml) {
        auto it = m_xml.find(part);
        // A part erased since markChanged has nothing to write.
        if (it == m_xml.end())
            continue;
        pugi::xml_document &document = it->second->document;
        const std::string &original = *it->second->original;
        // An unexpanded skeleton serializes against the original bytes it still holds.
        if (const PartSkeleton *skeleton = it->second->skeleton.get();
            skeleton && !skeleton->isExpanded()) {
            m_zip.write(part, skeleton->serialize(document, original.data(), original.size()));
            continue; // only transitional parts have skeletons
        }
        // Converted to strict names for writing and back afterwards, so the tree in memory stays
        // transitional for further edits.
        if (m_dialect == dialect::Dialect::Strict)
            dialect::convert(document.document_element(), m_dialect);
        m_zip.write(part,
                    xmlio::serialize(document, original.size(), it->second->afterDeclaration));
        if (m_dialect == dialect::Dialect::Strict)
            dialect::convert(document.document_element(), dialect::Dialect::Transitional);
    }
    m_changedXml.clear();
    for (const auto &source : m_changedRels) {
        const std::string relsPart = opc::relsPartFor(source);
        // m_rels.at requires relationships(source) to have loaded the set before it was marked
        // changed.
        m_zip.write(relsPart, m_rels.at(source).serialize(m_dialect));
        // Packages that type every part by an override have no default for .rels.
        if (m_contentTypes.typeOf(relsPart).empty()) {
            m_contentTypes.setOverride(relsPart, opc::relationshipsContentType);
            m_contentTypesChanged = true;
        }
    }
    m_changedRels.clear();
    // Written last, since the relationships loop may have added overrides.
    if (m_contentTypesChanged)
        m_zip.write("[Content_Types].xml", m_contentTypes.serialize());
    m_contentTypesChanged = false;
}

void WordPackage::saveAs(const std::string &target)
{
    touched();
    flush();
    struct stat written
    {
    };
    std::string directory;
    // m_savedAs is set only when the zip reports success, so the destructor passes state on only
    // for a file this package wrote, identified by written and directory.
    if (m_zip.saveAs(target, written, directory))
        m_savedAs = FileIdentity::of(written, std::move(directory));
}
