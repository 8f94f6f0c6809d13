// Times the folder walk that lists one extension over a generated tree against find(1)
// over the same tree, in one run, with a warm cache.
//
//   bench_walk --tree DIR [--folders N] [--files N] [--runs N] [--extension EXT]

#include "addfolder.h"
#include "localfilesystem.h"
#include "qteventpump.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Collects walk results in memory; positions are one-based, so entryText(1) is the first entry
// appended.
class CollectingList : public DocumentList
{
public:
    void append(const QString &entry) override { m_entries.append(entry); }
    int count() const override { return int(m_entries.size()); }
    QString entryText(int position) const override { return m_entries.at(position - 1); }

private:
    QStringList m_entries;
};

// Errors are printed to stderr and the call returns, so the walk carries on past them.
class PrintingErrorReport : public ErrorReport
{
public:
    void showErrorReport(const QString &location, int line, const QString &description) override
    {
        std::fprintf(stderr, "%s at line %d: %s\n", qPrintable(location), line,
                     qPrintable(description));
    }
};

// Ten files per folder, in a mix a document folder might hold: three .docx, one each of
// .doc, .docm, .txt, .pdf, .xlsx, a "~$" owner file and a hidden copy.
const char *const fileNames[]
        = {"Report %1.docx",   "letter-%1.docx", "Minutes_%1.DOCX", "old %1.doc",
           "macro%1.docm",     "notes%1.txt",    "scan%1.pdf",      "sheet%1.xlsx",
           "~$Report %1.docx", ".hidden%1.docx"};

// A marker file ".complete" holding "folders files" lets a matching tree be reused across runs. A
// missing marker or different content removes the tree and builds it again. The marker is written
// last, so an interrupted generation leaves no marker and is rebuilt next time.
bool generateTree(const QString &root, int folders, int files)
{
    const QString marker = root + "/.complete";
    const QString expected = QString("%1 %2").arg(folders).arg(files);
    QFile markerFile(marker);
    if (markerFile.open(QIODevice::ReadOnly) && markerFile.readAll() == expected.toUtf8())
        return true;
    markerFile.close();
    if (QDir(root).exists() && !QDir(root).removeRecursively())
        return false;

    std::printf("Generating %d folders and %d files in %s\n", folders, files, qPrintable(root));
    // Folder 0 is the root; folder i hangs below folder (i - 1) / 10, so the tree is four
    // to five levels deep, names in mixed case.
    QStringList paths{root};
    // Folders 1 to 10 sit below the root and folders 11 to 20 below folder 1: i = 11 gives (11 -
    // 1) / 10 = 1. Odd i is named "Folder i" and even i "sub_i"; each parent is created before its
    // children.
    for (int i = 1; i < folders; ++i) {
        const QString name
                = (i % 2 ? QStringLiteral("Folder %1") : QStringLiteral("sub_%1")).arg(i);
        paths.append(paths.at((i - 1) / 10) + u'/' + name);
        if (!QDir().mkpath(paths.last()))
            return false;
    }
    // The root is created here as well because with folders == 1 the loop above creates nothing.
    if (!QDir().mkpath(root))
        return false;
    // File i goes into folder (i / 10) % folders, so ten consecutive files share a folder: i = 25
    // lands in folder 2. With 100000 files and 10000 folders each folder gets ten; more files wrap
    // around. Each file is created empty.
    for (int i = 0; i < files; ++i) {
        const QString name = QString::fromLatin1(fileNames[i % 10]).arg(i);
        QFile file(paths.at((i / 10) % folders) + u'/' + name);
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    return markerFile.open(QIODevice::WriteOnly) && markerFile.write(expected.toUtf8()) > 0;
}

// AddFolder and its collaborators are built before the timer starts, so only appendDocumentsInTree
// is timed; found receives the number of entries listed.
double walkSeconds(const QString &root, const QString &extension, int *found)
{
    LocalFileSystem fileSystem;
    QtEventPump events;
    PrintingErrorReport errors;
    AddFolder addFolder(fileSystem, events, errors);
    CollectingList list;
    QElapsedTimer timer;
    timer.start();
    addFolder.appendDocumentsInTree(list, root, QStringLiteral("*.") + extension);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    *found = list.count();
    return seconds;
}

double findSeconds(const QString &root, const QString &extension, int *found)
{
    QProcess find;
    find.setProgram("find");
    // -iname matches case-insensitively, and the trailing * also matches names that go on past the
    // extension, such as .docx in .docm-like names or hidden and "~$" files, so its count is names
    // printed rather than the walk's selection.
    find.setArguments({root, "-iname", "*." + extension + "*"});
    QElapsedTimer timer;
    timer.start();
    find.start();
    // A timeout of -1 waits for as long as find runs; the timed span also includes starting the
    // process.
    find.waitForFinished(-1);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    *found = int(find.readAllStandardOutput().count('\n'));
    return seconds;
}

// Takes the vector by value and sorts the copy; index size / 2 is the middle for an odd count and
// the upper middle for an even one. runs is at least 1, so it is never empty.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"tree", "Folder for the generated tree (kept between runs).", "dir"});
    parser.addOption({"folders", "Number of folders.", "n", "10000"});
    parser.addOption({"files", "Number of files.", "n", "100000"});
    parser.addOption({"runs", "Timed runs of each.", "n", "5"});
    parser.addOption({"extension", "Extension to list.", "ext", "docx"});
    parser.process(app);
    if (!parser.isSet("tree")) {
        std::fprintf(stderr, "--tree is required\n");
        return 2;
    }
    const QString root = QDir(parser.value("tree")).absolutePath();
    const int folders = parser.value("folders").toInt();
    const int files = parser.value("files").toInt();
    // Runs are clamped to at least 1 so median never indexes an empty vector.
    const int runs = std::max(1, parser.value("runs").toInt());
    const QString extension = parser.value("extension");
    // Folders must be at least 1 because file placement takes the index modulo folders.
    if (folders < 1 || files < 0 || !generateTree(root, folders, files)) {
        std::fprintf(stderr, "Cannot generate the tree in %s\n", qPrintable(root));
        return 1;
    }

    int walkFound = 0;
    int findFound = 0;
    // One untimed run of each comes first so both timed series start with the tree already in the
    // page cache.
    walkSeconds(root, extension, &walkFound); // warm the cache
    findSeconds(root, extension, &findFound);
    std::vector<double> walkTimes;
    std::vector<double> findTimes;
    // Walk and find alternate run by run, so both meet the cache and disk in similar states.
    for (int run = 0; run < runs; ++run) {
        walkTimes.push_back(walkSeconds(root, extension, &walkFound));
        findTimes.push_back(findSeconds(root, extension, &findFound));
    }
    const double walk = median(walkTimes);
    const double find = median(findTimes);
    std::printf("tree: %d folders, %d files; extension %s; median of %d runs\n", folders, files,
                qPrintable(extension), runs);
    std::printf("walk: %.3f s, %d documents listed\n", walk, walkFound);
    std::printf("find: %.3f s, %d names printed\n", find, findFound);
    // A ratio above 1 means the walk took longer than find; e.g. 0.30 s against 0.20 s prints
    // 1.50.
    std::printf("ratio walk/find: %.2f\n", walk / find);
    return 0;
}
