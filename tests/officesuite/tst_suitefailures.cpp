/*
 * Runs a batch over three copies of one legacy document with the real suite and stops or kills the
 * LibreOffice process once, around the second document. The checks are that the run reports only
 * that document, in plain words, and finishes the others with a newly started suite.
 * SignallingAutomation wraps the automation handed to RunBatchCommand: its Application forwards
 * calls to the inner application but routes Documents().Open through itself, where a path ending
 * in the victim name sends the signal before or after the real open. suiteProcesses finds the
 * processes to signal by scanning /proc for children of this process named soffice.bin. Output
 * goes to an in-memory stream and is checked with the written files and the suite starts.
 */
#include "batchcommand.h"
#include "commandline.h"
#include "engine.h"
#include "memoryclipboard.h"
#include "memorysettingsbackend.h"
#include "officesuite.h"
#include "settingsstore.h"
#include "terminalreporter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fstream>
#include <sys/types.h>
#include <unistd.h>

namespace {

// LibreOffice processes this test process started (through the suite under test).
std::vector<pid_t> suiteProcesses()
{
    std::vector<pid_t> found;
    for (const QString &entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const pid_t pid = pid_t(entry.toInt(&number));
        if (!number)
            continue;
        std::ifstream stat("/proc/" + entry.toStdString() + "/stat");
        std::string line;
        std::getline(stat, line);
        // pid (comm) state ppid ...
        const std::size_t close = line.rfind(')');
        // A process that ended during the scan leaves the line empty and is skipped here, as is
        // anything not named soffice.bin.
        if (close == std::string::npos || line.find("(soffice.bin)") == std::string::npos)
            continue;
        pid_t parent = 0;
        char state = 0;
        // The state field comes first, then the parent pid.
        std::istringstream(line.substr(close + 1)) >> state >> parent;
        // Only direct children of this process count, so LibreOffice instances started by other
        // processes are left alone.
        if (parent == getpid())
            found.push_back(pid);
    }
    return found;
}

enum class When { BeforeOpen, AfterOpen };

// The real automation, with LibreOffice sent a signal once when one document is opened:
// before the suite is asked to open it, or just after, while the run works on it.
class SignallingAutomation : public WordAutomation
{
public:
    SignallingAutomation(WordAutomation &inner, std::string victim, When when, int signal)
        : m_inner(inner)
        , m_victim(std::move(victim))
        , m_when(when)
        , m_signal(signal)
    {
    }

    std::unique_ptr<WordApplication> createApplication() override
    {
        // Wraps the inner application so that opening documents comes through this automation.
        return std::make_unique<Application>(m_inner.createApplication(), *this);
    }
    std::unique_ptr<WordApplication> attachToRunning() override
    {
        // An application reached by attaching is passed through unwrapped and is never signalled.
        return m_inner.attachToRunning();
    }
    void endRun() override { m_inner.endRun(); }

    int signalled() const { return m_signalled; }

private:
    class Application : public WordApplication, public WordDocuments
    {
    public:
        Application(std::unique_ptr<WordApplication> inner, SignallingAutomation &owner)
            : m_inner(std::move(inner))
            , m_owner(owner)
        {
        }
        std::string Name() override { return m_inner->Name(); }
        WordDocuments &Documents() override
        {
            // The inner Documents() is still called, and this object is returned so the following
            // Open comes here.
            m_inner->Documents();
            return *this;
        }
        WordDocument &ActiveDocument() override { return m_inner->ActiveDocument(); }
        WordWindow &ActiveWindow() override { return m_inner->ActiveWindow(); }
        void setDisplayAlerts(bool on) override { m_inner->setDisplayAlerts(on); }
        std::vector<std::string> FontNames() override { return m_inner->FontNames(); }
        void Quit() override { m_inner->Quit(); }
        WordDocument &Open(const std::string &path) override
        {
            // A suffix match: the victim /b.doc matches /tmp/x/b.doc but not /tmp/x/ab.doc,
            // because of the slash.
            const bool victim = path.size() >= m_owner.m_victim.size()
                    && path.compare(path.size() - m_owner.m_victim.size(), std::string::npos,
                                    m_owner.m_victim)
                            == 0;
            if (victim && m_owner.m_when == When::BeforeOpen)
                m_owner.signal();
            // The real open goes to the inner application's documents.
            WordDocument &document = m_inner->Documents().Open(path);
            if (victim && m_owner.m_when == When::AfterOpen)
                m_owner.signal();
            return document;
        }

    private:
        std::unique_ptr<WordApplication> m_inner;
        SignallingAutomation &m_owner;
    };

