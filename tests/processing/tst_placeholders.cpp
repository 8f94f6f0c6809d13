/*
 * Checks that splitPlaceholders turns typed text into literal text and field segments. Each result
 * is rendered as one compact string and compared with the expected form, row by row.
 */
#include "placeholders.h"
#include "wordautomation.h"

#include <QTest>

// Segments written as text for comparison: fields as <type>, text as is.
static QString rendered(const std::vector<TypedSegment> &segments)
{
    QString out;
    for (const TypedSegment &segment : segments)
        out += segment.fieldType ? QStringLiteral("<%1>").arg(segment.fieldType)
                                 : QStringLiteral("[%1]").arg(segment.text);
    return out;
}

class TestPlaceholders : public QObject
{
    Q_OBJECT

private slots:
    void split_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain text") << "Confidential"
                                    << "[Confidential]";
        // Expecting "" rather than "[]" means empty input must yield no segments at all.
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("page of pages") << "Page {PAGE} of {NUMPAGES}"
                                       << "[Page ]<33>[ of ]<26>";
        QTest::newRow("every name, any case, adjacent") << "{page}{SectionPages}{DATE}{FileName}"
                                                        << "<33><60><31><29>";
        // A doubled brace gives one literal brace. Both escapes and the space between them merge
        // into a single text segment.
        QTest::newRow("doubled braces are literal") << "{{PAGE}} {{x}}"
                                                    << "[{PAGE} {x}]";
        // The first two braces are an escape giving "{", and the third opens the field.
        QTest::newRow("doubled then field") << "{{{PAGE}"
                                            << "[{]<33>";
        // An unknown name stays literal and joins the following space in one text segment.
        QTest::newRow("unknown name stays") << "{AUTHOR} {PAGE}"
                                            << "[{AUTHOR} ]<33>";
        // Nothing here forms a closed known field, so the whole input stays one text segment.
        QTest::newRow("unclosed and stray braces") << "a { b } {PAGE"
                                                   << "[a { b } {PAGE]";
        QTest::newRow("spaces are not trimmed") << "{ PAGE }"
                                                << "[{ PAGE }]";
        QTest::newRow("lines keep their breaks") << "{PAGE}\r\nx"
                                                 << "<33>[\r\nx]";
    }
    void split()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QCOMPARE(rendered(splitPlaceholders(typed)), expected);
    }
};

// Runs the slots without constructing any application object.
QTEST_APPLESS_MAIN(TestPlaceholders)
#include "tst_placeholders.moc"
