/*
 * Checks path cleanup, file-name extraction and joining for Windows and Posix path styles.
 * NormalizePath collapses separator runs by style, with the leading run treated apart from runs
 * inside the path. FileNameOf and JoinPath split and build paths with the same style argument.
 */
#include "paths.h"

#include <QTest>

Q_DECLARE_METATYPE(PathStyle)

class TestPaths : public QObject
{
    Q_OBJECT

private slots:
    void normalizePath_data()
    {
        QTest::addColumn<PathStyle>("style");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");

        const auto W = PathStyle::Windows;
        const auto P = PathStyle::Posix;
        QTest::newRow("empty") << W << ""
                               << "";
        // Inside a Windows path a doubled backslash becomes one, while runs of three or four
        // become two, as the next rows show.
        QTest::newRow("doubled separator after drive root") << W << R"(C:\\a.doc)"
                                                            << R"(C:\a.doc)";
        QTest::newRow("three in a row become two") << W << R"(C:\a\\\b.doc)"
                                                   << R"(C:\a\\b.doc)";
        QTest::newRow("four in a row become two") << W << R"(C:\a\\\\b.doc)"
                                                  << R"(C:\a\\b.doc)";
        // A doubled backslash after the share name becomes one, while the leading pair is kept.
        QTest::newRow("network path kept") << W << R"(\\srv\share\\x.doc)"
                                           << R"(\\srv\share\x.doc)";
        QTest::newRow("four leading backslashes") << W << R"(\\\\srv\x.doc)"
                                                  << R"(\\srv\x.doc)";
        // Any leading run, even a single backslash and a run of five with nothing after it, comes
        // out as exactly two.
        QTest::newRow("single leading backslash gets two") << W << R"(\x.doc)"
                                                           << R"(\\x.doc)";
        QTest::newRow("backslashes only") << W << R"(\\\\\)"
                                          << R"(\\)";
        QTest::newRow("posix root join") << P << "//a.docx"
                                         << "/a.docx";
        // Posix turns every run of slashes into one, at the start as well as inside the path.
        QTest::newRow("posix leading run") << P << "////home/u//a.docx"
                                           << "/home/u/a.docx";
        QTest::newRow("posix slashes only") << P << "///"
                                            << "/";
        QTest::newRow("posix relative") << P << "out//a.docx"
                                        << "out/a.docx";
        // Backslashes are ordinary characters on Posix, so the doubled one survives where doubled
        // slashes would not.
        QTest::newRow("backslash is a plain character on posix") << P << R"(/a\\b)"
                                                                 << R"(/a\\b)";
    }

    void normalizePath()
    {
        QFETCH(PathStyle, style);
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(NormalizePath(path, style), expected);
    }

    void fileNameOfAndJoin()
    {
        // FileNameOf returns the text after the last separator, the whole text when there is none,
        // and an empty string when the path ends in a separator.
        QCOMPARE(FileNameOf(R"(C:\a\b.doc)", PathStyle::Windows), QString("b.doc"));
        QCOMPARE(FileNameOf("b.doc", PathStyle::Windows), QString("b.doc"));
        QCOMPARE(FileNameOf("/home/u/x.txt", PathStyle::Posix), QString("x.txt"));
        QCOMPARE(FileNameOf("/home/u/", PathStyle::Posix), QString());
        // JoinPath adds no second separator when the folder already ends in one, and adds one
        // otherwise.
        QCOMPARE(JoinPath(R"(E:\)", "a.doc", PathStyle::Windows), QString(R"(E:\a.doc)"));
        QCOMPARE(JoinPath("/", "a.docx", PathStyle::Posix), QString("/a.docx"));
        QCOMPARE(JoinPath("/tmp/out", "a.docx", PathStyle::Posix), QString("/tmp/out/a.docx"));
    }
};

QTEST_GUILESS_MAIN(TestPaths)
#include "tst_paths.moc"
