#pragma once

#include "story.h"
#include "wordautomation.h"

#include <functional>
#include <map>
#include <memory>
#include <utility>

class WordPackage;

// The sections of one document and their headers and footers. Nothing is cached but the
// objects handed out: every call reads the document as it stands, so sections added or
// edited meanwhile are seen. Selecting a header or footer range hands its story to
// `select`, which puts the window's selection there.
class EngineSections : public WordSections
{
public:
    using SelectStory = std::function<void(const Story &story)>;

    EngineSections(WordPackage &package, SelectStory select);
    ~EngineSections() override;

    int Count() override;
    WordSection &Item(int index) override;

private:
    WordPackage &m_package;
    SelectStory m_select;
    // Handed-out objects stay valid until the document goes, as automation objects do.
    std::map<int, std::unique_ptr<WordSection>> m_issued;
};
