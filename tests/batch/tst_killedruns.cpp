/*
 * Runs the batch program to completion in two reference folders to learn the two states each
 * document may reach besides its original. It then repeatedly starts the program on fresh copies
 * in a work folder and kills it after a random delay of up to one complete run's length. After
 * each kill every document is classified against the recorded bytes and entries, and temporary
 * files are counted. A final uninterrupted run must turn every document into the result and remove
 * all temporary files; the member maps are filled once by initTestCase and only read afterwards.
 */
#include "docxfixture.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

// folioquill-batch --overwrite killed at random moments: every document must afterwards be
// the original, the header-only intermediate (the header step saves before the footer
// step starts) or the finished result, and the next complete run leaves no temporary file.
class TestKilledRuns : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QStringList m_documents;                   // relative to a run's folder
    std::map<QString, std::string> m_original; // bytes
    // Parsed entries of each document after a header-only run and after a full run, keyed like
    // m_documents.
    std::map<QString, fixture::Entries> m_intermediate, m_result;
    // Length of the full reference run, which is the upper bound of the random delay before a
    // kill.
    qint64 m_runMilliseconds = 0;

    QString folder(const QString &name) const { return m_dir.filePath(name); }
    static QStringList headerAndFooter()
    {
        return {"--header-text", "Header after a crash", "--footer-text", "Footer after a crash"};
    }
    QProcess *startBatch(const QStringList &story, const QString &folderPath);
    bool runToEnd(const QStringList &story, const QString &folderPath);
    void restoreOriginals(const QString &folderPath) const;
    QStringList temporaryFilesIn(const QString &folderPath) const;
    QString stateOf(const QString &file, const QString &relative) const;
private slots:
    void initTestCase();
    void everyDocumentIsWholeAfterAKillAndLitterGoesAtTheNextRun();
};

namespace {

// Builds a package whose only paragraph is the given text, so each document's parts differ,
// followed by an empty section properties element.
fixture::Entries document(const std::string &text, size_t pictureBytes)
{
    auto entries = fixture::document("<w:p><w:r><w:t>" + text
                                     + "</w:t></w:r></w:p><w:sectPr></w:sectPr>");
    if (pictureBytes > 0) {
        // Incompressible, so the copy and the flush of a save take a while to kill into.
        std::string noise(pictureBytes, '\0');
        // Each byte takes the low eight bits of a fresh random value.
        for (char &c : noise)
            c = char(QRandomGenerator::global()->generate() & 0xFF);
        entries["word/media/noise.bin"] = noise;
    }
    return entries;
}

// A file libzip cannot read, such as a half-written archive, becomes an empty map. The references
// are checked non-empty, so stateOf then reports damaged.
fixture::Entries entriesOf(const QString &file)
{
    try {
        return fixture::read(file.toStdString());
    } catch (...) {
        return {};
    }
}

} // namespace

// The caller must wait for the returned process and delete it; it is also parented to this object.
// Both output channels go to the null device, and standard input is closed at once so reads from
// it see end of file.
QProcess *TestKilledRuns::startBatch(const QStringList &story, const QString &folderPath)
{
    auto *process = new QProcess(this);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", folder("config")); // no stored formats
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start(FOLIOQUILL_BATCH,
                   story + QStringList{"--extension", "docx", "--overwrite", folderPath});
    process->closeWriteChannel();
    return process;
}

// True only if the program finishes within 120 seconds, exits normally and returns 0. After a
// timeout, deleting the QProcess kills the still-running program.
bool TestKilledRuns::runToEnd(const QStringList &story, const QString &folderPath)
{
    QProcess *process = startBatch(story, folderPath);
    const bool ok = process->waitForFinished(120000)
            && process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    delete process;
    return ok;
}

// Writes the original bytes back over each document and touches no other file, so temporary files
// from earlier runs remain.
void TestKilledRuns::restoreOriginals(const QString &folderPath) const
{
    for (const QString &relative : m_documents)
        fixture::writeFile(QDir(folderPath).filePath(relative).toStdString(),
                           m_original.at(relative));
}

