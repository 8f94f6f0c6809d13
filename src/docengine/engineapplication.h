#pragma once

#include "clipboard.h"
#include "enginedocument.h"
#include "wordautomation.h"

#include <memory>
#include <vector>

// One invisible engine instance. Documents stay open until Quit, which discards every
// unsaved change; after Quit the instance refuses further calls.
class EngineApplication : public WordApplication, public WordDocuments
{
public:
    explicit EngineApplication(Clipboard &clipboard);

    std::string Name() override;
    WordDocuments &Documents() override;
    WordDocument &ActiveDocument() override;
    WordWindow &ActiveWindow() override;
    void setDisplayAlerts(bool on) override;
    std::vector<std::string> FontNames() override;
    void Quit() override;

    WordDocument &Open(const std::string &path) override;

private:
    void requireRunning() const;

    Clipboard &m_clipboard;
    std::vector<std::unique_ptr<EngineDocument>> m_documents;
    EngineDocument *m_active = nullptr;
    bool m_displayAlerts = true;
    bool m_quit = false;
};
