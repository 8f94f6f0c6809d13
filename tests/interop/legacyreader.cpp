/*
 * Runs a headless soffice conversion to flat OpenDocument text and picks the result apart with
 * regular expressions. convertAll runs once for a batch. read then opens each resulting .fodt,
 * strips embedded picture data, finds the master page the body starts on, and extracts its header
 * and footer stories and the body as collapsed visible text. The static style helpers search the
 * same stripped XML a LegacyReading keeps. ofFormat checks files by their leading bytes.
 */
#include "legacyreader.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <optional>

namespace {

// The lazy match removes each base64 block separately, so text lying between two pictures
// survives. The later searches then run over far less text.
QString withoutPictureData(QString xml)
{
    return xml.remove(
            QRegularExpression(QStringLiteral("<office:binary-data>.*?</office:binary-data>"),
                               QRegularExpression::DotMatchesEverythingOption));
}

// Paragraph ends and space elements become spaces before all tags go, so
// "<text:p>a</text:p><text:p>b</text:p>" reads "a b". Entities are left encoded.
QString visibleText(QString xml)
{
    xml.replace(QRegularExpression(QStringLiteral("</text:p>|<text:s/>")), QStringLiteral(" "));
    xml.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return xml.simplified();
}

// Matches only the bare opening tag, so "header" never matches <style:header-first>. Gives the
// content of the first occurrence, or nullopt when there is none, which keeps an empty element
// apart from a missing one.
std::optional<QString> element(const QString &xml, const QString &tag)
{
    const QRegularExpression pattern("<style:" + tag + ">(.*?)</style:" + tag + ">",
                                     QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = pattern.match(xml);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

// The master page the body's first paragraph starts: its style may name one (a first-page
// style), else the first page is the default one's.
QString firstMasterPage(const QString &xml)
{
    // The paragraph search starts at the body so paragraphs inside styles and master pages are
    // skipped; the style name must be the paragraph's first attribute.
    const qsizetype bodyStart = xml.indexOf(QStringLiteral("<office:text"));
    const QRegularExpression paragraph(QStringLiteral("<text:[ph] text:style-name=\"([^\"]+)\""));
    const QString style = paragraph.match(xml, bodyStart).captured(1);
    const QRegularExpression opening("<style:style style:name=\""
                                     + QRegularExpression::escape(style)
                                     + "\"[^>]*style:master-page-name=\"([^\"]+)\"");
    QString name = style.isEmpty() ? QString() : opening.match(xml).captured(1);
    if (name.isEmpty())
        name = QStringLiteral("Standard");
    const QRegularExpression master("<style:master-page style:name=\""
                                            + QRegularExpression::escape(name)
                                            + "\".*?</style:master-page>",
                                    QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch found = master.match(xml);
    // Without the named master page, the story search falls back to the whole export.
    return found.hasMatch() ? found.captured(0) : xml;
}

// The first-page variant wins when the master page has one, else the plain story, else an empty
// string.
QString firstPageStory(const QString &xml, const char *name, const char *first)
{
    const QString master = firstMasterPage(xml);
    if (const auto found = element(master, QLatin1String(first)))
        return *found;
    return element(master, QLatin1String(name)).value_or(QString());
}

// Reads up to length bytes; an unreadable file gives an empty array, which matches no signature.
QByteArray magic(const QString &path, int length)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(length) : QByteArray();
}

} // namespace

LegacyReader::LegacyReader(QString profileFolder)
    : m_profileFolder(std::move(profileFolder))
{
}

bool LegacyReader::convertAll(const QStringList &documents, const QString &folder) const
{
    QProcess soffice;
    soffice.start(QStringLiteral("soffice"),
                  QStringList{QStringLiteral("-env:UserInstallation=file://") + m_profileFolder,
                              "--headless", "--norestore", "--convert-to", "fodt", "--outdir",
                              folder}
                          + documents);
    // One process converts all documents, so soffice starts once per batch. It is given 240000 ms,
    // four minutes, and a timeout or a non-zero exit fails the whole batch.
    return soffice.waitForFinished(240000) && soffice.exitCode() == 0;
}

LegacyReading LegacyReader::read(const QString &folder, const QString &document)
{
    // completeBaseName drops only the last suffix, so a.b.docx is read from a.b.fodt. A missing
    // export gives a default reading with empty text and false flags.
    QFile file(folder + "/" + QFileInfo(document).completeBaseName() + ".fodt");
    if (!file.open(QIODevice::ReadOnly))
        return {};
    LegacyReading reading;
    reading.xml = withoutPictureData(QString::fromUtf8(file.readAll()));
    reading.headerXml = firstPageStory(reading.xml, "header", "header-first");
    // The picture data was stripped, but the draw:image element itself remains, so this still
    // detects a picture.
    reading.headerHasPicture = reading.headerXml.contains(QStringLiteral("<draw:image"));
    reading.headerHasPageNumber = reading.headerXml.contains(QStringLiteral("<text:page-number"));
    reading.firstPageHeader = visibleText(reading.headerXml);
    reading.firstPageFooter = visibleText(firstPageStory(reading.xml, "footer", "footer-first"));
    const qsizetype bodyStart = reading.xml.indexOf(QStringLiteral("<office:text"));
    reading.body = visibleText(
            reading.xml.mid(bodyStart, reading.xml.indexOf("</office:text>") - bodyStart));
    return reading;
}

QString LegacyReader::styleDefinition(const QString &xml, const QString &name)
{
    // The lazy match ends at the first </style:style>, and captured(1) is empty when nothing
    // matches, which gives the "" the header promises. style:name must be the first attribute.
    const QRegularExpression pattern("<style:style style:name=\"" + QRegularExpression::escape(name)
                                             + "\"[^>]*>(.*?)</style:style>",
                                     QRegularExpression::DotMatchesEverythingOption);
    return pattern.match(xml).captured(1);
}

QString LegacyReader::spanStyleOf(const QString &xml, const QString &text)
{
    // Matches only a span whose whole content is text, escaped so that punctuation in it is taken
    // literally.
    const QRegularExpression pattern("<text:span text:style-name=\"([^\"]+)\">"
                                     + QRegularExpression::escape(text) + "</text:span>");
    return pattern.match(xml).captured(1);
}

// The tempered repeat refuses to cross </text:p>, so the captured style belongs to the paragraph
// that actually contains text, not to an earlier one.
QString LegacyReader::paragraphStyleOf(const QString &xml, const QString &text)
{
    // The paragraph's own markup may hold pictures and spans before the text.
    const QRegularExpression pattern("<text:p text:style-name=\"([^\"]+)\">(?:(?!</text:p>).)*?"
                                             + QRegularExpression::escape(text),
                                     QRegularExpression::DotMatchesEverythingOption);
    return pattern.match(xml).captured(1);
}

bool LegacyReader::ofFormat(const QString &path)
{
    const QString extension = QFileInfo(path).suffix();
    // Extensions compare case-sensitively, so a .DOC file is reported false.
    if (extension == "doc" || extension == "dot")
        return magic(path, 8) == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    if (extension == "rtf")
        return magic(path, 5) == "{\\rtf";
    // An OpenDocument zip stores its mimetype entry first and uncompressed, so the entry name
    // followed by its value lies within the first bytes.
    if (extension == "odt")
        return magic(path, 80).contains("mimetypeapplication/vnd.oasis.opendocument.text");
    if (extension == "docx")
        return magic(path, 4) == "PK\x03\x04";
    return false;
}
