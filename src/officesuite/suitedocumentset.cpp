/*
 * Owns the documents one application opened. open appends a SuiteDocument built on the shared
 * session and clipboard. closeAll, which the destructor also runs, closes each document before
 * dropping them all.
 */
#include "suitedocumentset.h"

#include "suitedocument.h"
#include "suitesession.h"

UnoDocumentSet::UnoDocumentSet(std::shared_ptr<SuiteSession> session, Clipboard &clipboard)
    : m_session(std::move(session))
    , m_clipboard(clipboard)
{
}

UnoDocumentSet::~UnoDocumentSet()
{
    closeAll();
}

WordDocument &UnoDocumentSet::open(const std::string &path, DocumentFormat format)
{
    m_documents.push_back(std::make_unique<SuiteDocument>(*m_session, m_clipboard, path, format));
    return *m_documents.back();
}

void UnoDocumentSet::closeAll()
{
    for (const auto &document : m_documents)
        document->close();
    m_documents.clear();
}
