/*
 * Writes a run to a stream: messages and the summary as plain text and, when drawing is on, a
 * progress bar on one line redrawn with a carriage return and an erase-line escape. Each message
 * first clears the bar and redraws it afterwards, so text never lands on the bar's line;
 * m_lineShown records whether a bar is on screen.
 */
#include "terminalreporter.h"

#include "errorreport.h"
#include "messages.h"

#include <QCoreApplication>

#include <thread>

namespace {

// Message texts use CR LF pairs and bare CRs as line breaks.
QString withNewlines(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

TerminalReporter::TerminalReporter(std::FILE *stream, bool drawProgress, int columns)
    : m_stream(stream)
    , m_drawProgress(drawProgress)
    , m_columns(columns)
{
}

MessageAnswer TerminalReporter::messageBox(const QString &text, MessageButtons buttons,
                                           MessageIcon /*icon*/, const QString &title)
{
    clearProgressLine();
    ++m_messages;
    QString shown;
    // The title is printed only when it is not the application's own.
    if (title != ApplicationTitle())
        shown = title + QStringLiteral(":\n");
    shown += withNewlines(text) + QLatin1Char('\n');
    if (buttons == MessageButtons::YesNo)
        shown += QStringLiteral("(Answered Yes: folioquill-batch does not ask.)\n");
    write(shown);
    drawProgressLine();
    return buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
}

void TerminalReporter::setProgressValue(int percent)
{
    m_percent = percent;
    drawProgressLine();
}

void TerminalReporter::setProgressText(const QString &text)
{
    m_label = text;
    // The run resets the bar to 0 when it ends; the line then goes away.
    if (m_percent == 0)
        clearProgressLine();
    else
        drawProgressLine();
}

void TerminalReporter::setBusyPointer(bool) { }

void TerminalReporter::processEvents()
{
    QCoreApplication::processEvents();
    // Yields the thread as well, giving workers time while the caller waits.
    std::this_thread::yield();
}

void TerminalReporter::showSummary(const RunReport &report)
{
    clearProgressLine();
    ++m_messages;
    write(report.details(false));
}

void TerminalReporter::drawProgressLine()
{
    // At 0 percent or below no bar is drawn.
    if (!m_drawProgress || m_percent <= 0)
        return;
    constexpr int BarWidth = 20;
    // At 45 percent: 45 * 20 / 100 = 9 '#' and 11 '.', then " 45%" right-aligned in three places
    // and the label.
    const int filled = m_percent * BarWidth / 100;
    QString line = QStringLiteral("[%1%2] %3% %4")
                           .arg(QString(filled, QLatin1Char('#')),
                                QString(BarWidth - filled, QLatin1Char('.')))
                           .arg(m_percent, 3)
                           .arg(m_label);
    // Kept below the full width so the line does not wrap, which would leave the carriage return
    // unable to reach its start.
    if (line.size() > m_columns - 1)
        line.truncate(m_columns - 1);
    write(QStringLiteral("\r\x1b[K") + line);
    m_lineShown = true;
}

void TerminalReporter::clearProgressLine()
{
    if (!m_lineShown)
        return;
    write(QStringLiteral("\r\x1b[K"));
    m_lineShown = false;
}

void TerminalReporter::write(const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), m_stream);
    std::fflush(m_stream);
}
