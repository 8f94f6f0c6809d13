#pragma once

#include "dialogs.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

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
        bool offeredToHide = false; // with "Do not show this again during this run"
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

    bool repeatedMessage(const QString &text, MessageIcon icon, const QString &title) override
    {
        shown.append({text, MessageButtons::Ok, icon, title, true});
        if (onShow)
            onShow();
        return hideAnswers.isEmpty() ? false : hideAnswers.takeFirst();
    }

    QString saveFileName(const QString &title, const QString &suggestedPath,
                         const QString &filter) override
    {
        saveRequests.append({title, suggestedPath, filter});
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }

    QStringList texts() const
    {
        QStringList result;
        for (const Shown &message : shown)
            result.append(message.text);
        return result;
    }

    // The choosers answer from their scripts, one answer per showing; an empty script
    // answers as Cancel does.
    QString inputBox(const QString &prompt, const QString &title,
                     const QString &defaultAnswer) override
    {
        inputRequests.append({prompt, title, defaultAnswer});
        return inputAnswers.isEmpty() ? QString() : inputAnswers.takeFirst();
    }

    QStringList openFileNames(const OpenFileRequest &request) override
    {
        openRequests.append(request);
        return openAnswers.isEmpty() ? QStringList() : openAnswers.takeFirst();
    }

    QString browseForFolder(const QString &prompt, const QString &initialFolder) override
    {
        folderRequests.append({prompt, initialFolder});
        return folderAnswers.isEmpty() ? QString() : folderAnswers.takeFirst();
    }

    std::optional<std::int32_t> chooseColor(std::int32_t initial) override
    {
        colorRequests.append(initial);
        return colorAnswers.isEmpty() ? std::nullopt : colorAnswers.takeFirst();
    }

    QList<Shown> shown;
    QList<MessageAnswer> answers;
    QList<bool> hideAnswers; // ticks of "Do not show this again", one per offer
    QStringList saveAnswers;
    QList<QStringList> saveRequests; // title, suggested path, filter
    std::function<void()> onShow;    // runs while a box is "open"

    QStringList inputAnswers;
    QList<QStringList> inputRequests; // prompt, title, default answer
    QList<QStringList> openAnswers;
    QList<OpenFileRequest> openRequests;
    QStringList folderAnswers;
    QList<QPair<QString, QString>> folderRequests; // prompt, initial folder
    QList<std::optional<std::int32_t>> colorAnswers;
    QList<std::int32_t> colorRequests;
};
