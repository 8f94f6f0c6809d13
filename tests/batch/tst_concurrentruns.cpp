#include "docxfixture.h"
#include "enginetestutil.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Two folioquill-batch processes over the same documents at once, and a document that
// another process holds locked: no run may lose another's edit, and a document a run
// could not have is reported by it, not called damaged.
class TestConcurrentRuns : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    QString path(const QString &relative) const { return m_dir.filePath(relative); }

    std::unique_ptr<QProcess> startBatch(const QStringList &arguments) const
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", path("config")); // no stored formats
        process->setProcessEnvironment(environment);
        process->start(FOLIOQUILL_BATCH, arguments);
        process->closeWriteChannel();
        return process;
    }

    struct Finished
    {
        int exitCode = -1;
        QString messages;
    };

    static Finished finish(QProcess &process)
    {
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
            return {};
        return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardError())};
    }

    static QString storyText(const QString &file, const std::string &kind)
    {
        const fixture::Entries entries = fixture::read(file.toStdString());
        const std::string part = storyPartOf(entries, kind, "default");
        return part.empty() ? QString()
                            : QString::fromStdString(joined(paragraphTexts(entries.at(part))));
    }

    // A document with a header and a footer, and a picture that makes each save take a
    // moment, so that the two runs' steps overlap.
    static void writeDocument(const QString &file)
    {
        auto entries
                = fixture::document("<w:p><w:r><w:t>Body</w:t></w:r></w:p><w:sectPr></w:sectPr>");
        fixture::addStory(entries, "header", "default", "<w:p><w:r><w:t>Old</w:t></w:r></w:p>");
        fixture::addStory(entries, "footer", "default", "<w:p><w:r><w:t>Old</w:t></w:r></w:p>");
        std::string noise(64 * 1024, '\0');
        for (char &c : noise)
            c = char(QRandomGenerator::global()->generate() & 0xFF);
        entries["word/media/noise.bin"] = noise;
        fixture::write(entries, file.toStdString());
    }

private slots:
    void twoRunsOverTheSameDocumentsKeepEachOthersEdits_data()
    {
        QTest::addColumn<QString>("jobs");
        QTest::newRow("one document at a time") << "1";
        QTest::newRow("two workers each") << "2";
    }

    void twoRunsOverTheSameDocumentsKeepEachOthersEdits()
    {
        QFETCH(QString, jobs);
        const QString folder = path("shared-" + jobs);
        QVERIFY(QDir().mkpath(folder));
        QStringList documents;
        for (int i = 0; i < 24; ++i) {
            documents << QDir(folder).filePath(QString("d%1.docx").arg(i, 2, 10, QChar('0')));
            writeDocument(documents.last());
        }
        const auto runOf = [&](const QString &name) {
            return startBatch({"--header-text", "+" + name, "--footer-text", "+" + name, "--jobs",
                               jobs, "--extension", "docx", "--overwrite", folder});
        };
        const std::unique_ptr<QProcess> first = runOf("A");
        const std::unique_ptr<QProcess> second = runOf("B");
        const Finished a = finish(*first);
        const Finished b = finish(*second);
        QVERIFY2(a.exitCode == 0 || a.exitCode == 1, qPrintable(a.messages));
        QVERIFY2(b.exitCode == 0 || b.exitCode == 1, qPrintable(b.messages));
        for (const QString &messages : {a.messages, b.messages})
            QVERIFY2(!messages.contains("corrupted") && !messages.contains("Error"),
                     qPrintable(messages));

        for (const QString &document : documents) {
            const QString header = storyText(document, "header");
            const QString footer = storyText(document, "footer");
            const QString held = document + " is being processed by another run";
            for (const auto &[name, run] :
                 {std::pair{QString("A"), a}, std::pair{QString("B"), b}}) {
                // Each run's text is there once, unless that run said it could not have the
                // document (then neither of its texts is, or only its header when another
                // run took the document between its two steps).
                const bool reported = run.messages.contains(held);
                const bool footerLeft = run.messages.contains(held + ", so its footer");
                QVERIFY2(header.count("+" + name) == (reported && !footerLeft ? 0 : 1),
                         qPrintable(document + ": header " + header + "\n" + run.messages));
                QVERIFY2(footer.count("+" + name) == (reported ? 0 : 1),
                         qPrintable(document + ": footer " + footer + "\n" + run.messages));
            }
            QVERIFY(header.startsWith("Old") && footer.startsWith("Old"));
        }
        QVERIFY(QDir(folder).entryList({".~fq*"}, QDir::Files | QDir::Hidden).isEmpty());
    }

    // The other process holds one document for longer than a run waits, and another only
    // for a moment.
    void documentHeldByAnotherProcessIsReportedAndLeftAsItIs()
    {
        const QString folder = path("held");
        QVERIFY(QDir().mkpath(folder));
        const QString held = QDir(folder).filePath("held.docx");
        const QString brief = QDir(folder).filePath("brief.docx");
        writeDocument(held);
        writeDocument(brief);
        const std::string before = fixture::readFile(held.toStdString());

        QProcess holder;
        holder.start("flock", {held, "sh", "-c", "echo held; cat >/dev/null"});
        QVERIFY(holder.waitForReadyRead(10000));
        QProcess briefHolder;
        briefHolder.start("flock", {brief, "sh", "-c", "echo held; sleep 1"});
        QVERIFY(briefHolder.waitForReadyRead(10000));

        const std::unique_ptr<QProcess> process = startBatch(
                {"--header-text", "New", "--clear-header", "--overwrite", brief, held});
        const Finished run = finish(*process);
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(10000));
        QVERIFY(briefHolder.waitForFinished(10000));

        QCOMPARE(run.exitCode, 1);
        // Said once as it happens; the closing report repeats it.
        QCOMPARE(run.messages.section("Done.", 0, 0),
                 held
                         + " is being processed by another run, so it was left as it is. Try again "
                           "when that run has finished.\n");
        QVERIFY2(!run.messages.contains("corrupted"), qPrintable(run.messages));
        QVERIFY2(run.messages.contains("Written: 1    Skipped: 1    Failed: 0"),
                 qPrintable(run.messages));
        QVERIFY(fixture::readFile(held.toStdString()) == before);
        QCOMPARE(storyText(brief, "header"), QString("New"));
    }
};

QTEST_GUILESS_MAIN(TestConcurrentRuns)
#include "tst_concurrentruns.moc"
