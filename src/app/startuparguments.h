#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the desktop program's command line asks for: the files and folders to list at start
// (a launcher passes what was dropped on it, "Open with" the chosen files), or a text to
// print instead of opening the window.
struct StartupArguments
{
    // Absolute, in command-line order; listed as a drop on the list would list them.
    QStringList paths;
    // Set when the program prints `text` and ends: 0 after --help or --version, 2 after
    // bad usage, as folioquill-batch does.
    std::optional<int> exitStatus;
    QString text;
};

// arguments as QCoreApplication::arguments() gives them, the program name first. Relative
// paths are taken from currentFolder; file:// addresses become local paths.
StartupArguments parseStartupArguments(const QStringList &arguments, const QString &currentFolder);
