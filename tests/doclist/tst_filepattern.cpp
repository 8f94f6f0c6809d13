/*
 * Table-driven checks of FilePattern::matches: each row builds a pattern, tests one file name and
 * compares the result with the expected answer. The rows pin down the matching rules. Letter case
 * is ignored. A three-letter extension in the pattern also accepts longer extensions that start
 * with it. A dot followed by star also accepts a name with no dot. A pattern ending in a bare dot
 * accepts only names without an extension.
 */
#include "filepattern.h"

#include <QTest>

class TestFilePattern : public QObject
{
    Q_OBJECT

private slots:
    void matches_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("expected");

        QTest::newRow("*.doc a.doc") << "*.doc"
                                     << "a.doc" << true;
        // The short-name rule: the pattern's three letters match the first three of a four-letter
        // extension, so docx and DOCM pass while dot and dotx fail.
        QTest::newRow("*.doc b.docx (short name)") << "*.doc"
                                                   << "b.docx" << true;
        QTest::newRow("*.doc c.DOCM (case, short name)") << "*.doc"
                                                         << "c.DOCM" << true;
        QTest::newRow("*.doc d.do") << "*.doc"
                                    << "d.do" << false;
        // Only the last extension counts, so doc in the middle of the name is not enough.
        QTest::newRow("*.doc e.doc.bak") << "*.doc"
                                         << "e.doc.bak" << false;
        QTest::newRow("*.doc noext") << "*.doc"
                                     << "noext" << false;
        QTest::newRow("*.doc f.dot") << "*.doc"
                                     << "f.dot" << false;
        QTest::newRow("*.doc g.dotx") << "*.doc"
                                      << "g.dotx" << false;
        QTest::newRow("*.* noext") << "*.*"
                                   << "noext" << true;
        QTest::newRow("*.* a.b.c") << "*.*"
                                   << "a.b.c" << true;
        QTest::newRow("*.* dot file") << "*.*"
                                      << ".profile" << true;
        QTest::newRow("*.docx a.doc") << "*.docx"
                                      << "a.doc" << false;
        QTest::newRow("*.docx A.DOCX") << "*.docx"
                                       << "A.DOCX" << true;
        // The widening applies only to three-letter pattern extensions; a four-letter one must
        // match exactly.
        QTest::newRow("*.docx a.docxy (four letters, no short rule)") << "*.docx"
                                                                      << "a.docxy" << false;
        QTest::newRow("*.txt notes.TXT") << "*.txt"
                                         << "notes.TXT" << true;
        QTest::newRow("*.d?c a.dac") << "*.d?c"
                                     << "a.dac" << true;
        QTest::newRow("*.d?c a.dacx (short name)") << "*.d?c"
                                                   << "a.dacx" << true;
        QTest::newRow("*.d?c a.dc") << "*.d?c"
                                    << "a.dc" << false;
        // A question mark takes exactly one character, so two letters before the dot fail.
        QTest::newRow("?.doc ab.doc") << "?.doc"
                                      << "ab.doc" << false;
        QTest::newRow("a*b*.doc a-x-b-y.doc") << "a*b*.doc"
                                              << "a-x-b-y.doc" << true;
        // Dot and star also accept a name with no dot, but report must still be the whole stem, so
        // reports fails.
        QTest::newRow("report.* report") << "report.*"
                                         << "report" << true;
        QTest::newRow("report.* reports") << "report.*"
                                          << "reports" << false;
        QTest::newRow("*. noext") << "*."
                                  << "noext" << true;
        QTest::newRow("*. a.doc") << "*."
                                  << "a.doc" << false;
        QTest::newRow("* anything") << "*"
                                    << "a.b" << true;
        QTest::newRow("accented letters fold") << "*.DOC"
                                               << "résumé.doc" << true;
        // An empty pattern matches nothing.
        QTest::newRow("empty pattern") << ""
                                       << "a.doc" << false;
    }

    void matches()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, name);
        QFETCH(bool, expected);
        QCOMPARE(FilePattern(pattern).matches(name), expected);
    }
};

QTEST_GUILESS_MAIN(TestFilePattern)
#include "tst_filepattern.moc"
