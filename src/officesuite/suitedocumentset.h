/*
 * The session is shared with whoever made the set, and the clipboard is only referenced, so it
 * must outlive the set. The vector owns each opened document until closeAll.
 */
#pragma once

#include "clipboard.h"
#include "suitebackend.h"

#include <memory>
#include <vector>

class SuiteDocument;
class SuiteSession;

// The documents one application opened in the suite.
class UnoDocumentSet : public SuiteDocumentSet
{
public:
    UnoDocumentSet(std::shared_ptr<SuiteSession> session, Clipboard &clipboard);
    ~UnoDocumentSet() override;

    WordDocument &open(const std::string &path, DocumentFormat format) override;
    void closeAll() override;

private:
    std::shared_ptr<SuiteSession> m_session;
    Clipboard &m_clipboard;
    std::vector<std::unique_ptr<SuiteDocument>> m_documents;
};
