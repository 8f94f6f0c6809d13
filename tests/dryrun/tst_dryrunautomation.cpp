/*
 * Checks DryRunAutomation, which sits in front of FakeWordAutomation. Opens, seeks, selections and
 * protection calls reach the fake and appear in its log, while SaveAs never does and is instead
 * recorded in a DryRunLog under the original path. A dry save still fails as a real one would when
 * the target cannot be written. Opening a path that an earlier dry save produced opens the
 * original instead. Each recorded story carries its seek view, section, header or footer variant
 * and whether it existed; init resets the fake before every test and scripts /in/a.docx.
 */
#include "automationerror.h"
#include "dryrunautomation.h"
#include "fakewordautomation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// Exact match on one whole logged call.
bool logged(const FakeWordAutomation &fake, const std::string &call)
{
    return std::find(fake.log.begin(), fake.log.end(), call) != fake.log.end();
}

// Substring match, so any save call in the log counts.
bool anySave(const FakeWordAutomation &fake)
{
    return std::any_of(fake.log.begin(), fake.log.end(), [](const std::string &call) {
        return call.find("SaveAs") != std::string::npos;
    });
}

// What an editing step does: open, seek the story, save to target, quit.
void editStory(WordAutomation &automation, const std::string &path, int seekView,
               const std::string &target)
{
    // The application is owned here and destroyed at the end of the step, after Quit; the save
    // goes through ActiveDocument, not the opened document reference.
    const std::unique_ptr<WordApplication> application = automation.createApplication();
    WordDocument &document = application->Documents().Open(path);
    document.ActiveWindow().ActivePane().View().setSeekView(seekView);
    // Returning to the main document does not add a story; only the first seek is recorded.
    document.ActiveWindow().ActivePane().View().setSeekView(WordConstants::wdSeekMainDocument);
    application->ActiveDocument().SaveAs(target);
    application->Quit();
}

} // namespace

class TestDryRunAutomation : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    FakeWordAutomation m_fake;

    std::string target(const QString &name) const { return m_dir.filePath(name).toStdString(); }

