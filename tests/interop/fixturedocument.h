#pragma once

#include "packagewriter.h"

#include <string>
#include <vector>

// A minimal but complete WordprocessingML package: content types, package and document
// relationships, document, styles and settings, plus the header and footer stories and
// media a test adds. Story and body content are given as inline XML in which the
// prefixes w, r, wp, a and pic are declared.
class FixtureDocument
{
public:
    struct Relationship
    {
        std::string id;
        std::string type; // last segment of the officeDocument relationship type, "image"
        std::string target;
    };

    explicit FixtureDocument(std::string bodyXml);

    // kind is "header" or "footer", variant "default", "first" or "even". The story is
    // referenced from the document's only section.
    FixtureDocument &addStory(const std::string &kind, const std::string &variant,
                              const std::string &contentXml,
                              const std::vector<Relationship> &relationships = {});
    // A PNG image stored as word/media/<name>.
    FixtureDocument &addMedia(const std::string &name, std::string bytes);
    FixtureDocument &setDistinctFirstPage();
    // A numbering part (word/numbering.xml) holding innerXml.
    FixtureDocument &setNumbering(std::string innerXml);

    std::vector<PackageEntry> entries() const;

private:
    struct Story
    {
        std::string partName;
        std::string kind;
        std::string variant;
        std::string relationshipId;
        std::string xml;
        std::vector<Relationship> relationships;
    };

    std::string documentXml() const;
    std::string contentTypesXml() const;
    std::string documentRelationshipsXml() const;

    std::string m_bodyXml;
    std::vector<Story> m_stories;
    std::vector<PackageEntry> m_media;
    bool m_distinctFirstPage = false;
    std::string m_numbering;
};

// The same package in ISO Strict, as a word processor saves it with "Strict Open XML":
// its namespaces and relationship types are the Strict ones throughout. (LibreOffice
// reads Strict but cannot write it, so the fixtures are mapped from transitional ones.)
std::vector<PackageEntry> toStrict(std::vector<PackageEntry> entries);

// A 4 by 4 pixel PNG, small enough to inline and real enough for any reader.
std::string tinyPng();
