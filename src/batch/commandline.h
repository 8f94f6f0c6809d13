#pragma once

#include "batchinterfaces.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// What the command line asks for one story. Format values left out come from the values
// the desktop program's format dialogs stored, else the defaults.
struct StoryRequest
{
    StorySource source = StorySource::None;
    QString text;
    QString templatePath;
    bool clearFirst = false;
    bool startOnNewLine = false;
    std::optional<QString> fontName;
    std::optional<QString> fontSize;
    std::optional<std::int32_t> color;
    std::optional<QString> style;
    std::optional<QString> alignment;
};

// Documents processed at a time unless --jobs says otherwise: one per processor.
int defaultJobs();
constexpr int maxJobs = 256;

struct BatchCommand
{
    StoryRequest header;
    StoryRequest footer;
    QString outputFolder; // empty in overwrite mode
    bool overwrite = false;
    QString extension = QStringLiteral("doc");
    QStringList inputs;
    int jobs = defaultJobs(); // documents processed at a time
    bool dryRun = false;      // report what a run would do, writing nothing
    StoryScope scope = StoryScope::FirstPage;

    const StoryRequest &request(Story story) const
    {
        return story == Story::Header ? header : footer;
    }
};

struct ParsedCommandLine
{
    enum class Outcome { Run, Help, UsageError };
    Outcome outcome = Outcome::UsageError;
    BatchCommand command;
    QString error; // for UsageError
};

// Exit statuses of the command.
namespace ExitStatus {
constexpr int AllWritten = 0;
constexpr int SomeFailed = 1;
constexpr int BadUsage = 2;
} // namespace ExitStatus

// Reads the arguments (the first is the program name). Never touches the file system.
ParsedCommandLine parseCommandLine(const QStringList &arguments);

// The text of --help.
QString helpText();
