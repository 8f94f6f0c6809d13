/*
 * Checks how failures become error-report dialogs: the layout built by ErrorReportText, the fixed
 * location strings, and ReportingProcedure, which runs numbered statements, reports each failure
 * under its statement's number and goes on. A failure filter set on a procedure sees each failure
 * first and, by returning true after showing its own message, ends the procedure so later steps
 * are skipped. Application-title trimming and the text-to-bool and text-to-long conversions, which
 * raise a type-mismatch failure, are covered too.
 */
#include "automationerror.h"
#include "conversions.h"
#include "errorreport.h"
#include "fakedialogs.h"
#include "messages.h"
#include "reportingprocedure.h"

#include <QTest>

namespace {

// A helper without a handler of its own: its failure surfaces at the caller's statement.
void helperThatFails()
{
    throw AutomationError(5792, "The file appears to be corrupted.");
}

} // namespace

class TestErrorReport : public QObject
{
    Q_OBJECT

private slots:
    void reportText_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("expected");

        // Layout: description, CR LF, the location text followed by "at line N", two bare CRs,
        // then the support line; the description is neither trimmed nor required, as the later
        // rows show.
        QTest::newRow("type mismatch at the first statement")
                << "Type mismatch" << 100
                << "Type mismatch\r\nin Pennoncel2021/08/31.Form1.Form_Load at line 100\r\r"
                   "Please email screenshot of this message to support@brindlecote.example";
        QTest::newRow("empty description still starts with CR LF")
                << "" << 2048
                << "\r\nin Pennoncel2021/08/31.Form1.Form_Load at line 2048\r\r"
                   "Please email screenshot of this message to support@brindlecote.example";
        QTest::newRow("description used untrimmed")
                << " Disk full. " << 112
                << " Disk full. \r\nin Pennoncel2021/08/31.Form1.Form_Load at line 112\r\r"
                   "Please email screenshot of this message to support@brindlecote.example";
    }

    void reportText()
    {
        QFETCH(QString, description);
        QFETCH(int, line);
        QFETCH(QString, expected);
        QCOMPARE(ErrorReportText(ReportLocations::Form1_Form_Load.text(), line, description),
                 expected);
    }

    void locationTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        using namespace ReportLocations;
        // Every location text ends with a space, which is what lets the report append "at line"
        // directly; the folder-walk location carries a different prefix from the rest.
        QTest::newRow("start-up") << Form1_Form_Load.text()
                                  << "in Pennoncel2021/08/31.Form1.Form_Load ";
        QTest::newRow("folder walk has its own stamp")
                << AddFolder_GetSubDirectories2016.text()
                << "in OmbrithTitle2021/08/31.AddFolder.GetSubDirectories2016 ";
        QTest::newRow("batch run") << Form1_PushButton9_Click.text()
                                   << "in Pennoncel2021/08/31.Form1.PushButton9_Click ";
        QTest::newRow("paste footer") << Word1_ClearAndPasteFooterToFile.text()
                                      << "in Pennoncel2021/08/31.Word1.ClearAndPasteFooterToFile ";
        QTest::newRow("footer colour button") << Form3_PushButton5_Click.text()
                                              << "in Pennoncel2021/08/31.Form3.PushButton5_Click ";
    }

    void locationTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    void reportIsAWarningWithOkOnly()
    {
        FakeDialogs dialogs;
        ShowErrorReport(dialogs, ReportLocations::Form1_Form_Load.text(), 100, "x");
        QCOMPARE(dialogs.shown.size(), 1);
        // Unlike the filter's own message further down, the report uses the fixed title
        // "Application Error" with a warning icon and a single Ok button.
        QCOMPARE(dialogs.shown[0].title, QString("Application Error"));
        QCOMPARE(dialogs.shown[0].buttons, MessageButtons::Ok);
        QCOMPARE(dialogs.shown[0].icon, MessageIcon::Warning);
    }

    void failingStatementIsReportedAndTheNextOneRuns()
    {
        FakeDialogs dialogs;
        ReportingProcedure procedure(dialogs, ReportLocations::Form1_PushButton7_Click);
        QStringList ran;
        // step runs its lambda, catches what it throws and shows one report per failure; 102 and
        // 106 still run, giving two reports and a count of 2.
        procedure.step(100, [] { throw RuntimeFailure::typeMismatch(); });
        procedure.step(102, [&] { ran << "102"; });
        // The throw happens inside a helper with no handler, yet the report carries this step's
        // number, 104, and the helper's description.
        procedure.step(104, [] { helperThatFails(); });
        procedure.step(106, [&] { ran << "106"; });

        QCOMPARE(ran, QStringList({"102", "106"}));
        QCOMPARE(procedure.failureCount(), 2);
        QCOMPARE(dialogs.texts(),
                 QStringList({ErrorReportText("in Pennoncel2021/08/31.Form1.PushButton7_Click ",
                                              100, "Type mismatch"),
                              ErrorReportText("in Pennoncel2021/08/31.Form1.PushButton7_Click ",
                                              104, "The file appears to be corrupted.")}));
    }

    void failedConditionalTestRunsTheThenBranch()
    {
        FakeDialogs dialogs;
        ReportingProcedure procedure(dialogs, ReportLocations::Form1_Form_Load);
        bool thenBranchRan = false;
        // A condition that throws is reported and counts as true, so the then-branch runs.
        if (procedure.test(108, []() -> bool { throw RuntimeFailure::typeMismatch(); }))
            thenBranchRan = true;
        QVERIFY(thenBranchRan);
        // The report is filed under the test's number, 108, followed by the two CRs.
        QVERIFY(dialogs.shown[0].text.contains("at line 108\r\r"));

        QVERIFY2(!procedure.test(110, [] { return false; }), "a test that runs is its own answer");
    }

    void failureInOneIterationDoesNotEndTheLoop()
    {
        FakeDialogs dialogs;
        ReportingProcedure procedure(dialogs, ReportLocations::Form1_PushButton8_Click);
        QList<int> done;
        for (int i = 1; i <= 3; ++i) {
            // Each iteration is a separate step under the same number, 120; the throw at i == 2
            // skips only that append and yields a single report.
            procedure.step(120, [&] {
                if (i == 2)
                    throw AutomationError(5174, "File not found");
                done << i;
            });
        }
        QCOMPARE(done, QList<int>({1, 3}));
        QCOMPARE(dialogs.shown.size(), 1);
    }

    // "Add Word File(s)": a selection too large for the file dialog gets its own message and
    // ends the handler; any other failure gets the Error report.
    void failureFilterCanEndTheProcedure_data()
    {
        QTest::addColumn<long>("number");
        QTest::addColumn<QString>("expectedMessage");
        QTest::addColumn<bool>("laterStepRuns");
        QTest::newRow("too many files") << 20476L
                                        << "You've selected too many files to add.\r\rPlease try "
                                           "adding via the \"Add All\" "
                                           "button."
                                        << false;
        // Number 5 is not filtered, so the ordinary report appears under step 102 and the
        // procedure goes on to 104.
        QTest::newRow("other failure")
                << 5L
                << ErrorReportText("in Pennoncel2021/08/31.Form1.PushButton3_Click ", 102,
                                   "Invalid procedure call or argument")
                << true;
    }

    void failureFilterCanEndTheProcedure()
    {
        QFETCH(long, number);
        QFETCH(QString, expectedMessage);
        QFETCH(bool, laterStepRuns);

        FakeDialogs dialogs;
        ReportingProcedure procedure(dialogs, ReportLocations::Form1_PushButton3_Click);
        // The filter claims only 20476: it shows its own message and returns true, which ends the
        // procedure, skips step 104 and sets hasEnded.
        procedure.setFailureFilter([&dialogs](const Failure &failure) {
            if (failure.number != 20476)
                return false;
            ShowMessage(dialogs,
                        "You've selected too many files to add.\r\rPlease try adding via the "
                        "\"Add All\" button.");
            return true;
        });
        bool laterStepRan = false;
        procedure.step(100, [] {});
        procedure.step(102, [&] {
            throw AutomationError(number,
                                  number == 5 ? "Invalid procedure call or argument"
                                              : "Buffer too small");
        });
        procedure.step(104, [&] { laterStepRan = true; });

        QCOMPARE(dialogs.texts(), QStringList{expectedMessage});
        QCOMPARE(laterStepRan, laterStepRuns);
        QCOMPARE(procedure.hasEnded(), !laterStepRuns);
        // The filter's message goes through ShowMessage with the application title; the unfiltered
        // case keeps the report's fixed title.
        QCOMPARE(dialogs.shown[0].title,
                 laterStepRuns ? QString("Application Error") : ApplicationTitle());
    }

    void applicationTitleDropsWholeWords()
    {
        QCOMPARE(ApplicationTitle(), QString("Folioquill"));
        const QString exactly40 = QString("a").repeated(40);
        // A 40-character name passes unchanged; the 53-character name below keeps 39 characters of
        // whole words, since adding " for" would reach 43.
        QCOMPARE(TitleFromName(exactly40), exactly40);
        QCOMPARE(TitleFromName("Folioquill header and footer batch tool for documents"),
                 QString("Folioquill header and footer batch tool"));
    }

    void conversions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("convertsToBool");
        QTest::addColumn<bool>("boolValue");
        QTest::addColumn<bool>("convertsToLong");
        QTest::addColumn<int>("longValue");
        // Words and numbers both convert to bool, any number but 0 being true; only numbers
        // convert to long, and "Yes" and the empty text fail both.
        QTest::newRow("True") << "True" << true << true << false << 0;
        QTest::newRow("false lower case") << "false" << true << false << false << 0;
        QTest::newRow("zero") << "0" << true << false << true << 0;
        QTest::newRow("one") << "1" << true << true << true << 1;
        QTest::newRow("red") << "255" << true << true << true << 255;
        QTest::newRow("negative colour") << "-16777216" << true << true << true << -16777216;
        QTest::newRow("word") << "Yes" << false << false << false << 0;
        QTest::newRow("empty") << "" << false << false << false << 0;
    }

    void conversions()
    {
        QFETCH(QString, text);
        QFETCH(bool, convertsToBool);
        QFETCH(bool, boolValue);
        QFETCH(bool, convertsToLong);
        QFETCH(int, longValue);
        // Each try block lets one table hold both outcomes: a value returned must be an expected
        // conversion, and a RuntimeFailure must be an expected refusal with number 13 and the text
        // "Type mismatch".
        try {
            QCOMPARE(textToBool(text), boolValue);
            QVERIFY(convertsToBool);
        } catch (const RuntimeFailure &failure) {
            QVERIFY(!convertsToBool);
            QCOMPARE(failure.number(), 13L);
        }
        try {
            QCOMPARE(textToLong(text), longValue);
            QVERIFY(convertsToLong);
        } catch (const RuntimeFailure &failure) {
            QVERIFY(!convertsToLong);
            QCOMPARE(QString(failure.what()), QString("Type mismatch"));
        }
    }
};

QTEST_GUILESS_MAIN(TestErrorReport)
#include "tst_errorreport.moc"
