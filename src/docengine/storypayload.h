#pragma once

#include <string>
#include <vector>

// What the engine puts on the clipboard for a copied story: the story's XML, the styles
// it uses, and every part it reaches through relationships (images, charts, embedded
// objects, hyperlinks), so that a paste can rebuild it in another package.
struct StoryPayload
{
    struct Rel
    {
        std::string id;
        std::string type;
        std::string target; // source part name when internal, the URI when external
        bool external = false;
    };
    struct Part
    {
        std::string name;
        std::string contentType;
        std::string bytes;
        std::string relationshipsXml; // the part's own relationships, or empty
    };

    std::string storyXml;     // a root element like the source story's, holding its blocks
    std::string stylesXml;    // a styles root holding the styles used, or empty
    std::string numberingXml; // a numbering root holding the lists used, or empty
    std::vector<Rel> rels;
    std::vector<Part> parts;

    std::string encode() const;
    // Throws AutomationError when the bytes are not a payload of ours (the clipboard is
    // shared with every program on the desktop).
    static StoryPayload decode(const std::string &bytes);
};
