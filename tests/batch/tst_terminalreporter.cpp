/*
 * Checks what TerminalReporter writes to a std::FILE stream. Message texts have their line breaks
 * turned into newlines and questions get a fixed Yes. In the mode the second test enables, with a
 * width of 45, progress is a single line redrawn in place.
 */
#include "messages.h"
#include "terminalreporter.h"

#include <QTest>

#include <cstdio>

namespace {

// Everything written to a temporary stream so far.
QString contentsOf(std::FILE *stream)
{
    // Flushes so buffered output reaches the file, reads it from the start, then seeks back to the
    // end so later writes append.
    std::fflush(stream);
    const long size = std::ftell(stream);
    std::rewind(stream);
    QByteArray bytes(size, '\0');
    const size_t read = std::fread(bytes.data(), 1, size_t(size), stream);
    bytes.truncate(qsizetype(read));
    std::fseek(stream, 0, SEEK_END);
    return QString::fromLocal8Bit(bytes);
}

} // namespace

class TestTerminalReporter : public QObject
{
    Q_OBJECT

private slots:
    void messagesAreWrittenWithNewlinesAndNeverAsk()
    {
        std::FILE *stream = std::tmpfile();
        // With the second argument false, the progress calls below add nothing to the stream.
        TerminalReporter reporter(stream, false);
        reporter.messageBox("a.docx is protected. \r\n\r\nPlease remove read-only protection",
                            MessageButtons::Ok, MessageIcon::None, ApplicationTitle());
        // Both \r\n and a lone \r become \n, and a title other than ApplicationTitle() is printed
        // first, followed by a colon.
        reporter.messageBox("Disk full\r\nin here at line 100\r\rPlease email", MessageButtons::Ok,
                            MessageIcon::Warning, "Application Error");
        QCOMPARE(reporter.messageBox("Proceed?", MessageButtons::YesNo, MessageIcon::None,
                                     ApplicationTitle()),
                 MessageAnswer::Yes);
        reporter.setProgressValue(50);
        reporter.setProgressText("Processing: a.docx");
        QCOMPARE(contentsOf(stream),
                 QString("a.docx is protected. \n\nPlease remove read-only protection\n"
                         "Application Error:\nDisk full\nin here at line 100\n\nPlease email\n"
                         "Proceed?\n(Answered Yes: folioquill-batch does not ask.)\n"));
        std::fclose(stream);
    }

    void progressIsOneLineRedrawnInPlaceAndClearedForMessages()
    {
        std::FILE *stream = std::tmpfile();
        // Width 45 cuts the line after a-ve, at 44 characters, and 50 fills 10 of the bar's 20
        // cells. Each draw starts with \r and the erase-to-end-of-line escape.
        TerminalReporter reporter(stream, true, 45);
        reporter.setProgressValue(50);
        reporter.setProgressText("Processing: a-very-long-document-name.docx");
        reporter.messageBox("Done.", MessageButtons::Ok, MessageIcon::None, ApplicationTitle());
        const QString written = contentsOf(stream);
        QVERIFY(written.contains("\r\x1b[K[##########..........]  50% Processing: a-ve"));
        QVERIFY2(!written.contains("a-very-long"), "cut to the terminal's width");
        // The message first clears the bar's line, and the bar is drawn again after it.
        QVERIFY(written.endsWith("\r\x1b[KDone.\n\r\x1b[K[##########..........]  50% "
                                 "Processing: a-ve"));
        std::fclose(stream);
    }
};

QTEST_GUILESS_MAIN(TestTerminalReporter)
#include "tst_terminalreporter.moc"
