#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// Two readers that share no code with the engine: LibreOffice and python-docx. Each
// answers with what it sees in a document, or with why it could not read it.

// The header and footer LibreOffice shows on the first page. Its plain-text export
// leaves headers and footers out, so the reading comes from its HTML export, which
// marks them as <div title="header"> and <div title="footer">.
struct LibreOfficeReading
{
    QString error;                 // empty when the document was converted
    std::optional<QString> header; // text with whitespace collapsed; nullopt: none shown
    std::optional<QString> footer;
    bool headerHasImage = false;
    bool headerHasList = false; // exported as an HTML list, with its numbering
};

class LibreOffice
{
public:
    // Empty when soffice is not on the PATH.
    static QString executable();

    // profileFolder must be writable: soffice keeps its user profile there (as HOME and
    // as its user installation), so a desktop session's profile is never touched.
    explicit LibreOffice(QString profileFolder);

    // Converts document into outputFolder and reads the result. The first call also
    // creates the profile, which takes a few seconds.
    LibreOfficeReading read(const QString &document, const QString &outputFolder) const;

private:
    QString m_profileFolder;
};

// Extracts one <div title="..."> block's visible text from LibreOffice's HTML export.
std::optional<QString> htmlDivText(const QString &html, const QString &title,
                                   bool *hasImage = nullptr, bool *hasList = nullptr);

// The interpreter Debian's python3-docx belongs to: /usr/bin/python3 when it exists,
// never merely the first python3 on the PATH.
QString systemPython();

// Runs the python-docx reader script on document with systemPython(). Returns its JSON reading, or
// an empty object and the reason in error.
QJsonObject readWithPythonDocx(const QString &document, QString *error);
