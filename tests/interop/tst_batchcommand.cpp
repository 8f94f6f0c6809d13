/*
 * Runs the batch program FOLIOQUILL_BATCH as a child process inside one temporary folder and
 * checks its exit code, its messages on standard error, its dry-run plan on standard output and
 * the documents it writes. initTestCase has the DOCXTOOL helper build every input document in
 * m_dir, so each test depends on it having succeeded. The same helper's dump command reads results
 * back as a JSON object keyed by file path. Content hashes or full stat snapshots taken before and
 * after a run prove that the originals were left alone. All tests share m_dir, and most write into
 * an output folder of their own so that their results do not meet.
 */
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <sys/stat.h>

// folioquill-batch run as users run it, its results read back with python-docx.
class TestBatchCommand : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Result of one batch() call. If the program does not finish in time, batch() returns this
    // struct unfilled, so exitCode stays -1 and a hang fails every exit-code comparison instead of
    // stopping the test.
    struct Run
    {
        int exitCode = -1;
        QString messages; // standard error
        QString output;   // standard output
    };

    // Runs with the settings of configFolder; the default one holds no stored formats.
    Run batch(const QStringList &arguments, const QString &configFolder = "config",
              const QString &temporaryFolder = {})
    {
        // The working folder is m_dir, so relative arguments such as "docs" or "out" resolve
        // inside the temporary folder. The expected messages name those paths through
        // m_dir.filePath, so they appear as absolute paths.
        QProcess process;
        process.setWorkingDirectory(m_dir.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Settings are read from a folder under m_dir and never from the user's own configuration.
        // storedSizeNoWordProcessorTakesFallsBackToTheDefault writes config-size/Brindlecote.conf
        // below this variable to plant bad stored values.
        environment.insert("XDG_CONFIG_HOME", m_dir.filePath(configFolder));
        // TMPDIR is set only when a folder is given. The dry-run test passes one so that it can
        // show afterwards that the run left nothing in it.
        if (!temporaryFolder.isEmpty())
            environment.insert("TMPDIR", temporaryFolder);
        process.setProcessEnvironment(environment);
        process.start(FOLIOQUILL_BATCH, arguments);
        // Closing standard input lets a program that reads it see end of file at once instead of
        // waiting for input that never comes.
        process.closeWriteChannel();
        // Timeout of 120 s. On timeout the unfilled Run is returned, with exit code -1 and no
        // text.
        if (!process.waitForFinished(120000))
            return {};
        // Both streams are decoded with the local 8-bit encoding. Standard error carries the
        // per-document messages and the final report, and standard output carries the dry-run
        // plan.
        return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardError()),
                QString::fromLocal8Bit(process.readAllStandardOutput())};
    }

    // Every file and folder under folder, hidden ones too, with its type, size,
    // modification and change times to the nanosecond, and a file's content hash.
    QMap<QString, QString> snapshot(const QString &folder)
    {
        // The folder itself is listed too, so a file added to or removed from it also shows
        // through the folder's own times.
        QStringList paths{folder};
        // Hidden and System entries are included so that a hidden temporary file or a special
        // entry left behind still changes the snapshot. Without FollowSymlinks the iterator does
        // not descend through links.
        QDirIterator it(folder,
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            paths.append(it.next());
        QMap<QString, QString> entries;
        for (const QString &path : paths) {
            // Zero-initialised, so no field holds stale data if lstat fails.
            struct stat info
            {
            };
            // lstat records a link as itself, not as its target. An entry that disappears between
            // listing and stat is skipped rather than failing the snapshot.
            if (::lstat(path.toLocal8Bit().constData(), &info) != 0)
                continue;
            // The entry is the mode in octal, then the size, then the modification and change
            // times as seconds.nanoseconds. A regular file with mode 0644 starts with "100644".
            // Because the change time is included, a permission change or a rewrite that restores
            // the modification time still shows up. Access time is left out, because the read
            // below would otherwise change the next snapshot.
            QString entry = QString("%1 %2 %3.%4 %5.%6")
                                    .arg(info.st_mode, 0, 8)
                                    .arg(info.st_size)
                                    .arg(info.st_mtim.tv_sec)
                                    .arg(info.st_mtim.tv_nsec)
                                    .arg(info.st_ctim.tv_sec)
                                    .arg(info.st_ctim.tv_nsec);
            QFile file(path);
            // Only regular files that can be opened get a SHA-256 of their content. Folders, links
            // and pipes are compared by their stat fields alone.
            if (S_ISREG(info.st_mode) && file.open(QIODevice::ReadOnly))
                entry += " "
                        + QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                  .toHex();
            entries[path] = entry;
        }
        return entries;
    }

    // One python process dumps all the given files, and the result is keyed by the path as passed.
    // The exit code is not checked: if the output is not a JSON object, or python does not finish
    // within 60 s, the result is an empty object, and this shows up as a wrong size or a missing
    // key.
    QJsonObject dump(const QStringList &files)
    {
        QProcess python;
        python.start(PYTHON3, QStringList{DOCXTOOL, "dump"} + files);
        python.waitForFinished(60000);
        return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    }

    // A lighter check than snapshot: it covers the content of non-hidden regular files only,
    // recursively, keyed by path. It catches any rewrite of an original's bytes but not a change
    // to its times or permissions.
    QMap<QString, QByteArray> hashes(const QString &folder)
    {
        QMap<QString, QByteArray> result;
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                result[path] = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
        }
        return result;
    }

    // Bare names, not paths, of the files directly in folder, hidden ones included and subfolders
    // left out. They are sorted by name, which is case-sensitive without QDir::IgnoreCase.
    QStringList filesIn(const QString &folder)
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

