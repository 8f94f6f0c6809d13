/*
 * Checks detectDocumentFormat, which sorts a file by its bytes alone into a binary document, an
 * encrypted one, rich text, an OpenDocument text package, some other compound file or Other. It
 * also checks how OfficeSuiteAutomation refuses legacy documents that it cannot handle. Sample
 * documents come from LEGACY_DATA_DIR and DOCX_DATA_DIR. Copies and damaged variants go into a
 * temporary directory that lives as long as the test object. The suite tests build the automation
 * over the engine automation and a memory clipboard, and they assert that no suite was started and
 * that the refused file's bytes are unchanged.
 */
#include "compoundfile.h"
#include "documentformat.h"
#include "engine.h"
#include "memoryclipboard.h"
#include "officesuite.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

// Registering DocumentFormat lets it be a QTest column and be read back with QFETCH.
Q_DECLARE_METATYPE(DocumentFormat)

// Which implementation a document goes to, judged by content; and what a user hears when
// LibreOffice is missing. Nothing here starts LibreOffice.
class TestDocumentFormat : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Returns the path even when the file cannot be opened, so a failed write shows up later as a
    // wrong format rather than here.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return path;
    }

    static QByteArray bytesOf(const QString &path)
    {
        QFile file(path);
        // An unreadable file gives an empty array rather than an error.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The data folder macro and the slash join as adjacent literals at compile time.
    static QString legacy(const char *name) { return QStringLiteral(LEGACY_DATA_DIR "/") + name; }

private slots:
    void detectsByContent_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<DocumentFormat>("format");
        QTest::newRow("doc") << legacy("no-header.doc") << DocumentFormat::WordBinary;
        QTest::newRow("doc with table and picture")
                << legacy("table-picture.doc") << DocumentFormat::WordBinary;
        QTest::newRow("dot") << legacy("letter-template.dot") << DocumentFormat::WordBinary;
        QTest::newRow("encrypted doc")
                << legacy("encrypted.doc") << DocumentFormat::WordBinaryEncrypted;
        QTest::newRow("rtf") << legacy("rich-text.rtf") << DocumentFormat::RichText;
        QTest::newRow("odt") << legacy("open-document.odt") << DocumentFormat::OpenDocumentText;
        QTest::newRow("docx") << QStringLiteral(DOCX_DATA_DIR "/libreoffice-plain.docx")
                              << DocumentFormat::Other;
        // A flat OpenDocument file is plain XML, not a package, and so comes out as Other.
        QTest::newRow("flat odt is not a package")
                << legacy("sources/no-header.fodt") << DocumentFormat::Other;
        // A file that does not exist is Other, not an error.
        QTest::newRow("missing") << m_dir.filePath("absent.doc") << DocumentFormat::Other;
    }

    void detectsByContent()
    {
        QFETCH(QString, path);
        QFETCH(DocumentFormat, format);
        QCOMPARE(detectDocumentFormat(path.toStdString()), format);
    }

    // The name never decides: a binary document called .docx still goes to the suite, a
    // package called .doc to the engine.
    void extensionDoesNotDecide()
    {
        const QString doc = write("binary.docx", bytesOf(legacy("no-header.doc")));
        QCOMPARE(detectDocumentFormat(doc.toStdString()), DocumentFormat::WordBinary);
        const QString docx = write(
                "package.doc", bytesOf(QStringLiteral(DOCX_DATA_DIR "/libreoffice-plain.docx")));
        QCOMPARE(detectDocumentFormat(docx.toStdString()), DocumentFormat::Other);
    }

    // Damaged compound files are told apart without reading outside their bytes or looping.
    void damagedCompoundFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<DocumentFormat>("format");
        const QByteArray doc = bytesOf(legacy("no-header.doc"));
        // The first 512 bytes alone, with no sector after the header.
        QTest::newRow("header only") << doc.left(512) << DocumentFormat::Other;
        QTest::newRow("cut in half") << doc.left(doc.size() / 2) << DocumentFormat::Other;
        QByteArray loop = doc;
        // The directory chain's first sector pointing at itself in the FAT.
        const quint32 directory = qFromLittleEndian<quint32>(loop.constData() + 0x30);
        const quint32 fatSector = qFromLittleEndian<quint32>(loop.constData() + 0x4C);
        // Sector n starts at byte (n+1)*512, after the header, and each FAT entry takes four
        // bytes, so this writes the directory's start sector into its own FAT entry. The detector
        // has to see the cycle rather than follow it for ever.
        qToLittleEndian<quint32>(directory, loop.data() + (fatSector + 1) * 512 + directory * 4);
        QTest::newRow("directory chain loops") << loop << DocumentFormat::Other;
        QByteArray sheet = doc;
        // The length is given because the literal holds zero bytes, which a plain char pointer
        // would stop at; the stream name is stored with a zero byte after each letter.
        const qsizetype name = sheet.indexOf(QByteArray("W\0o\0r\0d\0D\0o\0c", 14));
        QVERIFY(name > 0);
        sheet[name] = 'X'; // no WordDocument stream any more
        QTest::newRow("another compound file") << sheet << DocumentFormat::OtherCompoundFile;
    }

    void damagedCompoundFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(DocumentFormat, format);
        QCOMPARE(detectDocumentFormat(write("damaged.doc", bytes).toStdString()), format);
    }

    // Without LibreOffice a legacy document gets one message naming it and the need;
    // Word packages in the same run are edited as before, and nothing is written.
    void withoutLibreOffice()
    {
        MemoryClipboard clipboard;
        OfficeSuiteOptions options;
        // The program path lies in a folder that does not exist, so the suite cannot be started.
        options.program = m_dir.filePath("no-such-folder/soffice.bin").toStdString();
        OfficeSuiteAutomation automation(createEngineAutomation(clipboard), clipboard, options);
        const std::unique_ptr<WordApplication> application = automation.createApplication();

        const QString doc = write("contract.doc", bytesOf(legacy("no-header.doc")));
        const QByteArray before = bytesOf(doc);
        try {
            application->Documents().Open(doc.toStdString());
            // Reached only if Open returned instead of throwing.
            QFAIL("a legacy document opened without LibreOffice");
        } catch (const AutomationError &error) {
            const QString message = QString::fromStdString(error.description());
            QVERIFY2(message.startsWith("contract.doc is a Word 97-2003 document"), error.what());
            QVERIFY2(message.contains("LibreOffice is needed for that format"), error.what());
        }
        // The refused document is left byte for byte as it was.
        QCOMPARE(bytesOf(doc), before);

        const QString docx = m_dir.filePath("letter.docx");
        QVERIFY(QFile::copy(QStringLiteral(DOCX_DATA_DIR "/libreoffice-plain.docx"), docx));
        WordDocument &document = application->Documents().Open(docx.toStdString());
        QCOMPARE(&application->ActiveDocument(), &document);
        document.ActiveWindow().ActivePane().View().setSeekView(
                WordConstants::wdSeekCurrentPageHeader);
        document.ActiveWindow().Selection().TypeText("Header");
        document.SaveAs(docx.toStdString());
        application->Quit();
        // The package went to the engine, so the suite was never started.
        QCOMPARE(automation.suiteStarts(), 0);
    }

    void encryptedAndForeignCompoundFilesAreRefused_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("message");
        QTest::newRow("encrypted") << legacy("encrypted.doc")
                                   << "locked.doc is encrypted: it needs a password to open";
        // An empty source means building a compound file that has no word stream, as in
        // damagedCompoundFiles.
        QTest::newRow("no Word document") << QString() << "locked.doc is not a Word document";
    }

    void encryptedAndForeignCompoundFilesAreRefused()
    {
        QFETCH(QString, source);
        QFETCH(QString, message);
        QByteArray bytes;
        if (source.isEmpty()) {
            bytes = bytesOf(legacy("no-header.doc"));
            // Overwriting the first byte of the stream name removes the stream the detector looks
            // for.
            bytes[bytes.indexOf(QByteArray("W\0o\0r\0d\0D\0o\0c", 14))] = 'X';
        } else {
            bytes = bytesOf(source);
        }
        const QString path = write("locked.doc", bytes);
        MemoryClipboard clipboard;
        OfficeSuiteAutomation automation(createEngineAutomation(clipboard), clipboard);
        const std::unique_ptr<WordApplication> application = automation.createApplication();
        try {
            application->Documents().Open(path.toStdString());
            QFAIL("the document opened");
        } catch (const AutomationError &error) {
            QVERIFY2(QString::fromStdString(error.description()).startsWith(message), error.what());
        }
        QCOMPARE(bytesOf(path), bytes);
        // Refusing needs no suite, so none is started.
        QCOMPARE(automation.suiteStarts(), 0);
    }
};

QTEST_GUILESS_MAIN(TestDocumentFormat)
#include "tst_documentformat.moc"
