#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// Modal questions and messages the logic shows the user. Kept behind an interface so the
// logic runs headless: tests record what would have been shown, the batch command writes
// it to stderr, the desktop program shows real message boxes.
enum class MessageButtons { Ok, YesNo };
enum class MessageIcon { None, Warning };
enum class MessageAnswer { Ok, Yes, No };

// What an Open dialog is asked to show.
struct OpenFileRequest
{
    QString title;
    // Pairs of description and pattern joined by bars: "Word Documents (*.do*)|*.do*|...".
    // The first pair is preselected.
    QString filter;
    QString initialFileName;
    bool multiSelect = false;
};

class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // Shows text under title and waits until the user has answered. Line breaks in text are
    // CR LF pairs or bare CRs and are shown as line breaks.
    virtual MessageAnswer messageBox(const QString &text, MessageButtons buttons, MessageIcon icon,
                                     const QString &title)
            = 0;

    // A message with an OK button that also offers "Do not show this again during this
    // run". True when the user ticked it. Without a user to ask it is a plain message.
    virtual bool repeatedMessage(const QString &text, MessageIcon icon, const QString &title)
    {
        messageBox(text, MessageButtons::Ok, icon, title);
        return false;
    }

    // The choosers below default to "cancelled", which is what an implementation without a
    // user to ask (the batch command) answers.

    // A file to write to; the empty text when the user cancelled. filter is a classic
    // "description|pattern|..." filter.
    virtual QString saveFileName(const QString &title, const QString &suggestedPath,
                                 const QString &filter)
    {
        Q_UNUSED(title);
        Q_UNUSED(suggestedPath);
        Q_UNUSED(filter);
        return {};
    }

    // A one-line question; the typed answer, or the empty text when the user cancelled.
    // Line breaks in prompt are bare CRs or CR LF pairs.
    virtual QString inputBox(const QString &prompt, const QString &title,
                             const QString &defaultAnswer)
    {
        Q_UNUSED(prompt);
        Q_UNUSED(title);
        Q_UNUSED(defaultAnswer);
        return {};
    }

    // The full paths the user chose, in the order the chooser gives them; empty when the
    // user cancelled.
    virtual QStringList openFileNames(const OpenFileRequest &request)
    {
        Q_UNUSED(request);
        return {};
    }

    // The chosen folder as the platform returns it (a root keeps its separator, other
    // folders come without one), or the empty text when the user cancelled. The chooser
    // shows initialFolder first when it exists.
    virtual QString browseForFolder(const QString &prompt, const QString &initialFolder)
    {
        Q_UNUSED(prompt);
        Q_UNUSED(initialFolder);
        return {};
    }

    // The colour the user chose, red in the low byte, then green, then blue; nothing when
    // the user cancelled. The dialog opens on initial.
    virtual std::optional<std::int32_t> chooseColor(std::int32_t initial)
    {
        Q_UNUSED(initial);
        return std::nullopt;
    }
};
