#pragma once

#include "wordautomation.h"

#include <pugixml.hpp>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class WordPackage;

// Frames of the main story: paragraphs with legacy frame properties. Consecutive
// paragraphs with the same frame properties form one frame. A framed paragraph inside a
// table counts only while that table floats; a word processor ignores it otherwise.
class EngineFrames : public WordFrames
{
public:
    EngineFrames(WordPackage &package, std::function<void()> changed);
    ~EngineFrames() override;

    int Count() override;
    WordFrame &Item(int index) override;

private:
    std::vector<std::vector<pugi::xml_node>> collect();

    WordPackage &m_package;
    std::function<void()> m_changed;
    // Handed-out frames stay valid until the document goes, as automation objects do.
    std::deque<std::unique_ptr<WordFrame>> m_issued;
};
