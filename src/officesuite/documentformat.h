#pragma once

#include <string>

// What a file is, judged by its content and never by its name: the engine edits Word
// packages itself; the other word-processing formats go to the office suite.
enum class DocumentFormat {
    Other,               // Word packages, encrypted packages and anything unknown: the engine's
    WordBinary,          // binary 97-2003 document or template (.doc, .dot)
    WordBinaryEncrypted, // the same with a password to open
    OtherCompoundFile,   // a compound file that holds no Word document (a sheet, a drawing)
    RichText,            // {\rtf
    OpenDocumentText,    // an OpenDocument text document or template (.odt, .ott)
};

// Reads as little of the file as it needs; a file that cannot be read is Other, so the
// engine reports it as it reports any unreadable document.
DocumentFormat detectDocumentFormat(const std::string &path);

// Whether the office suite edits documents of this format.
bool editedBySuite(DocumentFormat format);

// For messages: "a Word 97-2003 document", "an RTF document", ...
std::string formatDescription(DocumentFormat format);