private slots:
    // Every other test uses the documents made here, so if they cannot be made the whole test case
    // is skipped rather than failed.
    void initTestCase()
    {
        QProcess python;
        python.start(PYTHON3, {DOCXTOOL, "make", m_dir.path()});
        if (!python.waitForFinished(60000) || python.exitCode() != 0)
            QSKIP("python3 with python-docx is needed to make and read the documents");
    }

    // One folder argument stands for its four documents. The header is cleared and replaced, while
    // the footer text is appended after the existing footer.
    void folderRunPutsHeaderAndFooterIntoEveryOutput()
    {
        QVERIFY(QDir(m_dir.path()).mkpath("out"));
        const auto before = hashes(m_dir.filePath("docs"));
        const Run run = batch({"--header-text", "New header", "--clear-header", "--footer-text",
                               "Page footer", "--footer-style", "Bold", "--footer-align", "Center",
                               "--output-folder", "out", "docs"});
        QCOMPARE(run.exitCode, 0);
        // The whole of standard error is compared: a clean run prints only the summary, with no
        // message for any document.
        QCOMPARE(run.messages, QString("Done.\n\nWritten: 4    Skipped: 0    Failed: 0\n"));
        QCOMPARE(filesIn(m_dir.filePath("out")),
                 QStringList({"a.docx", "b.docx", "c.docx", "d.docx"}));

        QStringList outputs;
        for (const QString &name : filesIn(m_dir.filePath("out")))
            outputs << m_dir.filePath("out/" + name);
        // The dump is keyed by the full output path, which is why each story is looked up by
        // output below.
        const QJsonObject stories = dump(outputs);
        QCOMPARE(stories.size(), 4);
        for (const QString &output : outputs) {
            const QJsonObject story = stories.value(output).toObject();
            QCOMPARE(story.value("header").toVariant().toStringList(), QStringList{"New header"});
            // Without --clear-footer the text continues the existing footer.
            QCOMPARE(story.value("footer").toVariant().toStringList(),
                     QStringList{"Old footerPage footer"});
            // One entry per footer run: the existing "Old footer" run stays not bold, and only the
            // appended run carries --footer-style Bold.
            QCOMPARE(story.value("footerBold").toVariant().toList(), QVariantList({false, true}));
            // The string is python-docx's representation of its centre alignment value.
            QCOMPARE(story.value("footerAlignment").toVariant().toStringList(),
                     QStringList{"CENTER (1)"});
        }
        QCOMPARE(hashes(m_dir.filePath("docs")), before);
    }

    void badInputsAreReportedAndTheRunGoesOn()
    {
        QVERIFY(QDir(m_dir.path()).mkpath("out-bad"));
        const Run run = batch({"--header-text", "H", "--footer-text", "F", "--output-folder",
                               "out-bad", "missing.docx", "empty", "notes.txt", "broken.docx",
                               "locked.docx", "good.docx"});
        // Exit status 1 means that some input was not written. Bad usage gives 2, as
        // badUsageExitsWithTwo checks.
        QCOMPARE(run.exitCode, 1);
        // section() keeps the text before the first "Done.\n", so each message is counted only in
        // the progress part. Each expected string is a fragment that ends where the program's
        // message continues.
        for (const QString &message :
             {m_dir.filePath("missing.docx") + " does not exist.",
              "No documents named *.doc in " + m_dir.filePath("empty") + ".",
              QString("notes.txt is corrupted or is not correct Word document. "),
              QString("broken.docx is corrupted or is not correct Word document. "),
              QString("locked.docx is protected. \n\nPlease remove read-only protection")})
            // Once as a message; the report after "Done." may name it again.
            QVERIFY2(run.messages.section("Done.\n", 0, 0).count(message) == 1,
                     qPrintable(run.messages));
        // Six inputs give one written and three skipped (notes.txt, broken.docx and locked.docx).
        // The missing file and the empty folder appear as messages but in none of the counts.
        QVERIFY2(run.messages.contains("Done.\n\nWritten: 1    Skipped: 3    Failed: 0\n"),
                 qPrintable(run.messages));
        // Each skipped document appears in the report as its full path followed by an indented
        // reason.
        QVERIFY2(run.messages.contains("Skipped: " + m_dir.filePath("locked.docx")
                                       + "\n    locked.docx is protected."),
                 qPrintable(run.messages));
        QCOMPARE(filesIn(m_dir.filePath("out-bad")), QStringList{"good.docx"});
        const QJsonObject good = dump({m_dir.filePath("out-bad/good.docx")});
        // Only one file was dumped, so begin() is its entry. Without --clear-header the text is
        // appended to the existing run, which gives "Old headerH".
        QCOMPARE(good.begin()->toObject().value("header").toVariant().toStringList(),
                 QStringList{"Old headerH"});
    }

    void parallelRunShowsAndWritesWhatTheSerialRunDoes()
    {
        // Bad documents between good ones, and one file named twice.
        const QStringList inputs{"broken.docx", "good.docx", "locked.docx",
                                 "docs",        "good.docx", "notes.txt"};
        QMap<QString, QString> messages;
        QMap<QString, QJsonObject> stories;
        // The same inputs are run once serially and once with four jobs, each run into its own
        // output folder.
        for (const QString jobs : {"1", "4"}) {
            const QString out = "out-jobs" + jobs;
            QVERIFY(QDir(m_dir.path()).mkpath(out));
            const Run run = batch(QStringList{"--header-text", "H", "--footer-text", "F", "--jobs",
                                              jobs, "--output-folder", out}
                                  + inputs);
            QCOMPARE(run.exitCode, 1);
            // The report names the result written under a numbered name, in its own folder.
            messages[jobs] = QString(run.messages).replace(out, "OUT");
            QStringList outputs;
            for (const QString &name : filesIn(m_dir.filePath(out)))
                outputs << m_dir.filePath(out + "/" + name);
            // good, its second entry as "good (2).docx", and the four in docs
            QCOMPARE(outputs.size(), 6);
            const QJsonObject dumped = dump(outputs);
            for (auto it = dumped.begin(); it != dumped.end(); ++it)
                stories[jobs][QFileInfo(it.key()).fileName()] = it.value();
        }
        // Identical messages mean that the four-job run reports documents in input order too. The
        // next two checks pin that order (broken, then locked, then notes.txt) as it appears in
        // the inputs.
        QCOMPARE(messages["4"], messages["1"]);
        QVERIFY(messages["1"].indexOf("broken.docx") < messages["1"].indexOf("locked.docx"));
        QVERIFY(messages["1"].indexOf("locked.docx") < messages["1"].indexOf("notes.txt"));
        QCOMPARE(stories["4"], stories["1"]);
        // The file named twice got its header once per entry, each from the original, and the
        // second result did not replace the first.
        for (const QString name : {"good.docx", "good (2).docx"})
            QCOMPARE(stories["1"][name].toObject().value("header").toVariant().toStringList(),
                     QStringList{"Old headerH"});
    }

    // A missing template is checked before any document is opened. The test expects exit status 1,
    // a single message as the whole of standard error, and an empty output folder.
    void missingTemplateStopsBeforeAnyDocument()
    {
        QVERIFY(QDir(m_dir.path()).mkpath("out-template"));
        const Run run = batch({"--header-template", "no-such-template.docx", "--no-footer",
                               "--output-folder", "out-template", "docs"});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.messages,
                 QString("File with header does not exist. Please select another file.\n"));
        QCOMPARE(filesIn(m_dir.filePath("out-template")), QStringList());
    }

    void unwritableOutputFolderFailsEachDocument()
    {
        // /proc takes no new files, whoever runs the test.
        const Run run = batch(
                {"--header-text", "H", "--no-footer", "--output-folder", "/proc", "good.docx"});
        // A refused save counts as a failed document, with exit status 1, not as bad usage.
        QCOMPARE(run.exitCode, 1);
        // The machine's refusal, in plain words naming the file, once; not a program error.
        QVERIFY2(run.messages.startsWith("Could not save /proc/good.docx: "),
                 qPrintable(run.messages));
        QVERIFY2(!run.messages.contains("Application Error")
                         && !run.messages.contains("screenshot"),
                 qPrintable(run.messages));
        QCOMPARE(run.messages.count("Could not save /proc/good.docx"), 2); // message and report
        QVERIFY2(run.messages.contains("Written: 0    Skipped: 0    Failed: 1\n"),
                 qPrintable(run.messages));
        // The refused save must not leave a partial file behind.
        QVERIFY(!QFile::exists("/proc/good.docx"));
    }

    void sameNameFromTwoFoldersGetsANumberedName()
    {
        const QDir root(m_dir.path());
        QVERIFY(root.mkpath("twins/a") && root.mkpath("twins/b") && root.mkpath("out-twins"));
        QVERIFY(QFile::copy(m_dir.filePath("good.docx"), m_dir.filePath("twins/a/x.docx")));
        QVERIFY(QFile::copy(m_dir.filePath("good.docx"), m_dir.filePath("twins/b/x.docx")));
        const Run run = batch({"--header-text", "H", "--output-folder", "out-twins", "twins"});
        QCOMPARE(run.exitCode, 0);
        // Both x.docx files are written, one under a numbered name. "x (2).docx" sorts first
        // because a space sorts before a dot.
        QCOMPARE(filesIn(m_dir.filePath("out-twins")), QStringList({"x (2).docx", "x.docx"}));
        QVERIFY2(run.messages.contains("1 written under a numbered name"),
                 qPrintable(run.messages));
        QVERIFY2(run.messages.contains("Written as " + m_dir.filePath("out-twins/x (2).docx")),
                 qPrintable(run.messages));
    }

    // Only the header is asked for: footers stay exactly as they were.
    void storyWithoutAnOptionIsLeftAsItIs()
    {
        // With --header-newline the text becomes a paragraph of its own. An original header of
        // ["Old header"] becomes ["Old header", "H"] here, where appending without it gives "Old
        // headerH".
        QVERIFY(QDir(m_dir.path()).mkpath("out-header-only"));
        const Run run = batch({"--header-text", "H", "--header-newline", "--output-folder",
                               "out-header-only", "good.docx"});
        QCOMPARE(run.exitCode, 0);
        // The original is dumped after the run, so this also checks that it was read from a file
        // the run did not alter.
        const QJsonObject before = dump({m_dir.filePath("good.docx")});
        const QJsonObject after = dump({m_dir.filePath("out-header-only/good.docx")});
        const QJsonObject original = before.begin()->toObject();
        const QJsonObject result = after.begin()->toObject();
        QCOMPARE(result.value("footer"), original.value("footer"));
        QStringList header = original.value("header").toVariant().toStringList();
        header.append("H");
        QCOMPARE(result.value("header").toVariant().toStringList(), header);
    }

    void tooLongPathIsReportedAsTooLong()
    {
        // 300 characters plus ".docx" make a 305-character name, longer than the 255 that the
        // message quotes.
        const QString name = QString(300, 'n') + ".docx";
        // --overwrite writes in place, so no output folder is needed. Without either option the
        // run is bad usage.
        const Run run = batch({"--header-text", "H", "--overwrite", name});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.messages.contains(m_dir.filePath(name)
                                       + " is too long: the system allows "
                                         "names of up to 255"),
                 qPrintable(run.messages));
        // The over-long name must be reported as too long and not as a missing file.
        QVERIFY2(!run.messages.contains("does not exist"), qPrintable(run.messages));
    }

    void storedSizeNoWordProcessorTakesFallsBackToTheDefault()
    {
        QVERIFY(QDir(m_dir.path()).mkpath("out-size"));
        {
            // The QSettings object is in its own block so that its destructor writes the file
            // before the program starts and reads it.
            QSettings stored(m_dir.filePath("config-size/Brindlecote.conf"), QSettings::IniFormat);
            stored.setValue("Folioquill/Header Font Size", "abc");
            // The footer is left alone, so its stored size does not matter.
            stored.setValue("Folioquill/Footer Font Size", "huge");
        }
        const Run run = batch({"--header-text", "H", "--no-footer", "--output-folder", "out-size",
                               "good.docx", "docs/a.docx"},
                              "config-size");
        // A bad stored size is a warning, not a failure: exit status 0 and both documents written.
        QCOMPARE(run.exitCode, 0);
        // One message for the stored value, not one per document.
        QCOMPARE(run.messages,
                 QString("The stored font size \"abc\" (Header Font Size) is not a size from 1 "
                         "to 1638 points; 12 is used.\nDone.\n\nWritten: 2    Skipped: 0    "
                         "Failed: 0\n"));
        const QJsonObject stories
                = dump({m_dir.filePath("out-size/good.docx"), m_dir.filePath("out-size/a.docx")});
        QCOMPARE(stories.size(), 2);
        // The last header size belongs to the appended run, which falls back to 12 points.
        for (const QJsonValue &story : stories)
            QCOMPARE(story.toObject().value("headerSizes").toVariant().toList().last(),
                     QVariant(12.0));
    }

    void pageFieldsAreCountedByAnotherReader()
    {
        const QString soffice = QStandardPaths::findExecutable("soffice");
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        // Laying out pages needs LibreOffice and pdftotext. Without them the test is skipped, not
        // failed.
        if (soffice.isEmpty() || pdftotext.isEmpty())
            QSKIP("LibreOffice and pdftotext are needed to lay the pages out");
        QVERIFY(QDir(m_dir.path()).mkpath("fields/out"));
        const QString source = m_dir.filePath("fields/three.docx");
        QProcess python;
        // The helper writes a three-page document at source, so that each page's footer shows a
        // different page number.
        python.start(PYTHON3, {DOCXTOOL, "pages", "3", source});
        QVERIFY(python.waitForFinished(60000) && python.exitCode() == 0);

        const Run run = batch({"--no-header", "--footer-text", "Page {PAGE} of {NUMPAGES}",
                               "--clear-footer", "--output-folder", m_dir.filePath("fields/out"),
                               source});
        QCOMPARE(run.exitCode, 0);
        const QString output = m_dir.filePath("fields/out/three.docx");
        const QJsonObject reading = dump({output})[output].toObject();
        QCOMPARE(reading["footerFields"].toVariant().toStringList(),
                 QStringList({" PAGE ", " NUMPAGES "}));

        QProcess convert;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // HOME and the user installation both point into m_dir, so LibreOffice runs with a fresh
        // profile of its own instead of the user's.
        environment.insert("HOME", m_dir.filePath("soffice-home"));
        convert.setProcessEnvironment(environment);
        convert.start(
                soffice,
                {"-env:UserInstallation="
                         + QUrl::fromLocalFile(m_dir.filePath("soffice-home/profile")).toString(),
                 "--headless", "--norestore", "--convert-to", "pdf", "--outdir",
                 m_dir.filePath("fields/pdf"), output});
        QVERIFY(convert.waitForFinished(180000));
        const QString pdf = m_dir.filePath("fields/pdf/three.pdf");
        // If no PDF appears, LibreOffice's error output becomes the failure message.
        QVERIFY2(QFile::exists(pdf), convert.readAllStandardError().constData());

        QStringList pageTexts;
        for (const char *page : {"1", "2", "3"}) {
            QProcess text;
            // -f and -l limit the extraction to one page, and "-" writes the text to standard
            // output. simplified() collapses the layout spacing so that "Page 1 of 3" matches
            // however the line was spread.
            text.start(pdftotext, {"-f", page, "-l", page, "-layout", pdf, "-"});
            QVERIFY(text.waitForFinished(60000));
            pageTexts << QString::fromUtf8(text.readAllStandardOutput()).simplified();
        }
        QVERIFY2(pageTexts[0].contains("Page 1 of 3"), qPrintable(pageTexts[0]));
        QVERIFY2(pageTexts[1].contains("Page 2 of 3"), qPrintable(pageTexts[1]));
        QVERIFY2(pageTexts[2].contains("Page 3 of 3"), qPrintable(pageTexts[2]));
    }

    // The originals stay as they were, whichever way the output folder names their folder.
    void outputFolderHoldingTheOriginalsIsRefused_data()
    {
        // Each row names the originals' folder differently: directly, through redundant path
        // parts, and through a link.
        QTest::addColumn<QString>("outputFolder");
        QTest::newRow("the same folder") << "docs";
        QTest::newRow("the same folder, spelled another way") << "./docs/../docs/";
        QTest::newRow("a link to it") << "docs-link";
    }

    void outputFolderHoldingTheOriginalsIsRefused()
    {
        QFETCH(QString, outputFolder);
        // The return value is not checked. From the second row on, the link already exists, and it
        // still points to docs for the link row.
        QFile::link(m_dir.filePath("docs"), m_dir.filePath("docs-link"));
        const auto before = hashes(m_dir.filePath("docs"));
        const Run run = batch({"--header-text", "H", "--no-footer", "--output-folder", outputFolder,
                               "docs/a.docx"});
        // Exit status 2: the output folder is refused as bad usage before any document is
        // processed, and the message names the document that would be overwritten.
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.messages.contains("would overwrite the originals"), qPrintable(run.messages));
        QVERIFY(run.messages.contains(m_dir.filePath("docs/a.docx")));
        QCOMPARE(hashes(m_dir.filePath("docs")), before);
    }

    // A pipe given as a document would make the run wait for ever for a writer.
    void pipeIsRefusedAtOnce()
    {
        const QString fifo = m_dir.filePath("pipe.docx");
        // A named pipe with the .docx extension, readable and writable by the owner only.
        QCOMPARE(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
        // --overwrite makes the pipe itself the target, so the refusal has to come from checking
        // the file type. It is reported with exit status 1.
        const Run run = batch({"--header-text", "H", "--no-footer", "--overwrite", fifo});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.messages.contains("pipe.docx is not a regular file"),
                 qPrintable(run.messages));
    }

    // A mixed folder: a document with a header but no footer, one without either, a
    // protected one, a file that is no document, two documents of the same name in
    // sub-folders, and a legacy document when LibreOffice can edit it.
    void dryRunWritesNothingAndSaysWhatTheRunWould()
    {
        const QDir root(m_dir.path());
        QVERIFY(root.mkpath("mixed/a") && root.mkpath("mixed/b") && root.mkpath("out-mixed")
                && root.mkpath("tmp-dry"));
        QStringList documents;
        const auto place = [&](const QString &from, const QString &to) {
            documents.append(m_dir.filePath("mixed/" + to));
            return QFile::copy(from, documents.back());
        };
        QVERIFY(place(m_dir.filePath("good.docx"), "good.docx"));
        QVERIFY(place(m_dir.filePath("plain.docx"), "plain.docx"));
        QVERIFY(place(m_dir.filePath("locked.docx"), "locked.docx"));
        QVERIFY(place(m_dir.filePath("notes.txt"), "notes.txt"));
        QVERIFY(place(m_dir.filePath("good.docx"), "a/x.docx"));
        QVERIFY(place(m_dir.filePath("plain.docx"), "b/x.docx"));
#ifdef FOLIOQUILL_LEGACY_DOCUMENT
        if (!QStandardPaths::findExecutable("soffice").isEmpty())
            QVERIFY(place(FOLIOQUILL_LEGACY_DOCUMENT, "legacy.doc"));
#endif
        // --extension "*" takes every file in the folder as a document, so notes.txt is tried and
        // then skipped as corrupted.
        const QStringList arguments{"--header-text",   "H",           "--footer-text",
                                    "Page {PAGE}",     "--extension", "*",
                                    "--output-folder", "out-mixed",   "mixed"};
        const QString tmp = m_dir.filePath("tmp-dry");
        // Full snapshots of the inputs and of the output folder, times included, so that even a
        // file opened for writing and left unchanged would show.
        const auto before = snapshot(m_dir.filePath("mixed"));
        const auto outputBefore = snapshot(m_dir.filePath("out-mixed"));

        QMap<QString, QString> plans;
        int dryExitCode = -1;
        for (const QString jobs : {"1", "4"}) {
            const Run dry
                    = batch(QStringList{"--dry-run", "--jobs", jobs} + arguments, "config", tmp);
            QCOMPARE(snapshot(m_dir.filePath("mixed")), before);
            QCOMPARE(snapshot(m_dir.filePath("out-mixed")), outputBefore);
            QCOMPARE(filesIn(tmp), QStringList());
            // filesIn lists files only. This second check also catches folders, hidden ones
            // included, left in tmp.
            QCOMPARE(QDir(tmp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                     QStringList());
            plans[jobs] = dry.output;
            dryExitCode = dry.exitCode;
        }
        // The plan with four jobs must match the serial plan line for line.
        QCOMPARE(plans["4"], plans["1"]);
        const QString plan = plans["1"];
        for (const QString &document : documents)
            QVERIFY2(plan.contains(document), qPrintable(document + "\n" + plan));
        const QString out = m_dir.filePath("out-mixed/");
        for (const QString &line : QStringList{
                     "Would write " + out + "good.docx from " + m_dir.filePath("mixed/good.docx")
                             + ": header changed, footer created.\n",
                     "Would write " + out + "plain.docx from " + m_dir.filePath("mixed/plain.docx")
                             + ": header created, footer created.\n",
                     // good.docx's copy is first in a/, plain.docx's gets the numbered name
                     "Would write " + out + "x (2).docx from " + m_dir.filePath("mixed/b/x.docx")
                             + ": header created, footer created.\n",
                     "    Numbered name: x.docx is already taken.",
                     "Would skip " + m_dir.filePath("mixed/locked.docx")
                             + ".\n    locked.docx is "
                               "protected.",
                     "Would skip " + m_dir.filePath("mixed/notes.txt")
                             + ".\n    notes.txt is "
                               "corrupted",
                     QString("Would skip: 2    Would fail: 0\n")})
            QVERIFY2(plan.contains(line), qPrintable(line + "\n---\n" + plan));
        QVERIFY2(plan.contains("\nDry run: nothing was written.\n"), qPrintable(plan));

        // The real run does what the plan said: same exit status, the same results.
        const Run real = batch(arguments);
        QCOMPARE(real.exitCode, dryExitCode);
        // Exit status 1, because locked.docx and notes.txt are skipped.
        QCOMPARE(real.exitCode, 1);
        QStringList planned;
        // Each "Would write <out>NAME from SOURCE: ..." line gives NAME. For the b/x.docx line
        // that is "x (2).docx".
        for (const QString &line : plan.split('\n')) {
            if (line.startsWith("Would write " + out))
                planned.append(
                        line.mid(int(("Would write " + out).size())).section(" from ", 0, 0));
        }
        // Sorted to match the name order that filesIn returns.
        planned.sort();
        QCOMPARE(filesIn(m_dir.filePath("out-mixed")), planned);
    }

    void dryRunTellsWhatASaveWouldMeet()
    {
        // /proc takes no new files; an output folder that does not exist stays bad usage.
        const Run missing = batch({"--dry-run", "--header-text", "H", "--output-folder",
                                   "no-such-folder", "good.docx"});
        // A missing output folder is bad usage even in a dry run, and the dry run must not create
        // it.
        QCOMPARE(missing.exitCode, 2);
        QVERIFY(!QFile::exists(m_dir.filePath("no-such-folder")));

        QVERIFY(QDir(m_dir.path()).mkpath("out-readonly"));
        QFile readOnly(m_dir.filePath("out-readonly/good.docx"));
        QVERIFY(readOnly.open(QIODevice::WriteOnly));
        readOnly.close();
        // The file is left readable by its owner only, so saving over it would fail.
        QVERIFY(readOnly.setPermissions(QFile::ReadOwner));
        const QStringList arguments{"--header-text", "H", "--output-folder", "out-readonly",
                                    "good.docx"};
        const Run dry = batch(QStringList{"--dry-run"} + arguments);
        // The plan names the source document and the read-only target that a real save would meet.
        QVERIFY2(dry.output.contains("Would fail " + m_dir.filePath("good.docx") + ".\n    "
                                     + m_dir.filePath("out-readonly/good.docx") + " is read-only"),
                 qPrintable(dry.output));
        // The real run is made after the dry run, and its exit status must equal the one the dry
        // run predicted.
        QCOMPARE(dry.exitCode, batch(arguments).exitCode);
    }

    void badUsageExitsWithTwo()
    {
        // Neither an output folder nor --overwrite is given, so the run is bad usage.
        QCOMPARE(batch({"--header-text", "H", "--no-footer", "good.docx"}).exitCode, 2);
        QCOMPARE(batch({"--header-text", "H", "--no-footer", "--output-folder", "nowhere",
                        "good.docx"})
                         .exitCode,
                 2);
        // --help is not an error.
        const Run help = batch({"--help"});
        QCOMPARE(help.exitCode, 0);
    }
};

// The test needs no GUI, so it runs under a core application.
QTEST_GUILESS_MAIN(TestBatchCommand)
#include "tst_batchcommand.moc"
