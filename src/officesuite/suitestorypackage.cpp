/*
 * Moves a copied story between the suite and Word package bytes by way of a hidden scratch
 * document and a private folder. packageOf pastes the transferable into the start of a new hidden
 * document, stores that document as a Word package and returns the file's bytes; insertPackage
 * writes given bytes and inserts them at a cursor. Both use the same filter, so a package made
 * here can be read back here. The scratch document and folder are both released by their
 * destructors, also when a call throws.
 */
#include "suitestorypackage.h"

#include "automationerror.h"
#include "privatefolder.h"
#include "unoutil.h"

#include <com/sun/star/datatransfer/XTransferableSupplier.hpp>
#include <com/sun/star/document/XDocumentInsertable.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>

using namespace com::sun::star;
using uno_util::properties;
using uno_util::property;
using uno_util::toOUString;

namespace suite_story {

namespace {

    // The one filter for both export and import, so both directions agree on the package format.
    constexpr const char *packageFilter = "MS Word 2007 XML";

    // A hidden new text document, closed with whatever it holds when the holder goes.
    class ScratchDocument
    {
    public:
        // "_blank" opens a new frame; Hidden keeps it off screen.
        explicit ScratchDocument(const uno::Reference<frame::XDesktop2> &desktop)
            : m_model(desktop->loadComponentFromURL(
                              toOUString("private:factory/swriter"), toOUString("_blank"), 0,
                              properties({property("Hidden", uno::Any(true))})),
                      uno::UNO_QUERY_THROW)
        {
        }
        ~ScratchDocument()
        {
            try {
                // close(true) closes even if the document is modified; errors are swallowed so the
                // destructor never throws, also during unwinding.
                uno::Reference<util::XCloseable>(m_model, uno::UNO_QUERY_THROW)->close(true);
            } catch (...) {
                // The suite went away with it.
            }
        }
        // Not copyable: two holders would close the same model twice.
        ScratchDocument(const ScratchDocument &) = delete;
        ScratchDocument &operator=(const ScratchDocument &) = delete;

        const uno::Reference<frame::XModel> &model() const { return m_model; }

    private:
        uno::Reference<frame::XModel> m_model;
    };

} // namespace

std::string packageOf(const uno::Reference<frame::XDesktop2> &desktop,
                      const uno::Reference<datatransfer::XTransferable> &data)
{
    // Declared before the scratch document, so the document is closed before the folder is
    // removed.
    const PrivateFolder folder;
    const ScratchDocument scratch(desktop);
    const uno::Reference<frame::XController> controller = scratch.model()->getCurrentController();
    const uno::Reference<text::XTextDocument> document(scratch.model(), uno::UNO_QUERY_THROW);
    const uno::Reference<text::XTextRange> start = document->getText()->getStart();
    // Selecting the start of the empty text makes the paste land there rather than wherever the
    // view's cursor is.
    uno::Reference<view::XSelectionSupplier>(controller, uno::UNO_QUERY_THROW)
            ->select(uno::Any(start));
    uno::Reference<datatransfer::XTransferableSupplier>(controller, uno::UNO_QUERY_THROW)
            ->insertTransferable(data);
    const std::string path = folder.file("story.docx");
    uno::Reference<frame::XStorable>(scratch.model(), uno::UNO_QUERY_THROW)
            ->storeToURL(uno_util::fileUrl(path),
                         properties({property("FilterName", uno::Any(toOUString(packageFilter))),
                                     property("Overwrite", uno::Any(true))}));
    // Read before the folder goes out of scope and deletes the file.
    return folder.read("story.docx");
}

void insertPackage(const uno::Reference<text::XTextCursor> &at, const std::string &bytes)
{
    const PrivateFolder folder;
    const std::string path = folder.write("story.docx", bytes);
    // Throws when the cursor does not offer document insertion.
    uno::Reference<document::XDocumentInsertable>(at, uno::UNO_QUERY_THROW)
            ->insertDocumentFromURL(
                    uno_util::fileUrl(path),
                    properties({property("FilterName", uno::Any(toOUString(packageFilter)))}));
}

} // namespace suite_story
