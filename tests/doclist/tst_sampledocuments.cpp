/*
 * Tests SampleDocuments and the ScrambleText/UnscrambleText pair it stores its record with.
 * RecordSampleList joins the paths of the files in the program's Samples folder with a bar. It
 * scrambles the UTF-8 bytes with the key and keeps them in the Snapshot setting. LoadSamples
 * reverses this, appends the recorded files that still exist to the list and then asks whether to
 * open the folder. SamplesRun wires one program folder to the real file system and recording
 * fakes.
 */
#include "fakeintakeservices.h"
#include "localfilesystem.h"
#include "sampledocuments.h"
#include "scramble.h"
#include "temporarytree.h"

#include <QTest>

namespace {

const QByteArray key = QByteArrayLiteral("marlquet");
const QString title = QStringLiteral("Folioquill");

// The samples of one program folder, with the settings, dialogs and shell they use.
struct SamplesRun
{
    // As in the declaration order, addFolder and samples come last so everything they take by
    // reference is built first.
    explicit SamplesRun(const QString &programFolder)
        : addFolder(fileSystem, events, errors)
        , samples(programFolder, fileSystem, addFolder, settings, events)
    {
    }

    void pressLoad() { samples.LoadSamples(list, dialogs, shell, errors, title); }

    // The setting holds one character per scrambled byte, so toLatin1 recovers the bytes; a
    // separate pump keeps this decode out of events.calls.
    QString snapshotText()
    {
        CountingEventPump pump;
        return QString::fromUtf8(
                UnscrambleText(settings.values.value("Snapshot").toLatin1(), key, pump));
    }

    LocalFileSystem fileSystem;
    CountingEventPump events;
    RecordingErrorReport errors;
    MemorySettings settings;
    ScriptedDialogs dialogs;
    RecordingFolderShell shell;
    StringListDocumentList list;
    AddFolder addFolder;
    SampleDocuments samples;
};

} // namespace

class TestSampleDocuments : public QObject
{
    Q_OBJECT

private slots:
    void scrambleRoundTripsEveryCode()
    {
        QByteArray text;
        for (int round = 0; round < 3; ++round) {
            for (int code = 1; code <= 255; ++code)
                text.append(char(code));
        }
        CountingEventPump events;
        const QByteArray scrambled = ScrambleText(text, key, events);
        QCOMPARE(scrambled.size(), text.size());
        QVERIFY2(!scrambled.contains('\0'), "scrambled text never holds code 0");
        QCOMPARE(UnscrambleText(scrambled, key, events), text);
        // Scrambling and unscrambling each pump events once per byte, so 765 bytes give 1530
        // calls.
        QCOMPARE(events.calls, 2 * text.size());
    }

    void scrambleWrapsAt255_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("scrambled");

