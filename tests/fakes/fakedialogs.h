#pragma once

#include "dialogs.h"

#include <QList>
#include <QString>

#include <functional>

// Records every message box and answers Yes/No questions from a script (Yes when the script
// has run out).
class FakeDialogs : public Dialogs
{
public:
    struct Shown
    {
        QString text;
        MessageButtons buttons;
        MessageIcon icon;
        QString title;
    };

    MessageAnswer messageBox(const QString &text, MessageButtons buttons, MessageIcon icon,
                             const QString &title) override
    {
        shown.append({text, buttons, icon, title});
        if (onShow)
            onShow();
        if (buttons == MessageButtons::Ok)
            return MessageAnswer::Ok;
        return answers.isEmpty() ? MessageAnswer::Yes : answers.takeFirst();
    }

    QStringList texts() const
    {
        QStringList result;
        for (const Shown &message : shown)
            result.append(message.text);
        return result;
    }

    QList<Shown> shown;
    QList<MessageAnswer> answers;
    std::function<void()> onShow; // runs while a box is "open"
};
