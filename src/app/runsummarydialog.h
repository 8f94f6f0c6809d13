#pragma once

#include "runreport.h"

#include <QDialog>

class Dialogs;
class QPlainTextEdit;

// The end of a run: "Done." with how many documents were written, skipped and failed, and
// the report of which ones and why, which the user can copy or save as a text file.
class RunSummaryDialog : public QDialog
{
    Q_OBJECT

public:
    // dialogs asks where to save the report and shows what went wrong doing it.
    RunSummaryDialog(const RunReport &report, Dialogs &dialogs, QWidget *parent = nullptr);

    QString reportText() const { return m_text; }

    // "Copy Report": the whole report onto the clipboard as plain text.
    void copyReport();
    // "Save Report...": asks for a file and writes the report there.
    void saveReport();

private:
    Dialogs &m_dialogs;
    QString m_text;
    QPlainTextEdit *m_report = nullptr;
};