// Lists files whose names start with .~fq anywhere under the folder, subfolders included.
// QDir::Hidden is needed because such dot-named files count as hidden.
QStringList TestKilledRuns::temporaryFilesIn(const QString &folderPath) const
{
    QStringList found;
    QDirIterator it(folderPath, {".~fq*"}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

// The original is matched byte for byte. The other two states are matched by entry contents, so an
// archive laid out differently but holding the same parts still counts.
QString TestKilledRuns::stateOf(const QString &file, const QString &relative) const
{
    if (fixture::readFile(file.toStdString()) == m_original.at(relative))
        return "original";
    const auto entries = entriesOf(file);
    if (entries == m_intermediate.at(relative))
        return "intermediate";
    if (entries == m_result.at(relative))
        return "result";
    return "damaged";
}

void TestKilledRuns::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString originals = folder("originals");
    QVERIFY(QDir().mkpath(originals + "/sub"));
    // 3u << 20, 2u << 20 and 1u << 20 give 3, 2 and 1 MiB of filler; the other three documents
    // have none.
    const std::vector<std::pair<QString, size_t>> documents = {
            {"a.docx", 0},     {"b.docx", 3u << 20},     {"c.docx", 0}, {"sub/d.docx", 2u << 20},
            {"sub/e.docx", 0}, {"sub/f.docx", 1u << 20},
    };
    for (const auto &[name, pictureBytes] : documents) {
        m_documents << name;
        const std::string path = QDir(originals).filePath(name).toStdString();
        fixture::write(document(name.toStdString(), pictureBytes), path);
        m_original[name] = fixture::readFile(path);
    }

    // The two states a document may reach besides its original.
    for (const auto &[name, story] :
         {std::pair{"intermediate",
                    QStringList{"--header-text", "Header after a crash", "--no-footer"}},
          std::pair{"result", headerAndFooter()}}) {
        // Each reference folder starts from the originals and gets one complete run; --no-footer
        // gives the header-only state.
        const QString reference = folder(name);
        QVERIFY(QDir().mkpath(reference + "/sub"));
        restoreOriginals(reference);
        QElapsedTimer timer;
        timer.start();
        QVERIFY2(runToEnd(story, reference), name);
        // Only the full run's duration bounds the kill delays.
        if (QString(name) == "result")
            m_runMilliseconds = timer.elapsed();
        for (const QString &relative : m_documents) {
            auto &states = QString(name) == "result" ? m_result : m_intermediate;
            states[relative] = entriesOf(QDir(reference).filePath(relative));
            QVERIFY(!states[relative].empty());
        }
    }
    // The two states must differ, or a document found after a kill could not be told apart.
    for (const QString &relative : m_documents)
        QVERIFY2(m_intermediate.at(relative) != m_result.at(relative), qPrintable(relative));
}

void TestKilledRuns::everyDocumentIsWholeAfterAKillAndLitterGoesAtTheNextRun()
{
    // FOLIOQUILL_KILLS sets the number of kills when it is positive; otherwise there are 60.
    const int kills = qEnvironmentVariableIntValue("FOLIOQUILL_KILLS") > 0
            ? qEnvironmentVariableIntValue("FOLIOQUILL_KILLS")
            : 60;
    const QString work = folder("work");
    QVERIFY(QDir().mkpath(work + "/sub"));
    std::map<QString, int> states;
    int checked = 0;
    int killsWithLitter = 0;
    int litter = 0;
    for (int kill = 0; kill < kills; ++kill) {
        restoreOriginals(work); // what crashed runs left stays, for the next run to clear
        QProcess *process = startBatch(headerAndFooter(), work);
        QVERIFY(process->waitForStarted());
        // bounded(m + 1) picks 0 to m milliseconds inclusive, so a kill may land before any work
        // or near the run's end.
        QThread::msleep(QRandomGenerator::global()->bounded(m_runMilliseconds + 1));
        // kill() ends the process with no chance to clean up, and waitForFinished reaps it before
        // the files are inspected.
        process->kill();
        process->waitForFinished();
        delete process;
        for (const QString &relative : m_documents) {
            const QString state = stateOf(QDir(work).filePath(relative), relative);
            QVERIFY2(state != "damaged",
                     qPrintable(relative + " after kill " + QString::number(kill)));
            ++states[state];
            ++checked;
        }
        // Counts the files this kill left; killsWithLitter goes up by one for each kill that left
        // any.
        const int found = int(temporaryFilesIn(work).size());
        litter += found;
        killsWithLitter += found > 0;
    }

    // A complete run over restored documents, plus whatever the kills left, must finish every
    // document and remove every temporary file.
    restoreOriginals(work);
    QVERIFY(runToEnd(headerAndFooter(), work));
    for (const QString &relative : m_documents)
        QCOMPARE(stateOf(QDir(work).filePath(relative), relative), QString("result"));
    QCOMPARE(temporaryFilesIn(work), QStringList());

    qInfo("%d kills over runs of about %lld ms; %d documents checked: %d original, %d "
          "intermediate, %d result; %d temporary files seen after %d of the kills, none after "
          "the next complete run",
          kills, m_runMilliseconds, checked, states["original"], states["intermediate"],
          states["result"], litter, killsWithLitter);
}

QTEST_GUILESS_MAIN(TestKilledRuns)
#include "tst_killedruns.moc"
