#pragma once

#include "suitebackend.h"

#include <memory>
#include <vector>

class SuiteDocument;
class SuiteSession;

// The documents one application opened in the suite.
class UnoDocumentSet : public SuiteDocumentSet
{
public:
    explicit UnoDocumentSet(std::shared_ptr<SuiteSession> session);
    ~UnoDocumentSet() override;

    WordDocument &open(const std::string &path, DocumentFormat format) override;
    void closeAll() override;

private:
    std::shared_ptr<SuiteSession> m_session;
    std::vector<std::unique_ptr<SuiteDocument>> m_documents;
};
