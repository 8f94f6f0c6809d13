/*
 * Parses folioquill-batch's arguments into a BatchCommand and supplies its help text.
 * parseCommandLine registers the general options and ten options for each of header and footer. It
 * then checks them in a fixed order and stops at the first error, which becomes a UsageError
 * outcome with that text. --help is honoured before any value is checked, though not before an
 * unknown option. readStory fills one StoryRequest and leaves each format field unset when it is
 * not given, so later steps can fall back to stored settings.
 */
#include "commandline.h"

#include "fontsize.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>

namespace {

// The ten options of one story, named from the story word: "header" gives --header-text,
// --clear-header, --no-header and the rest.
struct StoryOptions
{
    QCommandLineOption text;
    QCommandLineOption templatePath;
    QCommandLineOption clear;
    QCommandLineOption newLine;
    QCommandLineOption none;
    QCommandLineOption font;
    QCommandLineOption size;
    QCommandLineOption color;
    QCommandLineOption style;
    QCommandLineOption align;

    // Options built with a value name such as "TEXT" take a value, while clear, newLine and none
    // are plain switches.
    explicit StoryOptions(const QString &story)
        : text(story + "-text", {}, "TEXT")
        , templatePath(story + "-template", {}, "FILE")
        , clear("clear-" + story)
        , newLine(story + "-newline")
        , none("no-" + story)
        , font(story + "-font", {}, "NAME")
        , size(story + "-size", {}, "POINTS")
        , color(story + "-color", {}, "COLOR")
        , style(story + "-style", {}, "STYLE")
        , align(story + "-align", {}, "ALIGN")
    {
    }

    QList<QCommandLineOption> all() const
    {
        // Every option readStory tests is registered through this list.
        return {text, templatePath, clear, newLine, none, font, size, color, style, align};
    }
};

// The canonical spelling of value among choices, compared without regard to case.
std::optional<QString> choose(const QString &value, const QStringList &choices)
{
    // Returns the spelling from choices, so "bold" gives "Bold"; the first case-insensitive match
    // wins.
    for (const QString &choice : choices) {
        if (choice.compare(value, Qt::CaseInsensitive) == 0)
            return choice;
    }
    return std::nullopt;
}

// A signed decimal colour number (red in the low byte), or #RRGGBB.
std::optional<std::int32_t> parseColor(const QString &text)
{
    // Static, so the pattern is compiled once. Anchored, so "#ff0000x" does not match here and
    // fails the decimal parse below.
    static const QRegularExpression hex(QStringLiteral("^#([0-9a-fA-F]{6})$"));
    const QRegularExpressionMatch match = hex.match(text);
    if (match.hasMatch()) {
        const uint rgb = match.captured(1).toUInt(nullptr, 16);
        const uint red = (rgb >> 16) & 0xff;
        const uint green = (rgb >> 8) & 0xff;
        const uint blue = rgb & 0xff;
        // Moves red into the low byte. For #FF8000, red 255, green 128 and blue 0 give 255 |
        // 128<<8 = 33023.
        return std::int32_t(red | (green << 8) | (blue << 16));
    }
    bool ok = false;
    // Any decimal int is taken as it is, negatives included; "0x10" or "12pt" fail.
    const int number = text.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return number;
}

// Reads one story's options into request; returns an error text or nothing.
QString readStory(const QCommandLineParser &parser, const StoryOptions &options,
                  const QString &story, StoryRequest &request)
{
    // Counts the sources named: --header-text together with --no-header gives 2 and an error.
    const int sources = int(parser.isSet(options.text)) + int(parser.isSet(options.templatePath))
            + int(parser.isSet(options.none));
    // A story without any of them is left as it is, as --no-<story> says explicitly.
    if (sources > 1) {
        return QStringLiteral("say what goes into the %1: at most one of --%1-text, "
                              "--%1-template or --no-%1")
                .arg(story);
    }
    // With only --no-<story>, or none of the three, the source stays as the request had it.
    if (parser.isSet(options.text)) {
        request.source = StorySource::Text;
        request.text = parser.value(options.text);
    } else if (parser.isSet(options.templatePath)) {
        request.source = StorySource::Template;
        request.templatePath = parser.value(options.templatePath);
        // An empty text is accepted, but an empty template path is not.
        if (request.templatePath.isEmpty())
            return QStringLiteral("--%1-template needs a file").arg(story);
    }
    // Clear and new-line are read whatever the source, even with a template or none.
    request.clearFirst = parser.isSet(options.clear);
    request.startOnNewLine = parser.isSet(options.newLine);

    if (parser.isSet(options.font)) {
        request.fontName = parser.value(options.font);
        // A name made only of spaces is refused, though an accepted name is kept untrimmed.
        if (request.fontName->trimmed().isEmpty())
            return QStringLiteral("--%1-font needs a font name").arg(story);
    }
    if (parser.isSet(options.size)) {
        request.fontSize = parser.value(options.size);
        // The rejected text stays in the optional, but the returned error ends parsing.
        if (!isFontSize(*request.fontSize))
            return QStringLiteral("--%1-size takes a size from 1 to 1638 points in whole or half "
                                  "points, such as 12 or 10.5")
                    .arg(story);
    }
    if (parser.isSet(options.color)) {
        // parseColor's nullopt both marks the failure and leaves request.color empty.
        request.color = parseColor(parser.value(options.color));
        if (!request.color)
            return QStringLiteral("--%1-color takes #RRGGBB or a colour number").arg(story);
    }
    if (parser.isSet(options.style)) {
        request.style
                = choose(parser.value(options.style), {"Regular", "Bold", "Italic", "Underline"});
        if (!request.style)
            return QStringLiteral("--%1-style takes Regular, Bold, Italic or Underline").arg(story);
    }
    if (parser.isSet(options.align)) {
        request.alignment
                = choose(parser.value(options.align), {"Left", "Center", "Right", "Justify"});
        if (!request.alignment)
            return QStringLiteral("--%1-align takes Left, Center, Right or Justify").arg(story);
    }
    // An empty string means no error, and every message above is non-empty, so callers test
    // isEmpty.
    return {};
}

} // namespace

