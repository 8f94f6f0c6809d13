/*
 * Shows the outcome of a run: the report's trimmed summary as plain wrapped text, above its
 * details in a read-only, fixed-width, unwrapped box. Two action buttons copy the details or save
 * them. The details are copied into m_text once, and both the clipboard and the saved file take
 * that text.
 */
#include "runsummarydialog.h"

#include "dialogs.h"
#include "messages.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

RunSummaryDialog::RunSummaryDialog(const RunReport &report, Dialogs &dialogs, QWidget *parent)
    : QDialog(parent)
    , m_dialogs(dialogs)
    , m_text(report.details())
{
    setObjectName(QStringLiteral("RunSummary"));
    setWindowTitle(ApplicationTitle());

    auto *summary = new QLabel(report.summary().trimmed(), this);
    summary->setObjectName(QStringLiteral("Summary"));
    summary->setTextFormat(Qt::PlainText);
    summary->setWordWrap(true);

    auto *caption = new QLabel(QStringLiteral("&Report:"), this);
    m_report = new QPlainTextEdit(m_text, this);
    m_report->setObjectName(QStringLiteral("Report"));
    m_report->setReadOnly(true);
    m_report->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_report->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The buddy lets the mnemonic from the & in "&Report:" move focus into the report box.
    caption->setBuddy(m_report);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    QPushButton *copy
            = buttons->addButton(QStringLiteral("&Copy Report"), QDialogButtonBox::ActionRole);
    QPushButton *save
            = buttons->addButton(QStringLiteral("&Save Report..."), QDialogButtonBox::ActionRole);
    copy->setObjectName(QStringLiteral("CopyReport"));
    save->setObjectName(QStringLiteral("SaveReport"));
    // Enter presses OK and closes the dialog, not one of the two action buttons.
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(copy, &QPushButton::clicked, this, &RunSummaryDialog::copyReport);
    connect(save, &QPushButton::clicked, this, &RunSummaryDialog::saveReport);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(summary);
    layout->addWidget(caption);
    // Stretch factor 1 gives the report box all the height gained when the dialog grows.
    layout->addWidget(m_report, 1);
    layout->addWidget(buttons);
    resize(620, 400);
}

void RunSummaryDialog::copyReport()
{
    QGuiApplication::clipboard()->setText(m_text);
}

void RunSummaryDialog::saveReport()
{
    const QString path = m_dialogs.saveFileName(
            QStringLiteral("Save Report"),
            QDir::home().filePath(QStringLiteral("folioquill-report.txt")),
            QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*"));
    // With no path chosen, nothing is written and no message is shown.
    if (path.isEmpty())
        return;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier file at path as it was.
    QSaveFile file(path);
    const QByteArray bytes = m_text.toUtf8();
    // A failed open, a short write or a failed commit each falls through to the message. Text mode
    // writes each \n as the platform's line end.
    if (file.open(QIODevice::WriteOnly | QIODevice::Text) && file.write(bytes) == bytes.size()
        && file.commit())
        return;
    ShowMessage(m_dialogs,
                QStringLiteral("The report could not be saved as %1: %2.")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
}
