/*
 * Runs one round-trip check against both the in-memory and the Qt-backed clipboard. Bytes set
 * under several formats must come back unchanged, including an embedded zero and a high byte. A
 * later setData must drop every format set before it.
 */
#include "memoryclipboard.h"
#include "qtclipboard.h"

#include <QGuiApplication>
#include <QTest>

// Both clipboards must behave alike: the engine fills one, the batch run asks it.
class TestClipboard : public QObject
{
    Q_OBJECT

private:
    void checkRoundTrip(Clipboard &clipboard)
    {
        // The explicit length of 4 keeps the embedded zero byte; built from a plain C string, the
        // value would stop at it.
        const std::string binary("a\0b\xff", 4);
        clipboard.setData({{"application/x-test", binary}, {"text/plain", "hello"}});
        QVERIFY(clipboard.hasFormat("application/x-test"));
        QVERIFY(clipboard.hasFormat("text/plain"));
        QVERIFY(!clipboard.hasFormat("image/png"));
        QCOMPARE(clipboard.data("application/x-test").value(), binary);
        QCOMPARE(clipboard.data("text/plain").value(), std::string("hello"));

        clipboard.setData({{"image/png", "png"}});
        QVERIFY2(!clipboard.hasFormat("text/plain"), "setData replaces every earlier format");
        QVERIFY(!clipboard.data("text/plain").has_value());
    }

private slots:
    void memoryClipboardKeepsTypedBytes()
    {
        MemoryClipboard clipboard;
        QVERIFY(!clipboard.hasFormat("text/plain"));
        checkRoundTrip(clipboard);
    }

    void qtClipboardKeepsTypedBytes()
    {
        QtClipboard clipboard;
        checkRoundTrip(clipboard);
    }
};

// QTEST_MAIN builds a GUI application, which the Qt clipboard needs. The other platform tests use
// the GUI-less form.
QTEST_MAIN(TestClipboard)
#include "tst_clipboard.moc"