int defaultJobs()
{
    // Keeps the default from 1 to maxJobs whatever processor count Qt reports.
    return std::clamp(QThread::idealThreadCount(), 1, maxJobs);
}

ParsedCommandLine parseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    // Single-dash words count as long options, so -help means --help rather than -h -e -l -p, and
    // -jobs 4 means --jobs 4.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // A plain option: on --help the parse returns the Help outcome and leaves printing to the
    // caller.
    const QCommandLineOption help(QStringList{"h", "help"});
    const QCommandLineOption outputFolder("output-folder", {}, "DIR");
    const QCommandLineOption overwrite("overwrite");
    // The fourth argument is the default value, so "doc" here and "first-page" for --scope apply
    // when the option is not given.
    const QCommandLineOption extension("extension", {}, "EXT", "doc");
    const QCommandLineOption jobs("jobs", {}, "N");
    const QCommandLineOption scope("scope", {}, "WHICH", "first-page");
    const QCommandLineOption dryRun("dry-run");
    const StoryOptions header("header");
    const StoryOptions footer("footer");
    parser.addOptions({help, outputFolder, overwrite, extension, jobs, scope, dryRun});
    parser.addOptions(header.all());
    parser.addOptions(footer.all());

    ParsedCommandLine parsed;
    // fail records the outcome and error in parsed and returns a copy of it, so each error path is
    // a single return.
    const auto fail = [&parsed](const QString &error) {
        parsed.outcome = ParsedCommandLine::Outcome::UsageError;
        parsed.error = error;
        return parsed;
    };
    // Unknown options and missing values stop here with Qt's own error text.
    if (!parser.parse(arguments))
        return fail(parser.errorText());
    if (parser.isSet(help)) {
        parsed.outcome = ParsedCommandLine::Outcome::Help;
        return parsed;
    }

    BatchCommand &command = parsed.command;
    // The header is read before the footer, so when both are wrong only the header's error is
    // shown.
    if (QString error = readStory(parser, header, "header", command.header); !error.isEmpty())
        return fail(error);
    if (QString error = readStory(parser, footer, "footer", command.footer); !error.isEmpty())
        return fail(error);
    // At least one story must get text or a template; --no-header with --no-footer alone is
    // nothing to do.
    if (command.header.source == StorySource::None && command.footer.source == StorySource::None)
        return fail(QStringLiteral("nothing to do: give --header-text, --header-template, "
                                   "--footer-text or --footer-template"));

    // Giving both or neither makes the two isSet results equal, and either case is refused.
    if (parser.isSet(outputFolder) == parser.isSet(overwrite))
        return fail(QStringLiteral("choose where results go: --output-folder DIR or --overwrite"));
    command.overwrite = parser.isSet(overwrite);
    // With overwrite the folder value is empty and unused; without it, an empty folder value is
    // refused just below.
    command.outputFolder = parser.value(outputFolder);
    if (!command.overwrite && command.outputFolder.isEmpty())
        return fail(QStringLiteral("--output-folder needs a folder"));

    command.extension = parser.value(extension);
    // One leading dot is dropped, so --extension .docx means docx.
    if (command.extension.startsWith(QLatin1Char('.')))
        command.extension.remove(0, 1);
    // An extension of only "." is empty after the dot is dropped and is refused here.
    if (command.extension.isEmpty() || command.extension.contains(QLatin1Char('/')))
        return fail(QStringLiteral("--extension takes an extension such as doc, docx or *"));

    if (parser.isSet(jobs)) {
        bool ok = false;
        // toInt fails on "four" or "2.5", which are refused along with 0 and anything above
        // maxJobs. Without --jobs, command.jobs keeps the value it started with.
        command.jobs = parser.value(jobs).toInt(&ok);
        if (!ok || command.jobs < 1 || command.jobs > maxJobs)
            return fail(QStringLiteral("--jobs takes a number of documents at a time, 1 to %1")
                                .arg(maxJobs));
    }

    // Always has a value thanks to its default; "ALL" matches "all" and gives EveryPage, and
    // "first-page" gives FirstPage.
    if (const std::optional<QString> which
        = choose(parser.value(scope), {QStringLiteral("first-page"), QStringLiteral("all")}))
        command.scope
                = *which == QLatin1String("all") ? StoryScope::EveryPage : StoryScope::FirstPage;
    else
        return fail(QStringLiteral("--scope takes first-page or all"));

    command.dryRun = parser.isSet(dryRun);
    // Everything that is not an option is an input, kept in command-line order.
    command.inputs = parser.positionalArguments();
    if (command.inputs.isEmpty())
        return fail(QStringLiteral("name at least one document or folder"));

    // Run is set only after every check above has passed.
    parsed.outcome = ParsedCommandLine::Outcome::Run;
    return parsed;
}

