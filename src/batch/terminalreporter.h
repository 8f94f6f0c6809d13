#pragma once

#include "batchinterfaces.h"
#include "dialogs.h"

#include <QString>

#include <cstdio>

// Shows a run on standard error: every message as text, and, on a terminal, the progress
// as one line that is redrawn in place. Questions are never asked: a Yes/No question is
// printed and answered Yes, as the command has no one to ask.
class TerminalReporter : public Dialogs, public BatchView
{
public:
    explicit TerminalReporter(std::FILE *stream, bool drawProgress, int columns = 80);

    MessageAnswer messageBox(const QString &text, MessageButtons buttons, MessageIcon icon,
                             const QString &title) override;

    void setProgressValue(int percent) override;
    void setProgressText(const QString &text) override;
    void setBusyPointer(bool busy) override;
    void processEvents() override;
    // "Done.", the counts, and each document that was not simply written, with why.
    void showSummary(const RunReport &report) override;

    int messagesShown() const { return m_messages; }

private:
    void drawProgressLine();
    void clearProgressLine();
    void write(const QString &text);

    std::FILE *m_stream;
    bool m_drawProgress;
    int m_columns;
    int m_percent = 0;
    QString m_label;
    bool m_lineShown = false;
    int m_messages = 0;
};