        // Key codes: m 109, a 97, r 114, l 108, q 113, u 117, e 101, t 116.
        QTest::newRow("no wrap") << QByteArray("AB") << QByteArray("\xAE\xA3");
        // Scrambling adds the key code: 0x92 is 146, plus m at 109 gives 255.
        QTest::newRow("sum of 255 stays") << QByteArray("\x92") << QByteArray("\xFF");
        // 147 plus 109 is 256, which comes back as 1: sums above 255 lose 255, so 0 never appears.
        QTest::newRow("sum of 256 becomes 1") << QByteArray("\x93") << QByteArray("\x01");
        // 255 plus 109 is 364; less 255 that gives 109, the code of m.
        QTest::newRow("highest code") << QByteArray("\xFF") << QByteArray("\x6D");
        // Each 1 adds one to its key letter, m to n, a to b and so on, and the ninth byte uses m
        // again.
        QTest::newRow("key repeats after eight")
                << QByteArray("\x01\x01\x01\x01\x01\x01\x01\x01\x01") << QByteArray("nbsmrvfun");
    }

    void scrambleWrapsAt255()
    {
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, scrambled);
        CountingEventPump events;
        QCOMPARE(ScrambleText(plain, key, events), scrambled);
        QCOMPARE(UnscrambleText(scrambled, key, events), plain);
    }

    void recordedSnapshotNamesEachSample()
    {
        TemporaryTree program;
        QVERIFY(program.file("Samples/a.doc"));
        QVERIFY(program.file("Samples/b.docx"));
        // A folder inside Samples is not recorded; only files are.
        QVERIFY(program.folder("Samples/not a file"));
        SamplesRun run(program.root());
        run.samples.RecordSampleList();

        const QString expected
                = program.path("Samples/a.doc") + "|" + program.path("Samples/b.docx");
        QCOMPARE(run.snapshotText(), expected);
        const QString stored = run.settings.values.value("Snapshot");
        // The stored text has one character per UTF-8 byte of the path list.
        QCOMPARE(stored.size(), expected.toUtf8().size());
        // The first path starts with a slash (47), and adding m (109) gives 156.
        QCOMPARE(stored.at(0).unicode(), char16_t('/' + 'm'));
    }

    void pathsBeyondLatin1SurviveTheRecord()
    {
        TemporaryTree program;
        // The accented letter lies inside Latin-1 and the last letter beyond it; both must come
        // back intact from the UTF-8 record.
        const QString name
                = QString("r") + QChar(0xE9) + "sum" + QChar(0xE9) + QChar(0x6587) + ".docx";
        QVERIFY(program.file("Samples/" + name));
        SamplesRun run(program.root());
        run.samples.RecordSampleList();
        run.dialogs.yesNoAnswer = false;
        run.pressLoad();
        QCOMPARE(run.list.entries, QStringList{program.path("Samples/" + name)});
    }

    void emptySamplesFolderIsRecordedAgainAtTheNextStart()
    {
        TemporaryTree program;
        QVERIFY(program.folder("Samples"));
        SamplesRun run(program.root());
        // An empty folder stores an empty Snapshot, yet the next call treats that as missing and
        // records again; once a path is stored, later files are not added.
        run.samples.recordSampleListIfMissing();
        QVERIFY(run.settings.values.contains("Snapshot"));
        QCOMPARE(run.settings.values.value("Snapshot"), QString());

        QVERIFY(program.file("Samples/a.doc"));
        run.samples.recordSampleListIfMissing();
        QCOMPARE(run.snapshotText(), program.path("Samples/a.doc"));

        QVERIFY(program.file("Samples/later.doc"));
        run.samples.recordSampleListIfMissing();
        QCOMPARE(run.snapshotText(), program.path("Samples/a.doc"));
    }

    void loadingAppendsExistingSamplesOnce()
    {
        TemporaryTree program;
        QVERIFY(program.file("Samples/a.doc"));
        QVERIFY(program.file("Samples/b.docx"));
        QVERIFY(program.file("Samples/c.docx"));
        SamplesRun run(program.root());
        run.samples.RecordSampleList();
        // Deleted after recording, so loading must skip it.
        QVERIFY(QFile::remove(program.path("Samples/b.docx")));

        run.pressLoad();
        // The second press asks again but adds no entry twice.
        run.pressLoad();
        QCOMPARE(run.list.entries,
                 QStringList({program.path("Samples/a.doc"), program.path("Samples/c.docx")}));
        QCOMPARE(run.dialogs.questions.size(), 2);
        QCOMPARE(run.dialogs.questions.first(),
                 QString("Would you like this software to open the folder where these sample "
                         "files are stored (so that you can view them before working with them)?"));
        QCOMPARE(run.dialogs.questionTitles.first(), title);
        QVERIFY2(run.shell.opened.isEmpty(), "No leaves the file manager closed");
        QVERIFY(run.errors.reports.empty());
    }

    void yesShowsTheSamplesFolder()
    {
        TemporaryTree program;
        QVERIFY(program.file("Samples/a.doc"));
        SamplesRun run(program.root());
        run.samples.RecordSampleList();
        run.dialogs.yesNoAnswer = true;
        run.pressLoad();
        // The shell gets the Samples folder with a trailing separator.
        QCOMPARE(run.shell.opened, QStringList{program.path("Samples/")});
    }

    void missingRecordAddsNothingButStillAsks()
    {
        TemporaryTree program;
        QVERIFY(program.file("Samples/a.doc"));
        SamplesRun run(program.root());
        // No RecordSampleList ran, so there is no Snapshot; the press adds nothing, raises no
        // error and still asks once.
        run.pressLoad();
        QVERIFY(run.list.entries.isEmpty());
        QCOMPARE(run.dialogs.questions.size(), 1);
        QVERIFY(run.errors.reports.empty());
    }
};

QTEST_GUILESS_MAIN(TestSampleDocuments)
#include "tst_sampledocuments.moc"
