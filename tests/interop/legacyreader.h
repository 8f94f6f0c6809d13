#pragma once

#include <QString>
#include <QStringList>

// A fresh LibreOffice process of the test's own, reading documents back: each is converted
// to flat OpenDocument, where headers, footers and body are plain to see.
struct LegacyReading
{
    QString firstPageHeader; // visible text, whitespace collapsed
    QString firstPageFooter;
    QString body;
    bool headerHasPicture = false;
    bool headerHasPageNumber = false;
    QString headerXml; // the first page's header as exported, pictures' data left out
    QString xml;       // the whole export, pictures' data left out
};

class LegacyReader
{
public:
    // profileFolder: a writable folder for the reader's own profile.
    explicit LegacyReader(QString profileFolder);

    // Converts every document into folder with one process; false when that fails.
    bool convertAll(const QStringList &documents, const QString &folder) const;
    // What the conversion of document in folder shows. In the flat export the first
    // page's header is the header-first of the master page the body starts with, when it
    // has one, else its header.
    static LegacyReading read(const QString &folder, const QString &document);

    // The properties of a named automatic or common style of the export ("" when none).
    static QString styleDefinition(const QString &xml, const QString &name);
    // The style of the span holding exactly text, or of the paragraph whose text starts with
    // it ("" when none).
    static QString spanStyleOf(const QString &xml, const QString &text);
    static QString paragraphStyleOf(const QString &xml, const QString &text);

    // Whether the file still has the magic bytes of the format its extension names
    // (.doc, .dot, .rtf, .odt, .docx).
    static bool ofFormat(const QString &path);

private:
    QString m_profileFolder;
};