    void signal()
    {
        // Only the first call sends the signal; later calls are still counted, so signalled()
        // shows whether the victim was opened more than once.
        if (m_signalled++ > 0)
            return;
        // The signal goes to every LibreOffice child that the scan finds.
        for (const pid_t pid : suiteProcesses())
            ::kill(pid, m_signal);
    }

    WordAutomation &m_inner;
    std::string m_victim;
    When m_when;
    int m_signal;
    int m_signalled = 0;
};

} // namespace

// A run over legacy documents when LibreOffice hangs or dies while it works on one: that
// document is reported once, in plain words, and the next one is done by a fresh LibreOffice.
class TestSuiteFailures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!OfficeSuiteAutomation::built())
            QSKIP("built without the LibreOffice SDK");
    }

    void runGoesOnAfterTheSuiteFails_data()
    {
        QTest::addColumn<int>("when");
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("message");
        // The 3 seconds match callTimeoutSeconds, set below.
        const QString hung = "LibreOffice did not answer within 3 seconds while working on b.doc, "
                             "so it was stopped; the document was left as it is.";
        QTest::newRow("hangs while the document is open")
                << int(When::AfterOpen) << SIGSTOP << hung;
        // With SIGSTOP before the open, LibreOffice is already stopped when the suite is asked to
        // open b.doc.
        QTest::newRow("hangs between documents") << int(When::BeforeOpen) << SIGSTOP << hung;
        QTest::newRow("dies while the document is open")
                << int(When::AfterOpen) << SIGKILL
                << "LibreOffice ended unexpectedly while working on b.doc; the document was "
                   "left as it is.";
    }

    void runGoesOnAfterTheSuiteFails()
    {
        QFETCH(int, when);
        QFETCH(int, signal);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath("out")));
        QStringList documents;
        // a.doc, b.doc and c.doc are identical copies, so only the signal sets b.doc apart.
        for (const char *name : {"a.doc", "b.doc", "c.doc"}) {
            QVERIFY(QFile::copy(QStringLiteral(LEGACY_DATA_DIR "/no-header.doc"),
                                dir.filePath(name)));
            documents << dir.filePath(name);
        }
        const ParsedCommandLine parsed = parseCommandLine(
                QStringList{"folioquill-batch", "--header-text", "Added", "--jobs", "1",
                            "--output-folder", dir.filePath("out")}
                + documents);
        QCOMPARE(int(parsed.outcome), int(ParsedCommandLine::Outcome::Run));

        MemoryClipboard clipboard;
        OfficeSuiteOptions options;
        options.callTimeoutSeconds = 3;
        OfficeSuiteAutomation suite(createEngineAutomation(clipboard), clipboard, options);
        SignallingAutomation automation(suite, "/b.doc", When(when), signal);
        MemorySettingsBackend settingsBackend;
        const SettingsStore settings(settingsBackend);
        char *text = nullptr;
        std::size_t size = 0;
        // The POSIX memory stream grows its own buffer; text and size are valid after a flush or
        // close, and the buffer must be freed.
        std::FILE *stream = open_memstream(&text, &size);
        int status = -1;
        {
            TerminalReporter reporter(stream, false);
            status = RunBatchCommand(parsed.command, automation, clipboard, settings, reporter);
            std::fflush(stream);
        }
        std::fclose(stream);
        const QString output = QString::fromUtf8(text, qsizetype(size));
        std::free(text);
        // Ends the suite's run so the scan after the checks finds no LibreOffice child left.
        suite.endRun();

        QCOMPARE(automation.signalled(), 1);
        QCOMPARE(status, ExitStatus::SomeFailed);
        // One message, about that document alone; the summary after "Done." repeats it.
        const QString messages = output.left(output.indexOf("Done."));
        QVERIFY2(messages.count(message) == 1, qPrintable(output));
        QVERIFY2(messages.count("b.doc") == 1, qPrintable(output));
        QVERIFY2(!messages.contains("a.doc") && !messages.contains("c.doc"), qPrintable(output));
        // The failed document is not written to the output folder.
        QVERIFY(!QFile::exists(dir.filePath("out/b.doc")));
        for (const char *written : {"out/a.doc", "out/c.doc"}) {
            QFile file(dir.filePath(written));
            QVERIFY2(file.open(QIODevice::ReadOnly), written);
            // Each written copy begins with the same four bytes as a legacy document.
            QCOMPARE(file.read(4), QByteArray("\xD0\xCF\x11\xE0", 4));
        }
        // Two starts: the first for the run up to the failure, and a fresh one for what follows.
        QCOMPARE(suite.suiteStarts(), 2);
        QVERIFY(suiteProcesses().empty());
    }
};

QTEST_GUILESS_MAIN(TestSuiteFailures)
#include "tst_suitefailures.moc"
