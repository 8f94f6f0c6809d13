#pragma once

#include <QString>

// What the document intakes need from outside the document list: the main window, the
// settings store, the dialogs, the shell and the error report. Each is a small interface
// so the intakes run headless in tests; the application wires in the real ones.

// Lets the user interface handle pending events during long loops, so the window stays
// responsive. Called often: implementations should be cheap when little is pending.
class EventPump
{
public:
    virtual ~EventPump() = default;
    virtual void processPendingMessages() = 0;
};

// The uniform failure message of the user-level procedures: the location text names the
// procedure, the line the last numbered step reached. Returns when the user closed it.
class ErrorReport
{
public:
    virtual ~ErrorReport() = default;
    virtual void showErrorReport(const QString &location, int line, const QString &description) = 0;
};

// The program's per-user settings under its fixed application and section names.
class IntakeSettings
{
public:
    virtual ~IntakeSettings() = default;
    // The stored text, or defaultValue when the key is absent; a stored empty text comes
    // back empty.
    virtual QString GetSetting(const QString &key, const QString &defaultValue) = 0;
    virtual void SaveSetting(const QString &key, const QString &value) = 0;
};

// The modal questions the intakes ask, owned by the main window.
class IntakeDialogs
{
public:
    virtual ~IntakeDialogs() = default;
    // The typed answer, or the empty text when the user cancelled. Line breaks in the
    // prompt are bare carriage returns.
    virtual QString InputBox(const QString &prompt, const QString &title,
                             const QString &defaultAnswer)
            = 0;
    // The chosen folder as the platform's chooser returns it, or the empty text when the
    // user cancelled. The chooser opens on initialFolder when that exists.
    virtual QString BrowseForFolder(const QString &title, const QString &initialFolder) = 0;
    // A question with the buttons Yes and No and no icon; true for Yes.
    virtual bool askYesNo(const QString &question, const QString &title) = 0;
};

// The main window's pointer, which doubles as the program's busy indication: while it is
// the hourglass, removing and clearing list entries does nothing.
class BusyPointer
{
public:
    virtual ~BusyPointer() = default;
    virtual void setBusy(bool busy) = 0;
};

// The platform shell's "show this folder in the file manager".
class FolderShell
{
public:
    virtual ~FolderShell() = default;
    virtual void openFolder(const QString &path) = 0;
};
