/*
 * Lets the command reuse the desktop's folder walk: no events to pump, errors printed to standard
 * error, and every entry found gathered into a list that FindDocuments returns. Both functions
 * build the same "*.<extension>" pattern, so a name MatchesExtension accepts is one the walk would
 * also find.
 */
#include "folderwalk.h"

#include "addfolder.h"
#include "errorreport.h"
#include "filepattern.h"
#include "localfilesystem.h"

#include <QTextStream>

namespace {

// The command has no window to keep alive while it walks.
class NoEvents : public EventPump
{
public:
    void processPendingMessages() override { }
};

class StandardErrorReport : public ErrorReport
{
public:
    void showErrorReport(const QString &location, int line, const QString &description) override
    {
        // Report texts break lines with CR LF or bare CR; both become "\n" before printing.
        QTextStream(stderr) << ErrorReportText(location, line, description)
                                       .replace("\r\n", "\n")
                                       .replace('\r', '\n')
                            << '\n';
    }
};

class CollectedDocuments : public DocumentList
{
public:
    void append(const QString &entry) override { entries.append(entry); }
    int count() const override { return int(entries.size()); }
    // Positions count from 1: entryText(1) is the first entry.
    QString entryText(int position) const override { return entries.at(position - 1); }

    QStringList entries;
};

QString patternFor(const QString &extension)
{
    return "*." + extension;
}

} // namespace

bool MatchesExtension(const QString &fileName, const QString &extension)
{
    return FilePattern(patternFor(extension)).matches(fileName);
}

QStringList FindDocuments(const QString &folder, const QString &extension)
{
    LocalFileSystem fileSystem;
    NoEvents events;
    StandardErrorReport errors;
    CollectedDocuments documents;
    AddFolder(fileSystem, events, errors)
            .appendDocumentsInTree(documents, folder, patternFor(extension));
    return documents.entries;
}
