/*
 * Checks the Word1 header and footer operations against a scripted automation fake. Each test
 * builds a Fixture whose FakeWordAutomation records every automation call as a string in its log,
 * runs one operation, and compares three things with expected values: that log, the dialog texts
 * collected by FakeDialogs, and the returned EditOutcome. Expected logs are assembled from shared
 * pieces with the Log concatenation operator: frameOpening, then the story edit, then savingEnd or
 * discardingEnd. Failures are injected by naming calls in the script's failingCalls set. The tests
 * then check which report appears, whether the document was saved, and that Application.Quit is
 * still the last logged call.
 */
#include "errorreport.h"
#include "fakedialogs.h"
#include "fakewordautomation.h"
#include "memoryclipboard.h"
#include "textformat.h"
#include "word1.h"

#include <QTest>

#include <functional>

namespace {

using Log = std::vector<std::string>;

// Takes the left log by value and appends the right one, so a chain like clear + defaultFormat +
// savingEnd(...) builds a fresh vector left to right and leaves the named pieces unchanged; for
// example {A} + {B, C} gives {A, B, C}.
Log operator+(Log a, const Log &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Creation, open, protection, frames, print layout, seek: the same for all eight operations.
Log frameOpening(const std::string &path, int seek)
{
    // The protection type is read twice and Frames.Count is checked before the view type is read
    // and then set. The seek argument picks the pane the rest of the operation works in: the rows
    // here pass 9 for header operations and 10 for footer ones.
    return {"createApplication",
            "Documents.Open(" + path + ")",
            "Document.ProtectionType",
            "Document.ProtectionType",
            "Frames.Count",
            "View.Type",
            "View.Type=3",
            "Pane.View.SeekView=" + std::to_string(seek)};
}

// Tail of an operation that saves. The pane seek and view type are reset before alerts are
// switched off and SaveAs runs, and Application.Quit comes last.
Log savingEnd(const std::string &output)
{
    return {"Pane.View.SeekView=0", "View.Type=1", "Application.DisplayAlerts=false",
            "ActiveDocument.SaveAs(" + output + ")", "Application.Quit"};
}

// Tail of the copy operations: the document is marked saved and no SaveAs is logged, so the
// template path never appears as a save target.
const Log discardingEnd = {"View.Type=1", "ActiveDocument.Saved=true",
                           "Application.DisplayAlerts=false", "Application.Quit"};

// Font calls the fixture's default FixedTextFormat produces, expected right before any typed or
// pasted text. formatValuesArePassedAsRead shows the same three calls carrying a custom format's
// values.
const Log defaultFormat = {"Font.Name=Arial", "Font.Size=12", "Font.Color=0"};

using Operation = std::function<void(Word1 &)>;

// Bundles the fakes a Word1 needs, with each test creating its own so that logs and dialog lists
// start empty.
struct Fixture
{
    Fixture()
        : word1(word, clipboard, dialogs, headerFormat, footerFormat)
    {
        word.script.documents["/in/a.docx"] = {"a.docx"};
        word.script.documents["/tpl/t.docx"] = {"t.docx"};
        // Copies made through the fake land on this same MemoryClipboard that Word1 was given,
        // which is how a later paste can see them.
        word.script.clipboard = &clipboard;
    }

    FakeWordAutomation word;
    MemoryClipboard clipboard;
    FakeDialogs dialogs;
    FixedTextFormat headerFormat;
    FixedTextFormat footerFormat;
    // Declared last, and members are constructed in declaration order, so every fake it holds a
    // reference to already exists.
    Word1 word1;
};

} // namespace

using Sections = std::vector<FakeSectionSetup>;

// Registered so these types can serve as QTest data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(Log)
Q_DECLARE_METATYPE(Sections)
Q_DECLARE_METATYPE(Operation)

class TestWord1 : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs one public operation with the complete call log it must produce on a fresh
    // Fixture.
    void callSequence_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<Log>("expected");

        // add moves to the story end before typing, and clear selects the whole story and deletes
        // it. pasteClear also clears formatting, and copy acts on the pane selection rather than
        // the document selection.
        const Log add = {"Selection.EndKey(6)"};
        const Log clear = {"Selection.WholeStory", "Selection.TypeBackspace"};
        const Log pasteClear = clear + Log{"Selection.ClearFormatting"};
        const Log copy = {"PaneSelection.WholeStory", "PaneSelection.Copy"};

