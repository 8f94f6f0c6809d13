#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// Which headers and footers folioquill-batch changes, read back page by page from
// LibreOffice's layout and story by story with python-docx.
class TestScope : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_soffice;
    QString m_pdftotext;
    const QStringList m_documents{"firstpage", "sections", "oddeven", "laterfirst"};

    int batch(const QStringList &arguments)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", m_dir.filePath("config"));
        process.setProcessEnvironment(environment);
        process.start(FOLIOQUILL_BATCH, arguments);
        if (!process.waitForFinished(120000))
            return -1;
        return process.exitCode();
    }

    // Runs the batch command with arguments over the fixtures into folder.
    void stamp(const QString &folder, const QStringList &arguments,
               const QString &extension = "docx")
    {
        QVERIFY(QDir(m_dir.path()).mkpath(folder));
        QStringList inputs;
        for (const QString &name : m_documents)
            inputs << m_dir.filePath("in/" + name + "." + extension);
        QCOMPARE(batch(QStringList{"--header-text", "[stamp]", "--footer-text", "Stamped footer",
                                   "--clear-footer", "--output-folder", m_dir.filePath(folder)}
                       + arguments + inputs),
                 0);
    }

    // Converts documents with LibreOffice into outputFolder; false when it did not finish.
    bool convert(const QStringList &documents, const QString &format, const QString &outputFolder)
    {
        QProcess convert;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", m_dir.filePath("soffice-home"));
        convert.setProcessEnvironment(environment);
        convert.start(
                m_soffice,
                QStringList{"-env:UserInstallation="
                                    + QUrl::fromLocalFile(m_dir.filePath("soffice-home/profile"))
                                              .toString(),
                            "--headless", "--norestore", "--convert-to", format, "--outdir",
                            outputFolder}
                        + documents);
        return convert.waitForFinished(180000) && convert.exitCode() == 0;
    }

    // Each page's text of a PDF, whitespace collapsed.
    QStringList pageTexts(const QString &pdf)
    {
        QStringList pages;
        for (int page = 1;; ++page) {
            QProcess text;
            text.start(m_pdftotext,
                       {"-f", QString::number(page), "-l", QString::number(page), "-layout", pdf,
                        "-"});
            text.waitForFinished(60000);
            if (text.exitCode() != 0)
                break; // past the last page
            pages << QString::fromUtf8(text.readAllStandardOutput()).simplified();
        }
        return pages;
    }

    // Every section's header and footer variants as python-docx reads them.
    QJsonArray stories(const QString &document)
    {
        QProcess python;
        python.start(PYTHON3, {SECTIONSDOCS, "dump", document});
        python.waitForFinished(60000);
        return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    }

    // The package's entries in order with their content's hash: its bytes but for the
    // times the zip records, which follow the clock.
    QByteArray entries(const QString &document)
    {
        QProcess python;
        python.start(PYTHON3, {SECTIONSDOCS, "entries", m_dir.filePath(document)});
        python.waitForFinished(60000);
        return python.readAllStandardOutput();
    }

    // The fixtures converted by LibreOffice into in/*.extension; false without it.
    bool convertFixtures(const QString &extension)
    {
        if (m_soffice.isEmpty())
            return false;
        QStringList documents;
        for (const QString &name : m_documents)
            documents << m_dir.filePath("in/" + name + ".docx");
        return convert(documents, extension, m_dir.filePath("in"));
    }

    // Whether every page of each document shows what expected says, in order: a header and
    // a footer text for each page. The stamp is on a page at most once.
    void comparePages(const QString &folder, const QMap<QString, QList<QStringList>> &expected,
                      const QString &extension = "docx")
    {
        if (m_soffice.isEmpty() || m_pdftotext.isEmpty())
            QSKIP("LibreOffice and pdftotext are needed to lay the pages out");
        QStringList documents;
        for (const QString &name : m_documents)
            documents << m_dir.filePath(folder + "/" + name + "." + extension);
        const QString pdfFolder = m_dir.filePath(folder + "-pdf");
        QVERIFY(convert(documents, "pdf", pdfFolder));
        for (const QString &name : m_documents) {
            const QStringList pages = pageTexts(pdfFolder + "/" + name + ".pdf");
            const QList<QStringList> wanted = expected.value(name);
            QCOMPARE(pages.size(), wanted.size());
            for (int page = 0; page < pages.size(); ++page) {
                const QString where = QString("%1.%2 page %3: %4")
                                              .arg(name, extension)
                                              .arg(page + 1)
                                              .arg(pages[page]);
                for (const QString &text : wanted[page])
                    QVERIFY2(pages[page].contains(text), qPrintable(where));
                QVERIFY2(pages[page].count("[stamp]") <= 1, qPrintable(where));
                const bool stamped = wanted[page].join(' ').contains("[stamp]");
                QVERIFY2(pages[page].contains("[stamp]") == stamped, qPrintable(where));
            }
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QDir(m_dir.path()).mkpath("in"));
        QProcess python;
        python.start(PYTHON3, {SECTIONSDOCS, "make", m_dir.filePath("in")});
        if (!python.waitForFinished(60000) || python.exitCode() != 0)
            QSKIP("python3 with python-docx is needed to make and read the documents");
        m_soffice = QStandardPaths::findExecutable("soffice");
        m_pdftotext = QStandardPaths::findExecutable("pdftotext");
    }

    // Every header and footer a page shows carries the stamp; a section linked to the one
    // before still is, and nothing else changed.
    // Through the engine, and through LibreOffice for OpenDocument text, where page styles
    // stand for sections and their first-page and left-page headers for the variants.
    void everyPageChangesEveryStoryAPageShows_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::newRow("Word") << "docx";
        QTest::newRow("OpenDocument") << "odt";
    }

    void everyPageChangesEveryStoryAPageShows()
    {
        QFETCH(QString, extension);
        if (extension == "odt" && !convertFixtures(extension))
            QSKIP("LibreOffice is needed to make the OpenDocument fixtures");
        const QString folder = "all-" + extension;
        stamp(folder, {"--scope", "all"}, extension);
        const QStringList footer{"Stamped footer"};
        comparePages(folder,
                     {{"firstpage",
                       {{"Cover header[stamp]", "Stamped footer", "Cover page"},
                        {"Body header[stamp]", "Stamped footer", "Second page"}}},
                      {"sections",
                       {{"One[stamp]", "Stamped footer", "Section one"},
                        {"Two[stamp]", "Stamped footer", "Section two"},
                        {"Two[stamp]", "Stamped footer", "Section three"}}},
                      {"oddeven",
                       {{"Odd header[stamp]", "Stamped footer", "Page 1"},
                        {"Even header[stamp]", "Stamped footer", "Page 2"},
                        {"Odd header[stamp]", "Stamped footer", "Page 3"}}},
                      {"laterfirst",
                       {{"One[stamp]", "Section one"},
                        {"[stamp]", "Appendix first page"},
                        {"One[stamp]", "Appendix second page"}}}},
                     extension);
        if (extension != "docx")
            return;

        // Story by story: the linked ones stay linked, no variant appears that pages do not
        // show.
        const QJsonArray sections = stories(m_dir.filePath(folder + "/sections.docx"));
        QCOMPARE(sections.size(), 3);
        const auto linked = [&](int section, const char *kind, const char *variant) {
            return sections[section][kind][variant]["linked"].toBool();
        };
        QVERIFY(!linked(1, "header", "default"));
        QVERIFY(linked(1, "footer", "default"));
        QVERIFY(linked(2, "header", "default"));
        QVERIFY(linked(2, "footer", "default"));
        for (int section = 0; section < 3; ++section)
            for (const char *variant : {"first", "even"})
                for (const char *kind : {"header", "footer"})
                    QVERIFY2(linked(section, kind, variant), variant);
        const QJsonArray firstPage = stories(m_dir.filePath(folder + "/firstpage.docx"));
        QVERIFY(firstPage[0]["header"]["even"]["linked"].toBool());
    }

    // The first page's header and footer change, as they always have: the same content with
    // or without the option, and the other pages keep theirs.
    void firstPageChangesOnlyWhatTheFirstPageShows()
    {
        stamp("default", {});
        stamp("first", {"--scope", "first-page"});
        for (const QString &name : m_documents)
            QVERIFY2(entries("default/" + name + ".docx") == entries("first/" + name + ".docx"),
                     qPrintable(name));
        comparePages("first",
                     {{"firstpage",
                       {{"Cover header[stamp]", "Stamped footer"}, {"Body header", "Body footer"}}},
                      {"sections",
                       {{"One[stamp]", "Stamped footer"},
                        {"Two", "Stamped footer"},
                        {"Two", "Stamped footer"}}},
                      {"oddeven",
                       {{"Odd header[stamp]", "Stamped footer"},
                        {"Even header"},
                        {"Odd header[stamp]", "Stamped footer"}}},
                      {"laterfirst",
                       {{"One[stamp]", "Stamped footer"},
                        {"Appendix first page"},
                        {"One[stamp]", "Stamped footer"}}}});
    }
};

QTEST_GUILESS_MAIN(TestScope)
#include "tst_scope.moc"
