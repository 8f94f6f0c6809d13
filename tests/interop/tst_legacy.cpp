#include "editingframe.h"
#include "engine.h"
#include "memoryclipboard.h"
#include "officesuite.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Legacy documents (made by LibreOffice from the sources in tests/officesuite/data) edited
// through LibreOffice behind the automation interface, as a run edits them, and read back by
// a fresh LibreOffice process of the test's own.
class TestLegacy : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    MemoryClipboard m_clipboard;
    std::unique_ptr<OfficeSuiteAutomation> m_automation;
    QMap<QString, QString> m_failures; // operation + name: why the edit failed

    struct Reading
    {
        QString firstPageHeader;
        QString firstPageFooter;
        bool headerHasPicture = false;
        QString body;
    };

    static QString fixture(const QString &name)
    {
        return QStringLiteral(FOLIOQUILL_LEGACY_FIXTURES "/") + name;
    }

    static QString visibleText(QString xml)
    {
        xml.remove(
                QRegularExpression(QStringLiteral("<office:binary-data>.*?</office:binary-data>"),
                                   QRegularExpression::DotMatchesEverythingOption));
        xml.replace(QRegularExpression(QStringLiteral("</text:p>|<text:s/>")), QStringLiteral(" "));
        xml.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        return xml.simplified();
    }

    // The fresh reader: one LibreOffice process converts every given document to flat
    // OpenDocument into folder.
    bool convertAll(const QStringList &documents, const QString &folder)
    {
        QDir().mkpath(folder);
        QProcess soffice;
        soffice.start(QStringLiteral("soffice"),
                      QStringList{QStringLiteral("-env:UserInstallation=file://")
                                          + m_dir.filePath("reader"),
                                  "--headless", "--norestore", "--convert-to", "fodt", "--outdir",
                                  folder}
                              + documents);
        return soffice.waitForFinished(240000) && soffice.exitCode() == 0;
    }

    // In the flat export the first page's header is the master page's header-first when it
    // has one, else its header.
    static Reading readBack(const QString &folder, const QString &document)
    {
        QFile file(folder + "/" + QFileInfo(document).completeBaseName() + ".fodt");
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QString xml = QString::fromUtf8(file.readAll());
        Reading reading;
        const auto story = [&xml](const char *name, const char *first) -> QString {
            const auto take = [&xml](const QString &tag) -> std::optional<QString> {
                const QRegularExpression element("<style:" + tag + ">(.*?)</style:" + tag + ">",
                                                 QRegularExpression::DotMatchesEverythingOption);
                const QRegularExpressionMatch match = element.match(xml);
                if (!match.hasMatch())
                    return std::nullopt;
                return match.captured(1);
            };
            if (const auto found = take(first))
                return *found;
            return take(name).value_or(QString());
        };
        const QString header = story("header", "header-first");
        reading.headerHasPicture = header.contains(QStringLiteral("<draw:image"));
        reading.firstPageHeader = visibleText(header);
        reading.firstPageFooter = visibleText(story("footer", "footer-first"));
        const qsizetype bodyStart = xml.indexOf(QStringLiteral("<office:text"));
        reading.body = visibleText(xml.mid(bodyStart, xml.indexOf("</office:text>") - bodyStart));
        return reading;
    }

    static QStringList fixtures()
    {
        return {"header-footer-firstpage.doc", "no-header.doc",
                "letter-template.dot",         "rich-text.rtf",
                "open-document.odt",           "table-picture.doc"};
    }

    static QStringList operations() { return {"append", "replace", "template"}; }

    QString outputOf(const QString &operation, const QString &name) const
    {
        return m_dir.filePath("out/" + operation + "-" + name);
    }

    // Edits as a run does; the template's header comes from a binary document with a
    // picture and a page number field.
    void edit(const QString &operation, const QString &name)
    {
        const std::string in = fixture(name).toStdString();
        const std::string out = outputOf(operation, name).toStdString();
        if (operation == "template") {
            copyHeaderToClipboard(*m_automation, fixture("header-template.doc").toStdString());
            pasteHeaderFromClipboard(*m_automation, in, out);
        } else if (operation == "replace") {
            runEditingFrame(*m_automation, in, out, WordConstants::wdSeekCurrentPageFooter,
                            [](WordSelection &selection) {
                                selection.WholeStory();
                                selection.TypeBackspace();
                                selection.TypeText("Replaced footer\nsecond line");
                            });
        } else {
            const TextFormat format{"DejaVu Sans",
                                    "14",
                                    0x0000FF,
                                    true,
                                    false,
                                    false,
                                    WordConstants::wdAlignParagraphCenter};
            typeIntoStory(*m_automation, in, out, WordConstants::wdSeekCurrentPageHeader, format,
                          " appended text");
        }
    }

    static QByteArray magic(const QString &path, int length)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.read(length) : QByteArray();
    }

    static bool ofFormat(const QString &path)
    {
        const QString extension = QFileInfo(path).suffix();
        if (extension == "doc" || extension == "dot")
            return magic(path, 8) == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
        if (extension == "rtf")
            return magic(path, 5) == "{\\rtf";
        if (extension == "odt")
            return magic(path, 80).contains("mimetypeapplication/vnd.oasis.opendocument.text");
        return false;
    }

