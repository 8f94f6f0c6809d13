/*
 * Exercises the word-processor connection helpers against a scripted fake automation object, a
 * dialog recorder and in-memory or throwing clipboards. Each slot first sets fields of the fake's
 * script: whether creation fails, whether an instance is running and under what name, which
 * documents exist, and which calls fail with what number. It then runs one helper and checks the
 * fake's call log, the recorded dialogs and the return value. Data-driven slots pair a _data table
 * with a body that fetches the columns by name, so column types in the table must match the QFETCH
 * calls.
 */
#include "clipboardformat.h"
#include "fakedialogs.h"
#include "fakewordautomation.h"
#include "memoryclipboard.h"
#include "messages.h"
#include "wordconnection.h"

#include <QTest>

#include <algorithm>

namespace {

using Log = std::vector<std::string>;

// A clipboard whose every question fails.
class BrokenClipboard : public Clipboard
{
public:
    void setData(const std::vector<Entry> &) override { }
    std::optional<std::string> data(const std::string &) const override { return std::nullopt; }
    // Only this query throws; setData drops its entries and data answers nothing, so any format
    // check on this clipboard raises instead of answering.
    bool hasFormat(const std::string &) const override
    {
        throw std::runtime_error("clipboard locked by another program");
    }
};

// Whole-entry equality over the log, so "Frame.Delete" does not match "Frame.Delete(2)" or a
// longer entry; used to assert that a call did or did not reach the fake.
bool contains(const Log &log, const std::string &entry)
{
    return std::find(log.begin(), log.end(), entry) != log.end();
}

// The log entries that start with one of the prefixes, in order.
Log only(const Log &log, std::initializer_list<std::string> prefixes)
{
    Log result;
    for (const std::string &entry : log) {
        for (const std::string &prefix : prefixes) {
            // rfind with start position 0 can only match at index 0, so this is a prefix test;
            // "Frames.Count" passes for prefix "Frames." but not for "Frame.Delete".
            if (entry.rfind(prefix, 0) == 0) {
                result.push_back(entry);
                // Stops at the first matching prefix so an entry matching several prefixes is
                // still appended once, keeping the result in log order.
                break;
            }
        }
    }
    return result;
}

} // namespace

// Registering these types lets QTest carry a Log and a frame-setup vector as data columns in the
// removeFrames table.
Q_DECLARE_METATYPE(Log)
Q_DECLARE_METATYPE(std::vector<FakeFrameSetup>)

