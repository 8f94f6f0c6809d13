/*
 * Recording and scripted fakes for the intake services. Each override appends its arguments to
 * public members or bumps a counter, and the scripted ones return answer fields that the test sets
 * beforehand. After a run, the test reads these members to check which calls were made, in what
 * order and with what arguments.
 */
#pragma once

#include "documentlist.h"
#include "intakeservices.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <vector>

// Scripted and recording stand-ins for what the intakes get from the window, the settings
// store, the dialogs and the shell.

class StringListDocumentList : public DocumentList
{
public:
    void append(const QString &entry) override { entries.append(entry); }
    int count() const override { return int(entries.size()); }
    // Positions are 1-based: position 1 reads entries[0], so 0 or anything past count() is out of
    // range for at().
    QString entryText(int position) const override { return entries.at(position - 1); }

    // Entries are kept in append order.
    QStringList entries;
};

class CountingEventPump : public EventPump
{
public:
    // Only the number of calls is recorded.
    void processPendingMessages() override { ++calls; }
    int calls = 0;
};

class RecordingErrorReport : public ErrorReport
{
public:
    struct Report
    {
        QString location;
        int line;
        QString description;
    };

    void showErrorReport(const QString &location, int line, const QString &description) override
    {
        // Reports are kept in call order, one for each call.
        reports.push_back({location, line, description});
    }
    std::vector<Report> reports;
};

class MemorySettings : public IntakeSettings
{
public:
    QString GetSetting(const QString &key, const QString &defaultValue) override
    {
        // A key that was never saved returns the caller's default, and that default is not stored.
        return values.value(key, defaultValue);
    }
    void SaveSetting(const QString &key, const QString &value) override
    {
        values.insert(key, value);
        // saves counts every call, including a repeat write of the same value.
        ++saves;
    }
    QMap<QString, QString> values;
    int saves = 0;
};

class ScriptedDialogs : public IntakeDialogs
{
public:
    QString InputBox(const QString &prompt, const QString &title,
                     const QString &defaultAnswer) override
    {
        inputPrompts.append(prompt);
        inputTitles.append(title);
        inputDefaults.append(defaultAnswer);
        // Every call returns the same inputAnswer whatever the prompt. The three recorded lists
        // grow together, so index i in each describes call i.
        return inputAnswer;
    }
    QString BrowseForFolder(const QString &title, const QString &initialFolder) override
    {
        browseTitles.append(title);
        browseStartFolders.append(initialFolder);
        return browseAnswer;
    }
    bool askYesNo(const QString &question, const QString &title) override
    {
        questions.append(question);
        questionTitles.append(title);
        // The answer defaults to false, so questions get "no" unless a test changes yesNoAnswer.
        return yesNoAnswer;
    }

    QString inputAnswer;
    QString browseAnswer;
    bool yesNoAnswer = false;
    QStringList inputPrompts, inputTitles, inputDefaults;
    QStringList browseTitles, browseStartFolders;
    QStringList questions, questionTitles;
};

class RecordingBusyPointer : public BusyPointer
{
public:
    // Each call is recorded in order, so a test can check that busy was set to true and later back
    // to false.
    void setBusy(bool busy) override { changes.push_back(busy); }
    std::vector<bool> changes;
};

class RecordingFolderShell : public FolderShell
{
public:
    // Opened paths are recorded in call order, duplicates included.
    void openFolder(const QString &path) override { opened.append(path); }
    QStringList opened;
};
