/*
 * Wraps the real Dialogs for a run. beginRun clears what was seen and hidden, and beginDocument
 * sets the names to mask. While a document is current, messageBox records each Ok message and
 * groups it by kind: the first of a kind is shown, a repeat offers hiding, and a hidden kind only
 * goes into the record. endDocument hands the record back; the other dialogs pass straight
 * through.
 */
#include "runmessages.h"

#include "paths.h"

#include <algorithm>

RunMessages::RunMessages(Dialogs &dialogs)
    : m_dialogs(dialogs)
{
}

void RunMessages::beginRun()
{
    m_inDocument = false;
    m_messages.clear();
    m_seen.clear();
    m_hidden.clear();
}

void RunMessages::beginDocument(const QString &sourcePath, const QString &outputPath)
{
    m_inDocument = true;
    m_messages.clear();
    m_documentNames = {sourcePath, outputPath, FileNameOf(sourcePath), FileNameOf(outputPath)};
    // Empty paths or names are dropped; they name nothing to take out of a message.
    m_documentNames.removeAll(QString());
    // Longest first, so "/in/a.docx" is masked whole; if its file name "a.docx" went first, it
    // would be replaced inside the path and the path would no longer match.
    std::sort(m_documentNames.begin(), m_documentNames.end(),
              [](const QString &a, const QString &b) { return a.size() > b.size(); });
}

QStringList RunMessages::endDocument()
{
    m_inDocument = false;
    return std::exchange(m_messages, {});
}

QString RunMessages::kindOf(const QString &text) const
{
    QString kind = text;
    for (const QString &name : m_documentNames)
        kind.replace(name, QStringLiteral("\x01"));
    return kind;
}

MessageAnswer RunMessages::messageBox(const QString &text, MessageButtons buttons, MessageIcon icon,
                                      const QString &title)
{
    // Messages with other buttons, and messages outside a document, reach the user unrecorded and
    // unfiltered.
    if (!m_inDocument || buttons != MessageButtons::Ok)
        return m_dialogs.messageBox(text, buttons, icon, title);
    m_messages.append(text);
    const QString kind = kindOf(text);
    if (m_hidden.contains(kind))
        return MessageAnswer::Ok;
    if (!m_seen.contains(kind)) {
        m_seen.insert(kind);
        return m_dialogs.messageBox(text, buttons, icon, title);
    }
    // The real dialog tells whether the user ticked the box; true adds the kind to m_hidden.
    if (m_dialogs.repeatedMessage(text, icon, title))
        m_hidden.insert(kind);
    return MessageAnswer::Ok;
}

bool RunMessages::repeatedMessage(const QString &text, MessageIcon icon, const QString &title)
{
    // The message is filed like any other; false because hiding is decided inside messageBox.
    messageBox(text, MessageButtons::Ok, icon, title);
    return false;
}

QString RunMessages::inputBox(const QString &prompt, const QString &title,
                              const QString &defaultAnswer)
{
    return m_dialogs.inputBox(prompt, title, defaultAnswer);
}

QStringList RunMessages::openFileNames(const OpenFileRequest &request)
{
    return m_dialogs.openFileNames(request);
}

QString RunMessages::browseForFolder(const QString &prompt, const QString &initialFolder)
{
    return m_dialogs.browseForFolder(prompt, initialFolder);
}

std::optional<std::int32_t> RunMessages::chooseColor(std::int32_t initial)
{
    return m_dialogs.chooseColor(initial);
}

QString RunMessages::saveFileName(const QString &title, const QString &suggestedPath,
                                  const QString &filter)
{
    return m_dialogs.saveFileName(title, suggestedPath, filter);
}
