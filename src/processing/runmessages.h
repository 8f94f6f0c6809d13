#pragma once

#include "dialogs.h"

#include <QSet>
#include <QString>
#include <QStringList>

// The messages of a run: passes every message on to the user and keeps those shown while
// a document is processed for the run's report. A message that comes again for another
// document (the same text but for the document's name) offers "Do not show this again
// during this run"; once ticked, that message only goes into the report until the run ends.
class RunMessages : public Dialogs
{
public:
    explicit RunMessages(Dialogs &dialogs);

    // Forgets what earlier runs showed and hid.
    void beginRun();
    // Messages from now on are about this document.
    void beginDocument(const QString &sourcePath, const QString &outputPath);
    // The messages about the current document, which stops being current.
    QStringList endDocument();

    MessageAnswer messageBox(const QString &text, MessageButtons buttons, MessageIcon icon,
                             const QString &title) override;
    bool repeatedMessage(const QString &text, MessageIcon icon, const QString &title) override;
    QString inputBox(const QString &prompt, const QString &title,
                     const QString &defaultAnswer) override;
    QStringList openFileNames(const OpenFileRequest &request) override;
    QString browseForFolder(const QString &prompt, const QString &initialFolder) override;
    std::optional<std::int32_t> chooseColor(std::int32_t initial) override;
    QString saveFileName(const QString &title, const QString &suggestedPath,
                         const QString &filter) override;

private:
    // The message with the current document's paths and names taken out.
    QString kindOf(const QString &text) const;

    Dialogs &m_dialogs;
    bool m_inDocument = false;
    QStringList m_documentNames; // longest first
    QStringList m_messages;
    QSet<QString> m_seen;
    QSet<QString> m_hidden;
};