        QTest::newRow("AddHeaderToFile") << Operation(
                [](Word1 &w) { w.AddHeaderToFile("/in/a.docx", "Memo", "/out/a.docx"); })
                                         << frameOpening("/in/a.docx", 9) + add + defaultFormat
                        + Log{"Selection.TypeText(Memo)"} + savingEnd("/out/a.docx");
        QTest::newRow("ClearAndAddHeaderToFile")
                << Operation([](Word1 &w) {
                       // The CR LF pair reaches TypeText unchanged, as one call, not split into
                       // lines.
                       w.ClearAndAddHeaderToFile("/in/a.docx", "a\r\nb", "/out/a.docx");
                   })
                << frameOpening("/in/a.docx", 9) + clear + defaultFormat
                        + Log{"Selection.TypeText(a\r\nb)"} + savingEnd("/out/a.docx");
        // Empty text still yields a TypeText call with nothing in it, and writing the result over
        // the input path is accepted.
        QTest::newRow("AddFooterToFile")
                << Operation([](Word1 &w) { w.AddFooterToFile("/in/a.docx", "", "/in/a.docx"); })
                << frameOpening("/in/a.docx", 10) + add + defaultFormat
                        + Log{"Selection.TypeText()"} + savingEnd("/in/a.docx");
        QTest::newRow("ClearAndAddFooterToFile") << Operation(
                [](Word1 &w) { w.ClearAndAddFooterToFile("/in/a.docx", "F", "/out/a.docx"); })
                                                 << frameOpening("/in/a.docx", 10) + clear
                        + defaultFormat + Log{"Selection.TypeText(F)"} + savingEnd("/out/a.docx");
        // Placeholders become Fields.Add calls between the literal pieces, with spaces kept. For
        // example, 'Page {PAGE} of {NUMPAGES}' gives TypeText('Page '), field 33, TypeText(' of ')
        // and field 26, with no empty TypeText after the last field.
        QTest::newRow("AddFooterToFile with placeholders")
                << Operation([](Word1 &w) {
                       w.AddFooterToFile("/in/a.docx", "Page {PAGE} of {NUMPAGES}", "/out/a.docx");
                   })
                << frameOpening("/in/a.docx", 10) + add + defaultFormat
                        + Log{"Selection.TypeText(Page )", "Selection.Fields.Add(33)",
                              "Selection.TypeText( of )", "Selection.Fields.Add(26)"}
                        + savingEnd("/out/a.docx");
        // Copy operations return true on success and end with discardingEnd, never saving the
        // template.
        QTest::newRow("SetHeaderToClipboard")
                << Operation([](Word1 &w) { QVERIFY(w.SetHeaderToClipboard("/tpl/t.docx")); })
                << frameOpening("/tpl/t.docx", 9) + copy + discardingEnd;
        QTest::newRow("SetFooterToClipboard")
                << Operation([](Word1 &w) { QVERIFY(w.SetFooterToClipboard("/tpl/t.docx")); })
                << frameOpening("/tpl/t.docx", 10) + copy + discardingEnd;
        // With nothing copied beforehand, the paste operation still clears the story, applies the
        // format and saves, but logs no Selection.Paste.
        QTest::newRow("ClearAndPasteHeaderToFile with empty clipboard") << Operation([](Word1 &w) {
            w.ClearAndPasteHeaderToFile("/in/a.docx", "/tpl/t.docx", "/out/a.docx");
        }) << frameOpening("/in/a.docx", 9) + pasteClear + defaultFormat + savingEnd("/out/a.docx");
        // The copy and the paste each run a full open-to-quit cycle of their own. The format calls
        // come before Selection.Paste, so the footer format is in place when the paste happens.
        QTest::newRow("ClearAndPasteFooterToFile after a copy") << Operation([](Word1 &w) {
            w.SetFooterToClipboard("/tpl/t.docx");
            w.ClearAndPasteFooterToFile("/in/a.docx", "/tpl/t.docx", "/out/a.docx");
        })
                                                                << frameOpening("/tpl/t.docx", 10)
                        + copy + discardingEnd + frameOpening("/in/a.docx", 10) + pasteClear
                        + defaultFormat + Log{"Selection.Paste"} + savingEnd("/out/a.docx");
    }

    // Besides matching the log exactly, every row must finish without showing any dialog.
    void callSequence()
    {
        QFETCH(Operation, operation);
        QFETCH(Log, expected);
        Fixture f;
        operation(f.word1);
        QCOMPARE(f.word.log, expected);
        QCOMPARE(f.dialogs.shown.size(), 0);
    }

    // The fake stores the path and seek value as the Story clipboard data, so this confirms the
    // copy came from the template's header pane.
    void copyLeavesTheStoryOnTheClipboard()
    {
        Fixture f;
        QVERIFY(f.word1.SetHeaderToClipboard("/tpl/t.docx"));
        QCOMPARE(f.clipboard.data(ClipboardMime::Story).value(), std::string("/tpl/t.docx:9"));
    }

    // A new line only ends existing text: an empty story would get an empty first line.
    void newLineStartsOnlyAfterExistingText_data()
    {
        QTest::addColumn<int>("story");
        QTest::addColumn<int>("headerLength");
        QTest::addColumn<bool>("clearFirst");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Log>("expected");
        // Story values travel through the data table as ints and are cast back to Story in the
        // test.
        const int H = int(Story::Header);
        const int F = int(Story::Footer);
        // With startOnNewLine and no clearing, the story is measured after EndKey and before
        // anything is typed.
        const Log measured = {"Selection.EndKey(6)", "Selection.StoryLength"};
        // A length of 5 counts as existing text, so the new line is a leading \r joined to the
        // first text piece.
        QTest::newRow("story with text")
                << H << 5 << false << "Memo" << measured + Log{"Selection.TypeText(\rMemo)"};
        // A length of 1 counts as empty, so the text is typed with no leading \r.
        QTest::newRow("empty story")
                << H << 1 << false << "Memo" << measured + Log{"Selection.TypeText(Memo)"};
        // When the text starts with a field, the \r is typed on its own before the first
        // Fields.Add.
        QTest::newRow("field first, after text") << H << 5 << false << "{PAGE} of {NUMPAGES}"
                                                 << measured
                        + Log{"Selection.TypeText(\r)", "Selection.Fields.Add(33)",
                              "Selection.TypeText( of )", "Selection.Fields.Add(26)"};
        QTest::newRow("field first, empty story") << H << 1 << false << "{PAGE} of {NUMPAGES}"
                                                  << measured
                        + Log{"Selection.Fields.Add(33)", "Selection.TypeText( of )",
                              "Selection.Fields.Add(26)"};
        // Only the header pane's length is set in the test below, so a footer operation does not
        // see the 5 and types no new line.
        QTest::newRow("the footer's own length counts")
                << F << 5 << false << "Memo" << measured + Log{"Selection.TypeText(Memo)"};
        // After clearing, the story is empty by construction, so neither EndKey nor StoryLength is
        // called.
        QTest::newRow("cleared first: nothing to measure")
                << H << 5 << true << "Memo"
                << Log{"Selection.WholeStory", "Selection.TypeBackspace",
                       "Selection.TypeText(Memo)"};
    }

    void newLineStartsOnlyAfterExistingText()
    {
        QFETCH(int, story);
        QFETCH(int, headerLength);
        QFETCH(bool, clearFirst);
        QFETCH(QString, text);
        QFETCH(Log, expected);
        Fixture f;
        // storyLengths is keyed by the header seek value 9, so headerLength sets what StoryLength
        // returns in the header pane only.
        f.word.script.documents["/in/a.docx"].storyLengths = {{9, headerLength}};
        StoryJob job;
        job.text = text;
        job.clearFirst = clearFirst;
        job.startOnNewLine = true;
        QVERIFY(f.word1.addText(Story(story), job, "/in/a.docx", "/out/a.docx").succeeded());
        // Only Selection calls are compared, so the opening and saving steps are ignored here.
        Log selection;
        for (const std::string &entry : f.word.log)
            if (entry.rfind("Selection.", 0) == 0)
                selection.push_back(entry);
        QCOMPARE(selection, expected);
    }

    // Only the exact texts Bold, Italic, Underline and Right, Center, Justify produce calls. Left
    // and Regular set nothing, and lowercase, combined or unknown names set nothing either.
    void styleAndAlignmentAreComparedExactly_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("alignment");
        QTest::addColumn<Log>("expected");
        QTest::newRow("Regular, Left: nothing set") << "Regular"
                                                    << "Left" << Log{};
        QTest::newRow("Bold, Right")
                << "Bold"
                << "Right" << Log{"Font.Bold=true", "ParagraphFormat.Alignment=2"};
        QTest::newRow("Italic, Center")
                << "Italic"
                << "Center" << Log{"Font.Italic=true", "ParagraphFormat.Alignment=1"};
        QTest::newRow("Underline, Justify")
                << "Underline"
                << "Justify" << Log{"Font.Underline=true", "ParagraphFormat.Alignment=3"};
        QTest::newRow("case matters") << "bold"
                                      << "right" << Log{};
        QTest::newRow("unknown texts") << "Bold Italic"
                                       << "Centre" << Log{};
    }

    void styleAndAlignmentAreComparedExactly()
    {
        QFETCH(QString, style);
        QFETCH(QString, alignment);
        QFETCH(Log, expected);
        // The typing path and the pasting path are both checked with the same format. Each pass
        // gets fresh fakes because the automation log only grows.
        for (bool paste : {false, true}) {
            FakeWordAutomation word;
            word.script.documents["/in/a.docx"] = {"a.docx"};
            MemoryClipboard clipboard;
            FakeDialogs dialogs;
            TextFormat format;
            format.style = style;
            format.alignment = alignment;
            FixedTextFormat footerFormat(format);
            FixedTextFormat headerFormat; // must not be read by a footer operation
            Word1 word1(word, clipboard, dialogs, headerFormat, footerFormat);
            // The paste pass runs with an empty clipboard and an empty template path, and the
            // styling calls are still expected.
            if (paste)
                word1.ClearAndPasteFooterToFile("/in/a.docx", "", "/out/a.docx");
            else
                word1.AddFooterToFile("/in/a.docx", "x", "/out/a.docx");

            Log styling;
            for (const std::string &entry : word.log) {
                // Only bold, italic, underline and paragraph calls are kept, so the always-present
                // font name, size and colour calls do not disturb the comparison.
                if (entry.rfind("Font.Bold", 0) == 0 || entry.rfind("Font.Italic", 0) == 0
                    || entry.rfind("Font.Underline", 0) == 0
                    || entry.rfind("ParagraphFormat", 0) == 0)
                    styling.push_back(entry);
            }
            QCOMPARE(styling, expected);
        }
    }

    void formatValuesArePassedAsRead()
    {
        Fixture f;
        // Font name, size text, colour number, style and alignment, in that order of fields.
        TextFormat format{"Times New Roman", "14", 255, "Regular", "Left"};
        FixedTextFormat headerFormat(format);
        // A second Word1 over the fixture's fakes, so that a custom header format can be supplied.
        Word1 word1(f.word, f.clipboard, f.dialogs, headerFormat, f.footerFormat);
        word1.AddHeaderToFile("/in/a.docx", "x", "/out/a.docx");
        const Log expected = {"Font.Name=Times New Roman", "Font.Size=14", "Font.Color=255"};
        // The three font calls must appear as one contiguous run, in this order, somewhere in the
        // log.
        QVERIFY(std::search(f.word.log.begin(), f.word.log.end(), expected.begin(), expected.end())
                != f.word.log.end());
    }

    // No connection: a report at the creation, the open message, a second report at the quit.
    void creationFailureReportsThenOpenMessageThenQuitReport()
    {
        Fixture f;
        f.word.script.creationFails = true;
        // Three dialogs appear, but failures counts only the two located reports.
        const EditOutcome outcome = f.word1.AddHeaderToFile("/in/a.docx", "x", "/out/a.docx");
        // Located reports carry this prefix followed by the operation's name, and a number that
        // differs with the failing step.
        const QString location = "in Pennoncel2021/08/31.Word1.AddHeaderToFile ";
        QCOMPARE(f.dialogs.texts(),
                 QStringList(
                         {ErrorReportText(location, 100, "ActiveX component can't create object"),
                          "a.docx is corrupted or is not correct Word document. ",
                          ErrorReportText(location, 138,
                                          "Object variable or With block variable not "
                                          "set")}));
        QVERIFY(!outcome.saved);
        QCOMPARE(outcome.failures, 2);
    }

    // Steps whose failure is reported once while the operation carries on to the quit; only a
    // failed SaveAs leaves the outcome unsaved.
    void failingStepIsReportedAndTheOperationGoesOn_data()
    {
        QTest::addColumn<QString>("failingCall");
        QTest::addColumn<int>("line");
        QTest::addColumn<bool>("saved");
        QTest::newRow("size text Word cannot take") << "Font.Size" << 122 << true;
        QTest::newRow("frame clean-up") << "Frame.Delete" << 108 << true;
        QTest::newRow("save") << "ActiveDocument.SaveAs" << 138 << false;
        QTest::newRow("quit") << "Application.Quit" << 140 << true;
    }

    void failingStepIsReportedAndTheOperationGoesOn()
    {
        QFETCH(QString, failingCall);
        QFETCH(int, line);
        QFETCH(bool, saved);
        Fixture f;
        FakeDocumentSetup setup{"a.docx"};
        // One frame is supplied so that the frame clean-up step actually runs and can fail.
        setup.frames = {{}};
        f.word.script.documents["/in/a.docx"] = setup;
        f.word.script.failingCalls.insert(failingCall.toStdString());

        const EditOutcome outcome = f.word1.ClearAndAddFooterToFile("/in/a.docx", "x", "/o.docx");
        QCOMPARE(
                f.dialogs.texts(),
                QStringList{ErrorReportText("in Pennoncel2021/08/31.Word1.ClearAndAddFooterToFile ",
                                            line, "Command failed: " + failingCall)});
        QCOMPARE(outcome.saved, saved);
        // Any reported failure makes succeeded() false, even when the file was saved.
        QVERIFY(!outcome.succeeded());
        QCOMPARE(f.word.log.back(), std::string("Application.Quit"));
        // Even after a failed Frame.Delete, View.Type is read only once, matching the normal
        // opening sequence.
        if (failingCall == "Frame.Delete")
            QVERIFY2(std::count(f.word.log.begin(), f.word.log.end(), "View.Type") == 1,
                     "after a failing clean-up the view type is still remembered");
    }

    // Going on would type into the body, save a half-done edit or copy the body: the
    // operation ends at the failure, nothing is saved or copied, and the quit still runs.
    void failingEssentialStepEndsTheOperationUnsaved_data()
    {
        // Steps after which going on is not allowed: typing, clearing, pasting, measuring or
        // copying from the wrong place.
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QString>("failingCall");
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("line");

        const Operation add = [](Word1 &w) { w.AddHeaderToFile("/in/a.docx", "x", "/in/a.docx"); };
        const Operation clearAdd
                = [](Word1 &w) { w.ClearAndAddFooterToFile("/in/a.docx", "x", "/in/a.docx"); };
        const Operation paste = [](Word1 &w) {
            w.SetHeaderToClipboard("/tpl/t.docx");
            w.ClearAndPasteHeaderToFile("/in/a.docx", "/tpl/t.docx", "/in/a.docx");
        };
        // A copy whose step fails must return false.
        const Operation copy = [](Word1 &w) { QVERIFY(!w.SetFooterToClipboard("/tpl/t.docx")); };
        const QString addAt = "in Pennoncel2021/08/31.Word1.AddHeaderToFile ";
        const QString clearAt = "in Pennoncel2021/08/31.Word1.ClearAndAddFooterToFile ";
        const QString pasteAt = "in Pennoncel2021/08/31.Word1.ClearAndPasteHeaderToFile ";
        const QString copyAt = "in Pennoncel2021/08/31.Word1.SetFooterToClipboard ";
        QTest::newRow("add: seek") << add << "Pane.View.SeekView" << addAt << 114;
        QTest::newRow("add: end of story") << add << "Selection.EndKey" << addAt << 116;
        QTest::newRow("add: typing") << add << "Selection.TypeText" << addAt << 128;
        // startOnNewLine adds the StoryLength call, which becomes one more step that can fail.
        QTest::newRow("add on a new line: measuring the story") << Operation([](Word1 &w) {
            StoryJob job;
            job.text = "x";
            job.startOnNewLine = true;
            w.addText(Story::Header, job, "/in/a.docx", "/in/a.docx");
        }) << "Selection.StoryLength" << addAt << 118;
        QTest::newRow("clear: whole story") << clearAdd << "Selection.WholeStory" << clearAt << 116;
        QTest::newRow("clear: backspace")
                << clearAdd << "Selection.TypeBackspace" << clearAt << 118;
        QTest::newRow("paste: clear") << paste << "Selection.TypeBackspace" << pasteAt << 118;
        QTest::newRow("paste: paste") << paste << "Selection.Paste" << pasteAt << 132;
        QTest::newRow("copy: seek") << copy << "Pane.View.SeekView" << copyAt << 114;
        QTest::newRow("copy: whole story") << copy << "PaneSelection.WholeStory" << copyAt << 116;
    }

    // Each row's failure must yield exactly one located report, and nothing but the quit may
    // follow it in the log.
    void failingEssentialStepEndsTheOperationUnsaved()
    {
        QFETCH(Operation, operation);
        QFETCH(QString, failingCall);
        QFETCH(QString, location);
        QFETCH(int, line);
        Fixture f;
        f.word.script.failingCalls.insert(failingCall.toStdString());
        operation(f.word1);

        QCOMPARE(f.dialogs.texts(),
                 QStringList{ErrorReportText(location, line, "Command failed: " + failingCall)});
        // Searches backwards for the last call whose text starts with the failing name. Everything
        // logged after it must be exactly Application.Quit.
        const auto failed = std::find_if(f.word.log.rbegin(), f.word.log.rend(), [&](auto &call) {
            return QString::fromStdString(call).startsWith(failingCall);
        });
        QVERIFY(failed != f.word.log.rend());
        QCOMPARE(Log(f.word.log.rbegin(), failed), Log{"Application.Quit"});
        // Only the copy rows have Clipboard in their location, and for them the Story format must
        // be absent from the clipboard.
        if (location.contains("Clipboard"))
            QVERIFY2(!f.clipboard.hasFormat(ClipboardMime::Story), "nothing was copied");
    }

    // A failure the word processor blames on the document reads like one that does not
    // open, with its reason, and ends the operation the same way.
    // Every page: the edit runs once in each story a page shows, after selecting it; a
    // section linked to the one before is left to change with it. First page never asks
    // for sections.
    void everyPageEditsEachStoryItsPagesShow_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<Log>("expected");
        StoryJob header;
        header.text = "H";
        header.scope = StoryScope::EveryPage;
        StoryJob footer = header;
        footer.text = "F";
        footer.clearFirst = true;
        const Log typeHeader = {"Selection.EndKey(6)", "Selection.TypeText(H)"};
        const Log clearFooter
                = {"Selection.WholeStory", "Selection.TypeBackspace", "Selection.TypeText(F)"};
        const Log pasteFooter = {"Selection.WholeStory", "Selection.TypeBackspace",
                                 "Selection.ClearFormatting", "Selection.Paste"};
        // Builds an expected log: for each listed story, a Range.Select with that argument
        // followed by the edit calls, then a single SaveAs at the end.
        const auto each = [](const std::vector<std::string> &stories, const Log &edit) {
            Log log;
            for (const std::string &story : stories)
                log = log + Log{"Range.Select(" + story + ")"} + edit;
            return log + Log{"ActiveDocument.SaveAs(/out/a.docx)"};
        };
        QTest::newRow("header, typed") << Operation([header](Word1 &w) {
            w.addText(Story::Header, header, "/in/a.docx", "/out/a.docx");
        }) << each({"1,H1", "1,H2", "1,H3", "2,H1", "2,H3"}, typeHeader);
        QTest::newRow("footer, cleared first") << Operation([footer](Word1 &w) {
            w.addText(Story::Footer, footer, "/in/a.docx", "/out/a.docx");
        }) << each({"1,F1", "1,F2", "1,F3", "3,F1", "3,F3"}, clearFooter);
        // The copy runs first and the paste then repeats the cleared-and-pasted edit in every
        // selected footer story.
        QTest::newRow("footer, pasted") << Operation([footer](Word1 &w) {
            QVERIFY(w.copyToClipboard(Story::Footer, "/tpl/t.docx"));
            w.pasteFromClipboard(Story::Footer, footer, "/in/a.docx", "/out/a.docx");
        }) << each({"1,F1", "1,F2", "1,F3", "3,F1", "3,F3"}, pasteFooter);
        StoryJob firstPage = header;
        firstPage.scope = StoryScope::FirstPage;
        // FirstPage scope edits only the pane reached by the seek, with no Range.Select and no
        // section listing.
        QTest::newRow("first page") << Operation([firstPage](Word1 &w) {
            w.addText(Story::Header, firstPage, "/in/a.docx", "/out/a.docx");
        }) << typeHeader + Log{"ActiveDocument.SaveAs(/out/a.docx)"};
    }

    void everyPageEditsEachStoryItsPagesShow()
    {
        QFETCH(Operation, operation);
        QFETCH(Log, expected);
        Fixture f;
        // A distinct first page in section 1; odd and even pages throughout; section 2 has
        // its own default header but takes its first-page one (not shown) and its footers
        // from section 1; section 3 takes its headers from section 2.
        FakeSectionSetup one{true, true, {}, {}};
        FakeSectionSetup two{false, true, {2}, {1, 2, 3}};
        FakeSectionSetup three{false, true, {1, 2, 3}, {}};
        f.word.script.documents["/in/a.docx"].sections = {one, two, three};
        operation(f.word1);
        Log edits;
        for (const std::string &call : f.word.log)
            if (call.rfind("Range.Select", 0) == 0 || call.rfind("Selection.", 0) == 0
                || call.rfind("ActiveDocument.SaveAs", 0) == 0)
                edits.push_back(call);
        QCOMPARE(edits, expected);
        QCOMPARE(f.dialogs.shown.size(), 0);
        // The first expected entry tells the row kind: every-page rows begin with a Range.Select
        // and must read Sections.Count exactly once, while the first-page row must not read it.
        const bool everyPage = expected.front().rfind("Range.Select", 0) == 0;
        QCOMPARE(std::count(f.word.log.begin(), f.word.log.end(), "Sections.Count"),
                 everyPage ? 1 : 0);
    }

    // A later section with a distinct first page that takes it from a section whose pages do
    // not show it still gets the text, in the shared story; a story shown earlier is edited
    // once.
    void everyPageEditsEachShownStoryOnce_data()
    {
        QTest::addColumn<Sections>("sections");
        QTest::addColumn<Log>("selected");
        const FakeSectionSetup plain;
        FakeSectionSetup firstPage;
        firstPage.differentFirstPage = true;
        FakeSectionSetup linkedFirstPage = firstPage;
        linkedFirstPage.linkedHeaders = {2};
        FakeSectionSetup allLinkedFirstPage = firstPage;
        allLinkedFirstPage.linkedHeaders = {1, 2, 3};
        // Section 1 shows only story H1, and section 2 adds its own first-page story H2 through
        // the link. The result is 1,H1 followed by both of section 2's stories.
        QTest::newRow("first page only in the later section")
                << Sections{plain, linkedFirstPage}
                << Log{"Range.Select(1,H1)", "Range.Select(2,H1)", "Range.Select(2,H2)"};
        // Once section 1 shows its first page, the linked section 2 adds no selection of its own.
        QTest::newRow("first page shown in both")
                << Sections{firstPage, allLinkedFirstPage}
                << Log{"Range.Select(1,H1)", "Range.Select(1,H2)"};
        // A third section linked like the second adds nothing beyond what section 2 already
        // reached.
        QTest::newRow("then once more in a third")
                << Sections{plain, allLinkedFirstPage, allLinkedFirstPage}
                << Log{"Range.Select(1,H1)", "Range.Select(2,H2)"};
    }

    void everyPageEditsEachShownStoryOnce()
    {
        QFETCH(Sections, sections);
        QFETCH(Log, selected);
        Fixture f;
        f.word.script.documents["/in/a.docx"].sections = sections;
        StoryJob job;
        job.text = "H";
        job.scope = StoryScope::EveryPage;
        QVERIFY(f.word1.addText(Story::Header, job, "/in/a.docx", "/out/a.docx").succeeded());
        Log selections;
        for (const std::string &call : f.word.log)
            if (call.rfind("Range.Select", 0) == 0)
                selections.push_back(call);
        QCOMPARE(selections, selected);
    }

    // A story that cannot be listed or selected ends the operation unsaved, as a failing
    // seek does, reported at the seek's line.
    void everyPageFailingSelectionEndsTheOperationUnsaved_data()
    {
        QTest::addColumn<QString>("failingCall");
        // Each of the three calls that lists sections, checks a story or selects it is failed in
        // turn.
        QTest::newRow("listing") << "Sections.Count";
        QTest::newRow("existence") << "HeaderFooter.Exists";
        QTest::newRow("selection") << "Range.Select";
    }

    void everyPageFailingSelectionEndsTheOperationUnsaved()
    {
        QFETCH(QString, failingCall);
        Fixture f;
        f.word.script.failingCalls.insert(failingCall.toStdString());
        StoryJob job;
        job.text = "x";
        job.scope = StoryScope::EveryPage;
        const EditOutcome outcome = f.word1.addText(Story::Header, job, "/in/a.docx", "/in/a.docx");
        QCOMPARE(f.dialogs.texts(),
                 QStringList{ErrorReportText("in Pennoncel2021/08/31.Word1.AddHeaderToFile ", 114,
                                             "Command failed: " + failingCall)});
        // The outcome marks the operation abandoned as well as unsaved.
        QVERIFY(outcome.abandoned);
        QVERIFY(!outcome.saved);
        // No text may be typed at all, since a failed selection would otherwise leave the cursor
        // in the body.
        QCOMPARE(std::count_if(f.word.log.begin(), f.word.log.end(),
                               [](const std::string &call) {
                                   return call.rfind("Selection.TypeText", 0) == 0;
                               }),
                 0);
        QCOMPARE(f.word.log.back(), std::string("Application.Quit"));
    }

    void documentFaultIsReportedAsAnUnusableDocument()
    {
        Fixture f;
        f.word.script.failingCalls.insert("Pane.View.SeekView");
        // The injected failure carries the NotADocument number. The report therefore uses the
        // unusable-document wording followed by the failure text, not the located form.
        f.word.script.failureNumber = AutomationErrors::NotADocument;
        const EditOutcome outcome = f.word1.AddHeaderToFile("/in/a.docx", "x", "/in/a.docx");
        QCOMPARE(f.dialogs.texts(),
                 QStringList{"a.docx is corrupted or is not correct Word document. Command "
                             "failed: Pane.View.SeekView"});
        // opened stays true because the failure happens after the document is open.
        QVERIFY(outcome.opened);
        QVERIFY(outcome.abandoned);
        QVERIFY(!outcome.saved);
        QCOMPARE(f.word.log.back(), std::string("Application.Quit"));
    }

    void unopenableOrProtectedDocumentGoesStraightToQuit_data()
    {
        // Two cases: an unregistered path that cannot be opened, and a registered document that
        // reports protection and whose unprotect throws.
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("passwordProtected");
        QTest::addColumn<QString>("message");
        QTest::newRow("not a document")
                << "/in/x.txt" << false
                << "x.txt is corrupted or is not correct Word document. The file appears to be "
                   "corrupted.";
        QTest::newRow("password protected")
                << "/in/a.docx" << true
                << "a.docx is protected. \r\n\r\nPlease remove read-only protection";
    }

    void unopenableOrProtectedDocumentGoesStraightToQuit()
    {
        QFETCH(QString, path);
        QFETCH(bool, passwordProtected);
        QFETCH(QString, message);
        Fixture f;
        FakeDocumentSetup setup{"a.docx"};
        setup.protection = passwordProtected ? 3 : -1;
        setup.unprotectThrows = passwordProtected;
        f.word.script.documents["/in/a.docx"] = setup;

        // Neither case may reach SaveAs, which the loop below checks entry by entry.
        const EditOutcome outcome = f.word1.AddHeaderToFile(path, "x", "/out/a.docx");
        QCOMPARE(f.dialogs.texts(), QStringList{message});
        QVERIFY(!outcome.opened);
        QVERIFY(!outcome.saved);
        QVERIFY(outcome.abandoned);
        QCOMPARE(f.word.log.back(), std::string("Application.Quit"));
        for (const std::string &entry : f.word.log)
            QVERIFY2(entry.rfind("ActiveDocument.SaveAs", 0) != 0, entry.c_str());
    }

    void copyThatCannotOpenTheTemplateReportsNotCopied()
    {
        Fixture f;
        // Data already on the clipboard must survive a copy that cannot open its template.
        f.clipboard.setData({{"text/plain", "older data"}});
        QVERIFY(!f.word1.SetHeaderToClipboard("/tpl/missing.docx"));
        QCOMPARE(f.dialogs.texts(),
                 QStringList{"missing.docx is corrupted or is not correct Word document. The "
                             "file appears to be corrupted."});
        QCOMPARE(f.clipboard.data("text/plain").value(), std::string("older data"));
    }
};

// Creates a core application without a GUI and runs every private slot of TestWord1 as a test.
QTEST_GUILESS_MAIN(TestWord1)
#include "tst_word1.moc"
