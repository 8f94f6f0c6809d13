#pragma once

#include <com/sun/star/datatransfer/XTransferable.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/text/XTextCursor.hpp>

#include <string>

// A story crossing between the suite and the engine travels as the body of a small Word
// package (the clipboard's DocxPackage entry), so the suite's own import and export
// filters carry its pictures, fields and formatting. The package passes through a private
// temporary folder that is always removed.
namespace suite_story {

// What data (a copied story) holds, stored as the body of a new Word package; its bytes.
std::string
packageOf(const com::sun::star::uno::Reference<com::sun::star::frame::XDesktop2> &desktop,
          const com::sun::star::uno::Reference<com::sun::star::datatransfer::XTransferable> &data);

// Inserts the body of the Word package given as bytes at the cursor.
void insertPackage(const com::sun::star::uno::Reference<com::sun::star::text::XTextCursor> &at,
                   const std::string &bytes);

} // namespace suite_story
