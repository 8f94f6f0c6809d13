/*
 * Checks the text DryRunReport makes from a RunReport and a DryRunLog. Each documentLines row puts
 * one DocumentReport in the report and records that document's save, and optionally a lifted
 * protection, in the log under its source path. Only the lines belonging to that document are
 * compared. summaryCountsWhatTheRunWouldDo feeds an empty log and checks the closing summary and
 * that documents keep the report's order.
 */
#include "dryrunlog.h"
#include "dryrunreport.h"
#include "runreport.h"
#include "wordautomation.h"

#include <QTest>

Q_DECLARE_METATYPE(DocumentReport)
Q_DECLARE_METATYPE(QList<DryRunStory>)

namespace {

// Story kinds for DryRunStory. In the rows below the second field reads as changed when true,
// created when false and written when empty.
constexpr int Header = WordConstants::wdSeekCurrentPageHeader;
constexpr int Footer = WordConstants::wdSeekCurrentPageFooter;

// A Written result with the flag false and no notes, the form every row with a plain output name
// uses.
DocumentReport written(const QString &source, const QString &output)
{
    return {source, output, DocumentResult::Written, false, {}};
}

} // namespace

class TestDryRunReport : public QObject
{
    Q_OBJECT

private slots:
    // One document's lines, as the plan names it.
    void documentLines_data()
    {
        QTest::addColumn<DocumentReport>("document");
        QTest::addColumn<QList<DryRunStory>>("stories");
        QTest::addColumn<bool>("protectionLifted");
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<QString>("expected");

        // Stories are listed in the order they were recorded, each joined to its kind by the
        // existed-or-not word.
        QTest::newRow("header changed, footer created")
                << written("/in/a.docx", "/out/a.docx")
                << QList<DryRunStory>{{Header, true}, {Footer, false}} << false << false
                << "Would write /out/a.docx from /in/a.docx: header changed, footer created.\n";
        // An entry with a section number names that section. The primary type adds no prefix while
        // first-page and even-page ones do, and an entry without a section stays plain.
        QTest::newRow("every page: section by section")
                << written("/in/a.docx", "/out/a.docx")
                << QList<DryRunStory>{{Header, true},
                                      {Header, true, 1, WordConstants::wdHeaderFooterPrimary},
                                      {Header, false, 1, WordConstants::wdHeaderFooterFirstPage},
                                      {Header, true, 3, WordConstants::wdHeaderFooterEvenPages},
                                      {Footer, true}}
                << false << false
                << "Would write /out/a.docx from /in/a.docx: header of section 1 changed, "
                   "first-page header of section 1 created, even-page header of section 3 "
                   "changed, footer changed.\n";
        // An empty existence flag gives the neutral word written.
        QTest::newRow("existence not known")
                << written("/in/a.rtf", "/out/a.rtf") << QList<DryRunStory>{{Footer, {}}} << false
                << false << "Would write /out/a.rtf from /in/a.rtf: footer written.\n";
        // Output equal to the source with overwrite set reads as replace with no from clause, and
        // a lifted protection adds its own clause after a semicolon.
        QTest::newRow("over the original, protection removed")
                << written("/in/a.docx", "/in/a.docx") << QList<DryRunStory>{{Header, true}} << true
                << true
                << "Would replace /in/a.docx: header changed; protection removed (it had no "
                   "password).\n";
        DocumentReport renamed{"/in/sub/a.docx",
                               "/out/a (2).docx",
                               DocumentResult::Written,
                               true,
                               {"a.docx was already written by this run, so this result is a "
                                "(2).docx."}};
        // The flag marks a numbered name. The expected line is the report's own wording, indented
        // four spaces, not the note's text.
        QTest::newRow("numbered name")
                << renamed << QList<DryRunStory>{{Header, true}} << false << false
                << "Would write /out/a (2).docx from /in/sub/a.docx: header changed.\n"
                   "    Numbered name: a.docx is already taken.\n";
        DocumentReport locked{"/in/locked.docx",
                              "/out/locked.docx",
                              DocumentResult::Skipped,
                              false,
                              {"locked.docx is protected. \r\n\r\nPlease remove read-only "
                               "protection"}};
        // A skip with no stories has no colon list. The note is split at its line breaks, blank
        // lines are dropped and trailing spaces trimmed, and each piece is indented on its own
        // line.
        QTest::newRow("refused, with the reason")
                << locked << QList<DryRunStory>{} << false << false
                << "Would skip /in/locked.docx.\n"
                   "    locked.docx is protected.\n"
                   "    Please remove read-only protection\n";
        DocumentReport failed{"/in/a.docx",
                              "/proc/a.docx",
                              DocumentResult::Failed,
                              false,
                              {"Could not save /proc/a.docx: the folder /proc is not writable."}};
        // A failed save still lists the stories it would have written, followed by the note.
        QTest::newRow("save refused")
                << failed << QList<DryRunStory>{{Header, true}} << false << false
                << "Would fail /in/a.docx: header changed.\n"
                   "    Could not save /proc/a.docx: the folder /proc is not writable.\n";
    }

    void documentLines()
    {
        QFETCH(DocumentReport, document);
        QFETCH(QList<DryRunStory>, stories);
        QFETCH(bool, protectionLifted);
        QFETCH(bool, overwrite);
        QFETCH(QString, expected);

        DryRunLog log;
        const std::string source = document.source.toStdString();
        // Recorded under the same source key as the save below, and before it.
        if (protectionLifted)
            log.recordProtection(source, true);
        log.recordSave(source, document.output.toStdString(), {stories.begin(), stories.end()});
        RunReport report;
        report.documents.append(document);

        const QString text = DryRunReport(report, log, overwrite);
        // Compares only as many leading lines as expected holds; for the three-line refusal row
        // that is sections 0 to 2, plus the newline that section drops, so the summary after them
        // is ignored.
        QCOMPARE(text.section(QLatin1Char('\n'), 0, int(expected.count('\n')) - 1) + "\n",
                 expected);
    }

    void summaryCountsWhatTheRunWouldDo()
    {
        RunReport report;
        report.documents
                = {written("/in/a.docx", "/out/a.docx"),
                   {"/in/b/a.docx", "/out/a (2).docx", DocumentResult::Written, true, {"renamed"}},
                   {"/in/x.txt", "/out/x.txt", DocumentResult::Skipped, false, {"bad"}},
                   {"/in/c.docx", "/out/c.docx", DocumentResult::Failed, false, {"no"}}};
        // With an empty log no story lists appear. Both Written documents, the flagged one
        // included, count as would write, and only the flagged one counts towards the
        // numbered-name line.
        const QString text = DryRunReport(report, DryRunLog(), false);
        QVERIFY2(text.endsWith("\nDry run: nothing was written.\n"
                               "Would write: 2    Would skip: 1    Would fail: 1\n"
                               "1 would be written under a numbered name such as \"a (2).docx\": "
                               "an earlier document of this run has the same file name.\n"),
                 qPrintable(text));
        // Every document in list order.
        QVERIFY(text.indexOf("/in/a.docx") < text.indexOf("/in/b/a.docx"));
        QVERIFY(text.indexOf("/in/b/a.docx") < text.indexOf("/in/x.txt"));
        QVERIFY(text.indexOf("/in/x.txt") < text.indexOf("/in/c.docx"));
    }
};

QTEST_GUILESS_MAIN(TestDryRunReport)
#include "tst_dryrunreport.moc"