private slots:
    void initTestCase()
    {
        if (!OfficeSuiteAutomation::built())
            QSKIP("built without the LibreOffice SDK");
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir().mkpath(m_dir.filePath("out")));
        m_automation = std::make_unique<OfficeSuiteAutomation>(createEngineAutomation(m_clipboard),
                                                               m_clipboard);
        // Every edit first, then one reader process for all inputs and outputs.
        QStringList inputs;
        QStringList outputs;
        for (const QString &name : fixtures()) {
            inputs << fixture(name);
            for (const QString &operation : operations()) {
                try {
                    edit(operation, name);
                } catch (const AutomationError &error) {
                    m_failures[operation + name] = QString::fromStdString(error.description());
                }
                outputs << outputOf(operation, name);
            }
        }
        QCOMPARE(m_automation->suiteStarts(), 1);
        QVERIFY(convertAll(inputs, m_dir.filePath("before")));
        QVERIFY(convertAll(outputs, m_dir.filePath("after")));
    }

    void cleanupTestCase()
    {
        if (m_automation)
            m_automation->endRun();
    }

    void editsEveryFormat_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("operation");
        for (const QString &name : fixtures())
            for (const QString &operation : operations())
                QTest::addRow("%s %s", qPrintable(name), qPrintable(operation))
                        << name << operation;
    }

    void editsEveryFormat()
    {
        QFETCH(QString, name);
        QFETCH(QString, operation);
        QVERIFY2(!m_failures.contains(operation + name), qPrintable(m_failures[operation + name]));
        const QString output = outputOf(operation, name);
        QVERIFY2(ofFormat(output), qPrintable(output + " lost its format"));
        const Reading before = readBack(m_dir.filePath("before"), fixture(name));
        const Reading after = readBack(m_dir.filePath("after"), output);
        QVERIFY(!before.body.isEmpty());
        QCOMPARE(after.body, before.body);
        if (operation == "template") {
            QVERIFY2(after.firstPageHeader.startsWith("Brindlecote template header, page"),
                     qPrintable(after.firstPageHeader));
            QVERIFY(after.headerHasPicture);
            QCOMPARE(after.firstPageFooter, before.firstPageFooter);
        } else if (operation == "replace") {
            QCOMPARE(after.firstPageFooter, QStringLiteral("Replaced footer second line"));
            QCOMPARE(after.firstPageHeader, before.firstPageHeader);
        } else {
            const QString expected = before.firstPageHeader.isEmpty()
                    ? QStringLiteral("appended text")
                    : before.firstPageHeader + " appended text";
            QCOMPARE(after.firstPageHeader, expected);
        }
    }

    // Counted as the automation model counts: text, then one per paragraph mark.
    void storyLengthCountsTextAndParagraphMarks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("length");
        QTest::newRow("header the document did not have") << "no-header.doc"
                                                          << "" << 1;
        QTest::newRow("one line") << "open-document.odt"
                                  << "" << 20;
        QTest::newRow("what was just typed") << "no-header.doc"
                                             << "ab\rc" << 5;
    }

    void storyLengthCountsTextAndParagraphMarks()
    {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(int, length);
        long measured = 0;
        runEditingFrame(*m_automation, fixture(name).toStdString(),
                        m_dir.filePath("out/length-" + name).toStdString(),
                        WordConstants::wdSeekCurrentPageHeader, [&](WordSelection &selection) {
                            selection.EndKey(WordConstants::wdStory);
                            if (!typed.isEmpty())
                                selection.TypeText(typed.toStdString());
                            measured = selection.StoryLength();
                        });
        QCOMPARE(measured, long(length));
    }

    void encryptedDocumentIsRefusedUnchanged()
    {
        const QString input = m_dir.filePath("encrypted.doc");
        QVERIFY(QFile::copy(fixture("encrypted.doc"), input));
        const QByteArray original = magic(input, 1 << 20);
        try {
            typeIntoStory(*m_automation, input.toStdString(), input.toStdString(),
                          WordConstants::wdSeekCurrentPageHeader, {}, "never");
            QFAIL("an encrypted document was opened");
        } catch (const AutomationError &error) {
            QVERIFY2(QString::fromStdString(error.description())
                             .contains("encrypted.doc is encrypted"),
                     error.what());
        }
        QCOMPARE(magic(input, 1 << 20), original);
    }
};

QTEST_GUILESS_MAIN(TestLegacy)
#include "tst_legacy.moc"