private slots:
    void init()
    {
        // A fresh fake per test, so logs and scripted documents do not carry over.
        m_fake = FakeWordAutomation();
        FakeDocumentSetup a("a.docx");
        // A header length of 12 makes the header count as existing; with no footer length the
        // footer counts as missing.
        a.storyLengths[WordConstants::wdSeekCurrentPageHeader] = 12; // the footer is empty
        m_fake.script.documents.emplace("/in/a.docx", a);
    }

    void saveIsRecordedNotWritten()
    {
        DryRunLog log;
        DryRunAutomation dryRun(m_fake, log);
        editStory(dryRun, "/in/a.docx", WordConstants::wdSeekCurrentPageHeader, target("a.docx"));

        QVERIFY(!anySave(m_fake));
        QVERIFY(logged(m_fake, "Pane.View.SeekView=9"));
        // Nothing reaches the disk, yet the target is still listed in savedAs.
        QVERIFY(!QFile::exists(m_dir.filePath("a.docx")));
        const DryRunRecord record = log.record("/in/a.docx");
        QCOMPARE(record.savedAs, std::vector<std::string>{target("a.docx")});
        QCOMPARE(record.stories.size(), size_t(1));
        QCOMPARE(record.stories.front().seekView, WordConstants::wdSeekCurrentPageHeader);
    }

    // The footer step opens what the header step saved; in a dry run that is the original.
    void laterStepOpensTheOriginal()
    {
        DryRunLog log;
        DryRunAutomation dryRun(m_fake, log);
        editStory(dryRun, "/in/a.docx", WordConstants::wdSeekCurrentPageHeader, target("a.docx"));
        editStory(dryRun, target("a.docx"), WordConstants::wdSeekCurrentPageFooter,
                  target("a.docx"));

        // The second step asked for the target it saved, but the fake was opened on the original
        // both times.
        QCOMPARE(std::count(m_fake.log.begin(), m_fake.log.end(), "Documents.Open(/in/a.docx)"), 2);
        const DryRunRecord record = log.record("/in/a.docx");
        QCOMPARE(record.stories.size(), size_t(2));
        QCOMPARE(record.stories.front().existed, std::optional<bool>(true));
        QCOMPARE(record.stories.back().seekView, WordConstants::wdSeekCurrentPageFooter);
        // The footer had no length in init, so it is recorded as not existing.
        QCOMPARE(record.stories.back().existed, std::optional<bool>(false));
        QCOMPARE(record.savedAs.size(), size_t(2));
    }

    // Every page: the edits go to stories chosen section by section through their ranges.
    void storiesChosenByRangeAreRecorded()
    {
        FakeDocumentSetup setup("s.docx");
        setup.sections = {FakeSectionSetup(), FakeSectionSetup()};
        // Only the first section has a distinct first-page header, so it exists and is not linked
        // to the previous section.
        setup.sections[0].differentFirstPage = true;
        m_fake.script.documents.emplace("/in/s.docx", setup);
        DryRunLog log;
        DryRunAutomation dryRun(m_fake, log);
        const std::unique_ptr<WordApplication> application = dryRun.createApplication();
        WordDocument &document = application->Documents().Open("/in/s.docx");
        QCOMPARE(document.Sections().Count(), 2);
        WordHeaderFooter &first = document.Sections().Item(1).Headers().Item(
                WordConstants::wdHeaderFooterFirstPage);
        QVERIFY(first.Exists());
        QVERIFY(!first.LinkToPrevious());
        first.Range().Select();
        document.Sections()
                .Item(2)
                .Footers()
                .Item(WordConstants::wdHeaderFooterPrimary)
                .Range()
                .Select();
        application->ActiveDocument().SaveAs(target("s.docx"));

        // The selections reach the fake under its own log format, while the stories are recorded
        // by section and variant.
        QVERIFY(logged(m_fake, "Range.Select(1,H2)"));
        QVERIFY(logged(m_fake, "Range.Select(2,F1)"));
        QVERIFY(!anySave(m_fake));
        const std::vector<DryRunStory> stories = log.record("/in/s.docx").stories;
        QCOMPARE(stories.size(), size_t(2));
        // The seek view is derived from whether a header or a footer range was selected.
        QCOMPARE(stories[0].seekView, WordConstants::wdSeekCurrentPageHeader);
        QCOMPARE(stories[0].section, 1);
        QCOMPARE(stories[0].variant, WordConstants::wdHeaderFooterFirstPage);
        QCOMPARE(stories[1].seekView, WordConstants::wdSeekCurrentPageFooter);
        QCOMPARE(stories[1].section, 2);
        // An index past Count throws AutomationError.
        QVERIFY_THROWS_EXCEPTION(AutomationError, document.Sections().Item(3));
    }

    // A save the real run could not make fails the same way, so the run reports it.
    void unwritableTargetFailsAsARealSaveWould_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<long>("number");
        QTest::addColumn<QString>("reason");
        QTest::newRow("read-only file")
                << "read-only.docx" << AutomationErrors::ReadOnlyTarget << "is read-only";
        QTest::newRow("missing folder")
                << "no/such/folder/a.docx" << AutomationErrors::SaveFailed << "does not exist";
        QTest::newRow("a folder of that name")
                << "folder" << AutomationErrors::SaveFailed << "a folder of that name";
    }

    void unwritableTargetFailsAsARealSaveWould()
    {
        QFETCH(QString, target);
        QFETCH(long, number);
        QFETCH(QString, reason);
        // Each row gets a read-only file and a folder named folder in the temporary directory to
        // aim saves at.
        QFile readOnly(m_dir.filePath("read-only.docx"));
        QVERIFY(readOnly.open(QIODevice::WriteOnly));
        readOnly.close();
        QVERIFY(readOnly.setPermissions(QFile::ReadOwner | QFile::ReadGroup));
        QVERIFY(QDir(m_dir.path()).mkpath("folder"));
        DryRunLog log;
        DryRunAutomation dryRun(m_fake, log);
        try {
            editStory(dryRun, "/in/a.docx", WordConstants::wdSeekCurrentPageHeader,
                      this->target(target));
            // Reached only when the dry save did not throw.
            QFAIL("the save was taken");
        } catch (const AutomationError &error) {
            QCOMPARE(error.number(), number);
            QVERIFY2(QString::fromStdString(error.description()).contains(reason), error.what());
        }
        // A failed save leaves savedAs empty.
        QVERIFY(log.record("/in/a.docx").savedAs.empty());
    }

    void protectionIsRecorded_data()
    {
        QTest::addColumn<bool>("hasPassword");
        QTest::newRow("lifted") << false;
        QTest::newRow("password") << true;
    }

    void protectionIsRecorded()
    {
        QFETCH(bool, hasPassword);
        FakeDocumentSetup setup("p.docx");
        setup.protection = 2;
        // When Unprotect throws, the protection counts as not lifted.
        setup.unprotectThrows = hasPassword;
        m_fake.script.documents.emplace("/in/p.docx", setup);
        DryRunLog log;
        DryRunAutomation dryRun(m_fake, log);
        const std::unique_ptr<WordApplication> application = dryRun.createApplication();
        WordDocument &document = application->Documents().Open("/in/p.docx");
        try {
            document.Unprotect();
            QVERIFY(!hasPassword);
        } catch (const AutomationError &) {
            QVERIFY(hasPassword);
        }
        const DryRunRecord record = log.record("/in/p.docx");
        QVERIFY(record.wasProtected);
        // wasProtected is set either way; protectionLifted only when Unprotect returned.
        QCOMPARE(record.protectionLifted, !hasPassword);
        // A path this run never opened records no protection.
        QVERIFY(!log.record("/in/a.docx").wasProtected);
    }
};

QTEST_GUILESS_MAIN(TestDryRunAutomation)
#include "tst_dryrunautomation.moc"
