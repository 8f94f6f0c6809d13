/*
 * Checks two predicates on font-size text over one table. isFontSize accepts a finished size from
 * 1 to 1638 in whole or half points, with a dot or comma separator and leading zeros allowed.
 * isFontSizeBeginning accepts any text that can still be extended into such a size, including the
 * empty text.
 */
#include "fontsize.h"

#include <QTest>

class TestFontSize : public QObject
{
    Q_OBJECT

private slots:
    void sizesAndTheirBeginnings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("size");
        QTest::addColumn<bool>("beginning");

        QTest::newRow("whole") << "12" << true << true;
        QTest::newRow("half") << "10.5" << true << true;
        QTest::newRow("half, decimal comma") << "10,5" << true << true;
        QTest::newRow("point nought") << "12.0" << true << true;
        QTest::newRow("smallest") << "1" << true << true;
        QTest::newRow("largest") << "1638" << true << true;
        QTest::newRow("leading zero") << "012" << true << true;
        QTest::newRow("empty") << "" << false << true;
        // "0" is a beginning because digits may follow, as in "012", but after "0." only 0.0 or
        // 0.5 could follow, and both are below 1.
        QTest::newRow("zero, may become 012") << "0" << false << true;
        // A trailing separator makes a beginning of a half size, such as 10.5 or 1638.5 being
        // refused, but never a size by itself.
        QTest::newRow("separator after a size") << "10." << false << true;
        QTest::newRow("separator after the largest") << "1638," << false << true;
        QTest::newRow("separator after zero") << "0." << false << false;
        QTest::newRow("half below the smallest") << "0.5" << false << false;
        QTest::newRow("half above the largest") << "1638.5" << false << false;
        QTest::newRow("above the largest") << "1639" << false << false;
        // Only .0 and .5 fractions are sizes, so a second fractional digit or any other tenth is
        // refused outright.
        QTest::newRow("quarter") << "10.25" << false << false;
        QTest::newRow("tenths") << "10.3" << false << false;
        QTest::newRow("sign") << "+12" << false << false;
        QTest::newRow("negative") << "-12" << false << false;
        QTest::newRow("blanks") << " 12" << false << false;
        QTest::newRow("exponent") << "1e2" << false << false;
        QTest::newRow("letters") << "abc" << false << false;
        QTest::newRow("lone separator") << "." << false << false;
    }

    void sizesAndTheirBeginnings()
    {
        QFETCH(QString, text);
        QFETCH(bool, size);
        QFETCH(bool, beginning);
        QCOMPARE(isFontSize(text), size);
        QCOMPARE(isFontSizeBeginning(text), beginning);
    }
};

QTEST_GUILESS_MAIN(TestFontSize)
#include "tst_fontsize.moc"
