#pragma once

#include "docxfixture.h"
#include "engine.h"
#include "memoryclipboard.h"
#include "opc.h"

#include <pugixml.hpp>

#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <string>
#include <vector>

// Drives the engine through the automation interface the way the program does.
struct EngineSession
{
    MemoryClipboard clipboard;
    std::unique_ptr<WordAutomation> automation = createEngineAutomation(clipboard);

    // Opens path in app and types text into its header, leaving the change unsaved.
    static WordDocument &openWithHeaderText(WordApplication &app, const std::string &path,
                                            const std::string &text)
    {
        WordDocument &document = app.Documents().Open(path);
        document.ActiveWindow().ActivePane().View().setSeekView(9);
        document.ActiveWindow().Selection().TypeText(text);
        return document;
    }

    // Opens path, seeks the story (9 header, 10 footer), runs edit, saves to out, quits.
    template<typename Edit>
    void editStory(const std::string &path, int seekView, const std::string &out, Edit edit)
    {
        auto app = automation->createApplication();
        WordDocument &document = app->Documents().Open(path);
        document.ActiveWindow().View().setType(3);
        document.ActiveWindow().ActivePane().View().setSeekView(seekView);
        edit(document.ActiveWindow().Selection());
        document.ActiveWindow().ActivePane().View().setSeekView(0);
        app->setDisplayAlerts(false);
        app->ActiveDocument().SaveAs(out);
        app->Quit();
        // Every package the engine writes must satisfy every zip reader and type each part.
        const std::string problems = fixture::zipProblems(out) + untypedParts(out);
        QVERIFY2(problems.empty(), problems.c_str());
    }

    // The parts of the package at path that its content types leave without a type.
    static std::string untypedParts(const std::string &path)
    {
        const auto entries = fixture::read(path);
        opc::ContentTypes types;
        types.parse(entries.at("[Content_Types].xml"));
        std::string untyped;
        for (const auto &[name, bytes] : entries)
            if (name != "[Content_Types].xml" && types.typeOf(name).empty())
                untyped += name + " has no content type\n";
        return untyped;
    }
};

// Entries of the package at path that name a namespace or relationship type of the
// dialect it should not use, one a line.
inline std::string entriesInOtherDialect(const std::string &path, bool strict)
{
    const std::vector<std::string> others = strict
            ? std::vector<std::string>{"schemas.openxmlformats.org/wordprocessingml",
                                       "schemas.openxmlformats.org/drawingml",
                                       "schemas.openxmlformats.org/officeDocument"}
            : std::vector<std::string>{"purl.oclc.org/ooxml"};
    std::string found;
    for (const auto &[name, bytes] : fixture::read(path))
        for (const auto &other : others)
            if (bytes.find(other) != std::string::npos)
                found += name + " names " + other + "\n";
    return found;
}

// Entries whose stored bytes differ between two packages, or that only one of them has.
inline QStringList changedEntries(const std::string &beforePath, const std::string &afterPath)
{
    const auto before = fixture::rawEntries(beforePath);
    const auto after = fixture::rawEntries(afterPath);
    QStringList changed;
    for (const auto &[name, raw] : before)
        if (!after.count(name) || after.at(name) != raw)
            changed << QString::fromStdString(name);
    for (const auto &[name, raw] : after)
        if (!before.count(name))
            changed << QString::fromStdString(name);
    return changed;
}

// The edit that appends typed text at the end of the story.
inline auto appendText(std::string text)
{
    return [text](WordSelection &selection) {
        selection.EndKey(6);
        selection.TypeText(text);
    };
}

// Text of each paragraph (w:t and w:tab as \t) in an XML part, in order.
inline std::vector<std::string> paragraphTexts(const std::string &xml)
{
    pugi::xml_document doc;
    doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata);
    std::vector<std::string> texts;
    for (pugi::xpath_node p : doc.select_nodes("//w:p")) {
        std::string text;
        for (pugi::xpath_node piece : p.node().select_nodes(".//*")) {
            const std::string name = piece.node().name();
            if (name == "w:tab")
                text += '\t';
            else if (name == "w:t")
                text += piece.node().text().get();
        }
        texts.push_back(text);
    }
    return texts;
}

inline std::string joined(const std::vector<std::string> &texts)
{
    std::string out;
    for (size_t i = 0; i < texts.size(); ++i)
        out += (i ? "|" : "") + texts[i];
    return out;
}

// The part the first section's reference of kind/type leads to, read from a saved file.
inline std::string storyPartOf(const fixture::Entries &entries, const std::string &kind,
                               const std::string &type)
{
    pugi::xml_document document;
    document.load_string(entries.at("word/document.xml").c_str());
    const std::string query = "//w:sectPr/w:" + kind + "Reference[@w:type='" + type + "']";
    const std::string id = document.select_node(query.c_str()).node().attribute("r:id").value();
    pugi::xml_document rels;
    rels.load_string(entries.at("word/_rels/document.xml.rels").c_str());
    for (pugi::xml_node rel : rels.document_element().children())
        if (id == rel.attribute("Id").value())
            return "word/" + std::string(rel.attribute("Target").value());
    return {};
}