QString helpText()
{
    // The text shown for --help, as a raw string so quotes and braces need no escaping; its option
    // list has to match what parseCommandLine registers.
    return QStringLiteral(R"(Usage: folioquill-batch [OPTIONS] PATH...

Puts a header, a footer or both into many Word documents (.docx, .docm, .dotx,
.dotm; and .doc, .dot, .rtf, .odt, .ott through LibreOffice, when installed) in
one run, without a desktop. PATH is a document or a folder; a folder is
searched with all its sub-folders for files named *.EXT (see --extension).
Each result keeps the format and extension of its document.

Header (at most one of the first three; without any, headers stay as they are):
  --header-text TEXT       Type TEXT into the header, right after what is there
                           ("Page" and "Memo" give "PageMemo"). Line breaks in
                           TEXT start new paragraphs; {PAGE}, {NUMPAGES},
                           {SECTIONPAGES}, {DATE} and {FILENAME} become fields
                           ({{ and }} are literal braces).
  --header-template FILE   Replace the header by the header of document FILE
                           (logos, fields and tables come along).
  --no-header              Leave headers as they are.
  --clear-header           With --header-text: remove the existing header first.
                           A template always replaces the header.
  --header-newline         With --header-text: start the text on a new line
                           under the existing header.
  --header-font NAME       Font name.                      Default: Arial
  --header-size POINTS     1 to 1638, such as 12 or 10.5.  Default: 12
  --header-color COLOR     #RRGGBB, or a colour number with red in the lowest
                           byte (255 is red).              Default: black
  --header-style STYLE     Regular, Bold, Italic or Underline. Default: Regular
  --header-align ALIGN     Left, Center, Right or Justify. Default: Left
                           Left keeps the paragraph's own alignment.
  The format applies to typed text. With --header-template it only formats
  the emptied header before the paste: the pasted header keeps the template's
  own fonts, styles and alignment, as a paste in a word processor does.
  Values not given come from the last choices of Folioquill's format dialogs,
  if any were stored, else from the defaults above.

Footer: the same options with "footer" in place of "header":
  --footer-text, --footer-template, --no-footer, --clear-footer,
  --footer-newline, --footer-font, --footer-size, --footer-color, --footer-style, --footer-align

Which headers and footers change:
  --scope first-page       Those of the document's first page (the first
                           section's, its first-page one when it has a distinct
                           first page), and of later sections linked to them.
                           The default.
  --scope all              Every header (footer) a page shows: the default,
                           first-page and even-page ones of every section. A
                           section linked to the one before changes with it.

Where results go (exactly one):
  --output-folder DIR      Write each result into the existing folder DIR under
                           its own file name; the documents stay unchanged. A
                           second document of the same name is written as
                           "NAME (2).docx", never over an earlier result.
  --overwrite              Write each result over its document.

Finding documents in folders:
  --extension EXT          Files named *.EXT, without regard to case. Default:
                           doc. A three-letter EXT also finds longer extensions
                           that begin with it, so doc finds .doc, .docx and
                           .docm. * finds every file. Files whose names begin
                           with ~ or . are skipped.

Speed:
  --jobs N                 Process up to N documents at a time. Default: the
                           number of processors. Messages and progress still
                           come in list order; a file named twice is processed
                           in turn.

Trying first:
  --dry-run                Open every document and say what a run with these
                           options would do to it (which header and footer
                           would be created or changed, protection that would
                           be removed, why a document would be skipped, where
                           each result would go, numbered names), without
                           writing or creating anything. The list goes to
                           standard output; the exit status is the one the run
                           would have.

  -h, --help               Show this text.

Messages, with the texts of the desktop program, and a progress bar (on a
terminal) go to standard error; "Done." ends a run, followed by how many
documents were written, skipped and failed and, for each one that was not
simply written, what happened. A path longer than the system allows is named
as too long. The command never asks anything and uses a clipboard of its own,
never the desktop's.

Exit status:
  0  every document was written
  1  a document was skipped or failed, an input was missing or held no
     documents, or a template does not exist
  2  bad usage (including an output folder that does not exist)
)");
}