class TestWordConnection : public QObject
{
    Q_OBJECT

private slots:
    // A failing creation must give false and exactly one Ok dialog carrying the application title
    // and the numbered installation advice.
    void checkWordInstalledExplainsAndTellsTheCallerToEnd()
    {
        FakeWordAutomation word;
        word.script.creationFails = true;
        FakeDialogs dialogs;
        QVERIFY(!CheckWordInstalled(word, dialogs));
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].title, ApplicationTitle());
        QCOMPARE(dialogs.shown[0].buttons, MessageButtons::Ok);
        QCOMPARE(dialogs.shown[0].text,
                 QString("Error 842001. A normal instance of Word could not be created.\r\n\r\n"
                         "1. Please make sure Word is installed on this computer.\r\n\r\n"
                         "2. Please open Word normally and make sure a blank document opens "
                         "immediately without any interrupting window (such as an Word file "
                         "recovery window).\r\n\r\n"
                         "3. Please make sure that when you double-click on a DOC or DOCX file "
                         "that Word opens normally without any interrupting messages.\r\n\r\n"
                         "4. All versions of Word are supported by this software except for the "
                         "rare Word Starter and Student editions."));

        // The same recorder is reused, so the size staying at 1 below shows that the success path
        // adds no dialog.
        FakeWordAutomation working;
        QVERIFY(CheckWordInstalled(working, dialogs));
        // The log order shows the check starts its own instance and then quits it, leaving nothing
        // running.
        QCOMPARE(working.log, Log({"createApplication", "Application.Quit"}));
        QCOMPARE(dialogs.shown.size(), 1);
    }

    // The last row differs from the second only in the case of one letter, so the running
    // instance's name is compared case-sensitively.
    void wordIsRunning_data()
    {
        QTest::addColumn<bool>("running");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("expected");
        QTest::newRow("nothing to attach to") << false << "Microsoft Word" << false;
        QTest::newRow("running") << true << "Microsoft Word" << true;
        QTest::newRow("other name") << true << "Microsoft word" << false;
    }

    void wordIsRunning()
    {
        QFETCH(bool, running);
        QFETCH(QString, name);
        QFETCH(bool, expected);
        FakeWordAutomation word;
        word.script.running = running;
        word.script.runningName = name.toStdString();
        QCOMPARE(WordIsRunning(word), expected);
        // Whatever the result, finding an instance must neither quit it nor start a new one.
        QVERIFY2(!contains(word.log, "Application.Quit"), "an attached instance is never quit");
        QVERIFY(!contains(word.log, "createApplication"));
    }

    void warnIfWordOpen_data()
    {
        QTest::addColumn<bool>("running");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("stop");
        QTest::addColumn<int>("questions");
        // stop is true only when an instance runs and the answer is No; with nothing running the
        // question is never asked.
        QTest::newRow("not running: no question") << false << int(MessageAnswer::No) << false << 0;
        QTest::newRow("running, Yes proceeds") << true << int(MessageAnswer::Yes) << false << 1;
        QTest::newRow("running, No stops") << true << int(MessageAnswer::No) << true << 1;
    }

    void warnIfWordOpen()
    {
        QFETCH(bool, running);
        QFETCH(int, answer);
        QFETCH(bool, stop);
        QFETCH(int, questions);
        FakeWordAutomation word;
        word.script.running = running;
        FakeDialogs dialogs;
        // An answer is queued for every row; the questions column tells whether it was consumed.
        dialogs.answers << MessageAnswer(answer);
        QCOMPARE(WarnIfWordOpen(word, dialogs), stop);
        QCOMPARE(dialogs.shown.size(), questions);
        if (questions) {
            QCOMPARE(dialogs.shown[0].buttons, MessageButtons::YesNo);
            QCOMPARE(dialogs.shown[0].icon, MessageIcon::None);
            QCOMPARE(dialogs.shown[0].text,
                     QString("Word may be open. It is recommended that you close Word first. Use "
                             "Ctrl+Alt+Del > Task Manager > WINWORD.EXE if necessary.\r\n\r\n"
                             "Would you like to proceed anyway?"));
        }
    }

    // The word processor's reason follows the sentence; without a connection there is none.
    void openDocumentNamesTheFileItCannotOpen()
    {
        FakeWordAutomation word;
        // Only a.docx is scripted, so the x.txt open fails inside the fake, while the null
        // application fails before any call is made.
        word.script.documents["/docs/a.docx"] = {"a.docx"};
        FakeDialogs dialogs;
        const auto application = word.createApplication();
        QVERIFY(OpenDocument(application.get(), "/docs/a.docx", dialogs));
        QVERIFY(!OpenDocument(application.get(), "/docs/x.txt", dialogs));
        QVERIFY2(!OpenDocument(nullptr, "/docs/none.docx", dialogs), "no connection");
        // Each message names only the base name, not the /docs/ folder; the successful open adds
        // no text, and the null case ends with a bare trailing space.
        QCOMPARE(dialogs.texts(),
                 QStringList({"x.txt is corrupted or is not correct Word document. The file "
                              "appears to be corrupted.",
                              "none.docx is corrupted or is not correct Word document. "}));
    }

    void documentIsProtected_data()
    {
        QTest::addColumn<int>("protection");
        QTest::addColumn<bool>("unprotectThrows");
        QTest::addColumn<bool>("failProtectionRead");
        QTest::addColumn<bool>("expected");
        QTest::addColumn<bool>("unprotectCalled");
        // By these rows, -1 reads as unprotected and 2 makes the helper try Unprotect; protected
        // means Unprotect threw, as with a password, or the protection type could not be read, in
        // which case Unprotect is not tried.
        QTest::newRow("unprotected") << -1 << false << false << false << false;
        QTest::newRow("protected without password") << 2 << false << false << false << true;
        QTest::newRow("protected with password") << 2 << true << false << true << true;
        QTest::newRow("protection unreadable") << -1 << false << true << true << false;
    }

    void documentIsProtected()
    {
        QFETCH(int, protection);
        QFETCH(bool, unprotectThrows);
        QFETCH(bool, failProtectionRead);
        QFETCH(bool, expected);
        QFETCH(bool, unprotectCalled);
        FakeWordAutomation word;
        FakeDocumentSetup setup{"Budget.docx"};
        setup.protection = protection;
        setup.unprotectThrows = unprotectThrows;
        word.script.documents["/d/Budget.docx"] = setup;
        if (failProtectionRead)
            word.script.failingCalls.insert("Document.ProtectionType");
        FakeDialogs dialogs;
        const auto application = word.createApplication();
        // The document comes from the application's own collection so the helper works on the
        // fake's object that logs calls.
        WordDocument &document = application->Documents().Open("/d/Budget.docx");

        QCOMPARE(DocumentIsProtected(document, dialogs), expected);
        QCOMPARE(contains(word.log, "Document.Unprotect"), unprotectCalled);
        // A protected result shows one message naming the file; an unprotected one shows nothing.
        QCOMPARE(dialogs.texts(),
                 expected ? QStringList{"Budget.docx is protected. \r\n\r\n"
                                        "Please remove read-only protection"}
                          : QStringList{});
    }

    // The office suite dying or hanging on the document is told as that by the caller, never
    // as a protection.
    void serverFailureIsNotAProtection()
    {
        FakeWordAutomation word;
        word.script.documents["/d/Budget.doc"] = FakeDocumentSetup{"Budget.doc"};
        word.script.failingCalls.insert("Document.ProtectionType");
        // The failing ProtectionType read is the same as in the "protection unreadable" row; with
        // this failure number the helper rethrows instead of reporting protection.
        word.script.failureNumber = AutomationErrors::ServerFailed;
        FakeDialogs dialogs;
        const auto application = word.createApplication();
        WordDocument &document = application->Documents().Open("/d/Budget.doc");
        QVERIFY_THROWS_EXCEPTION(AutomationError, DocumentIsProtected(document, dialogs));
        QCOMPARE(dialogs.texts(), QStringList{});
    }

    void clipboardFormat_data()
    {
        QTest::addColumn<QString>("mimeType");
        QTest::addColumn<int>("expected");
        // Expected codes are compared as given; 0 stands for no recognised format, which the body
        // also checks against ClipboardIsEmpty.
        QTest::newRow("nothing") << "" << 0;
        QTest::newRow("story") << ClipboardMime::Story << -16640;
        QTest::newRow("text") << "text/plain" << 1;
        QTest::newRow("html counts as rich text") << "text/html" << -16639;
        QTest::newRow("png is a bitmap") << "image/png" << 2;
        QTest::newRow("enhanced metafile") << "image/x-emf" << 14;
        QTest::newRow("metafile") << "image/x-wmf" << 3;
        QTest::newRow("unknown format") << "application/pdf" << 0;
    }

    void clipboardFormat()
    {
        QFETCH(QString, mimeType);
        QFETCH(int, expected);
        MemoryClipboard clipboard;
        // The empty row leaves the clipboard with no entry at all, rather than an entry under an
        // empty type.
        if (!mimeType.isEmpty())
            clipboard.setData({{mimeType.toStdString(), "x"}});
        QCOMPARE(ClipboardFormat(clipboard), expected);
        QCOMPARE(ClipboardIsEmpty(clipboard), expected == 0);
    }

    void clipboardFormatPrefersTheEarlierFormat()
    {
        MemoryClipboard clipboard;
        clipboard.setData({{"image/png", "p"}, {"text/plain", "t"}, {ClipboardMime::Story, "s"}});
        // The story entry is set last yet wins, so the preference comes from the helper's own
        // checking order, not from insertion order.
        QCOMPARE(ClipboardFormat(clipboard), -16640);
    }

    void failingClipboardQuestionCountsAsPresent()
    {
        BrokenClipboard clipboard;
        // A clipboard whose query throws is reported with the story code and as not empty, never
        // as empty.
        QCOMPARE(ClipboardFormat(clipboard), -16640);
        QVERIFY(!ClipboardIsEmpty(clipboard));
    }

    void removeFrames_data()
    {
        QTest::addColumn<std::vector<FakeFrameSetup>>("frames");
        QTest::addColumn<Log>("expected");
        QTest::addColumn<int>("left");

        // Row cells: the frames to script, the exact call log after opening, and how many frames
        // the fake still holds. In these rows a first flag of true gives the frame-in-a-table case
        // and a second flag of true a frame that stays after Delete.
        QTest::newRow("no frames") << std::vector<FakeFrameSetup>{} << Log{"Frames.Count"} << 0;
        // Each round takes item 1 and recounts after acting, so two deletable frames give two
        // rounds, and the final count of 0 ends the loop.
        QTest::newRow("two ordinary frames, first one first")
                << std::vector<FakeFrameSetup>{{}, {}}
                << Log{"Frames.Count",          "Frames.Item(1)", "Range.Information(12)",
                       "Frame.Delete",          "Frames.Count",   "Frames.Item(1)",
                       "Range.Information(12)", "Frame.Delete",   "Frames.Count"}
                << 0;
        // A frame in a table is not deleted; its table's rows get WrapAroundText=false instead,
        // and the following count finds none left.
        QTest::newRow("frame in a table keeps its table")
                << std::vector<FakeFrameSetup>{{true, false}}
                << Log{"Frames.Count",
                       "Frames.Item(1)",
                       "Range.Information(12)",
                       "Range.Tables(1)",
                       "Rows.WrapAroundText=false",
                       "Frames.Count"}
                << 0;
        // The delete leaves the count at 2, and the loop stops after that recount instead of
        // retrying the same frame; both frames remain.
        QTest::newRow("a frame that never leaves ends the clean-up")
                << std::vector<FakeFrameSetup>{{false, true}, {}}
                << Log{"Frames.Count", "Frames.Item(1)", "Range.Information(12)", "Frame.Delete",
                       "Frames.Count"}
                << 2;
    }

    void removeFrames()
    {
        QFETCH(std::vector<FakeFrameSetup>, frames);
        QFETCH(Log, expected);
        QFETCH(int, left);
        FakeWordAutomation word;
        FakeDocumentSetup setup{"f.docx"};
        setup.frames = frames;
        word.script.documents["/f.docx"] = setup;
        const auto application = word.createApplication();
        WordDocument &document = application->Documents().Open("/f.docx");
        // Clearing after Open keeps the creation and open calls out of the compared sequence.
        word.log.clear();

        RemoveFrames(document);
        QCOMPARE(word.log, expected);
        QCOMPARE(word.framesLeft("/f.docx"), left);
    }

    void removeFramesLetsFailuresThrough()
    {
        FakeWordAutomation word;
        FakeDocumentSetup setup{"f.docx"};
        setup.frames = {{}, {}};
        word.script.documents["/f.docx"] = setup;
        word.script.failingCalls.insert("Frame.Delete");
        const auto application = word.createApplication();
        WordDocument &document = application->Documents().Open("/f.docx");
        QVERIFY_THROWS_EXCEPTION(AutomationError, RemoveFrames(document));
        // The failing delete escapes on the first attempt, so exactly one delete is logged and the
        // second frame is never tried.
        QCOMPARE(only(word.log, {"Frame.Delete"}).size(), size_t(1));
    }
};

// QTEST_GUILESS_MAIN builds a main without a GUI application object; the moc include supplies the
// slot metadata for a class declared in a .cpp file.
QTEST_GUILESS_MAIN(TestWordConnection)
#include "tst_wordconnection.moc"
