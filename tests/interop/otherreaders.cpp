/*
 * Runs two outside programs, soffice and a python-docx script, as child processes and turns what
 * they produce into readings. finishedCleanly and processFailure serve both: the first waits with
 * a timeout and kills on failure, the second builds the error text. For LibreOffice the HTML
 * export is scanned. htmlDivText finds a titled div, matchingDivEnd finds its end across nested
 * divs, and visibleText with decodeEntities reduces it to collapsed plain text. The Python path
 * parses the script's standard output as one JSON object.
 */
#include "otherreaders.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

namespace {

constexpr int SofficeTimeoutMs = 90'000;
constexpr int PythonTimeoutMs = 30'000;

// Checked in order: a failed start, then a process still running, else the exit code with standard
// error trimmed.
QString processFailure(QProcess &process, const QString &what)
{
    if (process.error() == QProcess::FailedToStart)
        return what + " could not be started";
    if (process.state() != QProcess::NotRunning)
        return what + " did not finish in time";
    return QStringLiteral("%1 exited with %2: %3")
            .arg(what)
            .arg(process.exitCode())
            .arg(QString::fromUtf8(process.readAllStandardError()).trimmed());
}

// A process that never starts, or runs past timeoutMs, is killed and waited for so it is not left
// running. A crash or any non-zero exit code also counts as failure.
bool finishedCleanly(QProcess &process, int timeoutMs)
{
    if (!process.waitForStarted() || !process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The end of the <div> that opens at start, counting nested divs.
qsizetype matchingDivEnd(const QString &html, qsizetype start)
{
    static const QRegularExpression divTag(QStringLiteral("<(/?)div\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    // The opening div itself brings depth to 1. For "<div title=x><div>a</div></div>" depth goes
    // 1, 2, 1, 0, and the start of the last </div> is returned, so the block leaves it out. \b
    // keeps tags such as <divider> from counting. Unbalanced markup yields the end of the
    // document.
    int depth = 0;
    auto matches = divTag.globalMatch(html, start);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        depth += match.capturedView(1).isEmpty() ? 1 : -1;
        if (depth == 0)
            return match.capturedStart();
    }
    return html.size();
}

QString decodeEntities(QString text)
{
    static const QRegularExpression numeric(QStringLiteral("&#(x?)([0-9a-fA-F]+);"));
    // Numeric references are decoded first, in one pass that copies the text between matches;
    // &#233; and &#xe9; both give é.
    QString decoded;
    qsizetype last = 0;
    auto matches = numeric.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        decoded += text.mid(last, match.capturedStart() - last);
        const bool hex = !match.capturedView(1).isEmpty();
        decoded += QChar::fromUcs4(match.captured(2).toUInt(nullptr, hex ? 16 : 10));
        last = match.capturedEnd();
    }
    decoded += text.mid(last);
    decoded.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    decoded.replace(QLatin1String("&lt;"), QLatin1String("<"));
    decoded.replace(QLatin1String("&gt;"), QLatin1String(">"));
    decoded.replace(QLatin1String("&quot;"), QLatin1String("\""));
    // &amp; is replaced last, so "&amp;lt;" ends as "&lt;" instead of being decoded twice into
    // "<".
    decoded.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return decoded;
}

// Block elements separate words; inline ones (runs become <font>/<span>) do not.
QString visibleText(QString html)
{
    static const QRegularExpression blockTag(
            QStringLiteral("<(/?)(p|div|br|td|th|tr|table|li|h[1-6])\\b[^>]*>"),
            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression anyTag(QStringLiteral("<[^>]*>"));
    // Block tags become spaces before the rest are stripped: <p>a</p><p>b</p> gives "a b", while
    // <span>a</span><span>b</span> gives "ab".
    html.replace(blockTag, QStringLiteral(" "));
    html.remove(anyTag);
    return decodeEntities(html).simplified();
}

} // namespace

// title must be the div's first attribute. nullopt means no such div, while a div that is present
// but empty gives an empty string. Either flag pointer may be null to skip that check, and the
// flags are left untouched when no div matches.
std::optional<QString> htmlDivText(const QString &html, const QString &title, bool *hasImage,
                                   bool *hasList)
{
    const QRegularExpression opening(
            QStringLiteral("<div\\s+title=\"%1\"").arg(QRegularExpression::escape(title)),
            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = opening.match(html);
    if (!match.hasMatch())
        return std::nullopt;
    const qsizetype start = match.capturedStart();
    const QString block = html.mid(start, matchingDivEnd(html, start) - start);
    if (hasImage)
        *hasImage = block.contains(QLatin1String("<img"), Qt::CaseInsensitive);
    if (hasList)
        *hasList = block.contains(QRegularExpression(QStringLiteral("<(ul|ol)\\b"),
                                                     QRegularExpression::CaseInsensitiveOption));
    return visibleText(block);
}

QString LibreOffice::executable()
{
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

LibreOffice::LibreOffice(QString profileFolder)
    : m_profileFolder(std::move(profileFolder))
{
}

LibreOfficeReading LibreOffice::read(const QString &document, const QString &outputFolder) const
{
    LibreOfficeReading reading;
    QProcess soffice;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // HOME and the user installation both point into the profile folder. The latter is a file URL
    // built by QUrl, so the path is encoded as a URL.
    environment.insert(QStringLiteral("HOME"), m_profileFolder);
    soffice.setProcessEnvironment(environment);
    soffice.setProgram(executable());
    soffice.setArguments(
            {QStringLiteral("-env:UserInstallation=")
                     + QUrl::fromLocalFile(m_profileFolder + QStringLiteral("/soffice")).toString(),
             QStringLiteral("--headless"), QStringLiteral("--norestore"),
             QStringLiteral("--convert-to"), QStringLiteral("html"), QStringLiteral("--outdir"),
             outputFolder, document});
    soffice.start();
    if (!finishedCleanly(soffice, SofficeTimeoutMs)) {
        reading.error = processFailure(soffice, QStringLiteral("soffice"));
        return reading;
    }
    // The export is looked for under the input's complete base name, so report.v2.docx is expected
    // as report.v2.html in outputFolder.
    QFile html(QDir(outputFolder)
                       .filePath(QFileInfo(document).completeBaseName() + QStringLiteral(".html")));
    if (!html.open(QIODevice::ReadOnly)) {
        reading.error = QStringLiteral("soffice wrote no HTML for %1: %2")
                                .arg(document, QString::fromUtf8(soffice.readAllStandardError()));
        return reading;
    }
    const QString text = QString::fromUtf8(html.readAll());
    reading.header = htmlDivText(text, QStringLiteral("header"), &reading.headerHasImage,
                                 &reading.headerHasList);
    // The image and list flags are only collected for the header; the footer passes none.
    reading.footer = htmlDivText(text, QStringLiteral("footer"));
    return reading;
}

QString systemPython()
{
    // The interpreter path is fixed at build time by a macro, not looked up on the PATH.
    return QStringLiteral(FOLIOQUILL_SYSTEM_PYTHON3);
}

// error must not be null, since both failure paths write it. Standard output is read only after
// the script exits, and anything but a top-level JSON object counts as failure.
QJsonObject readWithPythonDocx(const QString &document, QString *error)
{
    QProcess python;
    python.start(systemPython(), {QStringLiteral(FOLIOQUILL_READ_DOCX_SCRIPT), document});
    if (!finishedCleanly(python, PythonTimeoutMs)) {
        *error = processFailure(python, QStringLiteral("python-docx reader"));
        return {};
    }
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(python.readAllStandardOutput(), &parseError);
    if (!json.isObject()) {
        *error = QStringLiteral("python-docx reader printed no JSON object: ")
                + parseError.errorString();
        return {};
    }
    return json.object();
}
