#pragma once

#include "clipboard.h"
#include "documentformat.h"
#include "wordautomation.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/text/XText.hpp>

#include <memory>
#include <string>

class SuiteFrames;
class SuiteSections;
class SuiteSelection;
class SuiteSession;

// One document open in the suite, with its one window, pane and view. Edits go straight
// into LibreOffice's model; SaveAs stores it with the filter it was loaded with, so the
// output keeps the source's format.
class SuiteDocument : public WordDocument, public WordWindow, public WordPane, public WordView
{
public:
    SuiteDocument(SuiteSession &session, Clipboard &clipboard, const std::string &path,
                  DocumentFormat format);
    ~SuiteDocument() override;

    // Discards unsaved changes; later calls throw.
    void close();

    std::string Name() override;
    int ProtectionType() override;
    void Unprotect() override;
    WordFrames &Frames() override;
    WordWindow &ActiveWindow() override;
    WordSections &Sections() override;
    void SaveAs(const std::string &path) override;
    bool Saved() override;
    void setSaved(bool saved) override;

    WordView &View() override;
    WordPane &ActivePane() override;
    WordSelection &Selection() override;

    int Type() override;
    void setType(int type) override;
    int SeekView() override;
    void setSeekView(int view) override;

    SuiteSession &session() { return m_session; }
    Clipboard &clipboard() { return m_clipboard; }
    const std::string &name() const { return m_name; }
    const com::sun::star::uno::Reference<com::sun::star::frame::XModel> &model() const
    {
        return m_model;
    }
    // Throws when the document was closed or its suite went away.
    void requireOpen() const;
    // Moves the selection to the start of a header (footer) story, as seeking it does.
    void selectStory(const com::sun::star::uno::Reference<com::sun::star::text::XText> &text,
                     bool header);

private:
    com::sun::star::uno::Reference<com::sun::star::text::XText> storyText(int view);
    com::sun::star::uno::Reference<com::sun::star::beans::XPropertySet> settings();

    SuiteSession &m_session;
    Clipboard &m_clipboard;
    std::string m_name;
    long m_generation = 0;
    rtl::OUString m_filter;
    com::sun::star::uno::Reference<com::sun::star::frame::XModel> m_model;
    std::unique_ptr<SuiteSelection> m_selection;
    std::unique_ptr<SuiteFrames> m_frames;
    std::unique_ptr<SuiteSections> m_sections;
    int m_viewType = WordConstants::wdPrintView;
    int m_seekView = WordConstants::wdSeekMainDocument;
    bool m_closed = false;
};
