/*
 * Checks parseStartupArguments, which turns the program's arguments and a working folder into
 * absolute paths, or into text to print with an exit status. Each paths case prepends the program
 * name and resolves against "/home/u/work". An unset exitStatus means the program goes on with the
 * paths.
 */
#include "startuparguments.h"

#include <QCoreApplication>
#include <QTest>

class TestStartupArguments : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Name and version are set once for all cases because the --version text is expected to
        // read "folioquill 1.2.3".
        QCoreApplication::setApplicationName(QStringLiteral("folioquill"));
        QCoreApplication::setApplicationVersion(QStringLiteral("1.2.3"));
    }

    void paths_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("none") << QStringList{} << QStringList{};
        // Relative names are joined to the working folder and keep their order. A trailing slash
        // is dropped, so "letters/" becomes "/home/u/work/letters".
        QTest::newRow("relative file and folder, in order")
                << QStringList{"b.docx", "letters/", "a.docx"}
                << QStringList{"/home/u/work/b.docx", "/home/u/work/letters",
                               "/home/u/work/a.docx"};
        QTest::newRow("absolute and parent paths cleaned")
                << QStringList{"/srv//docs/./x.docm", "../other/y.dotx"}
                << QStringList{"/srv/docs/x.docm", "/home/u/other/y.dotx"};
        // A file URL becomes a local path, with %20 decoded to a blank.
        QTest::newRow("file address with an escaped blank")
                << QStringList{"file:///srv/Offer%20letter.docx"}
                << QStringList{"/srv/Offer letter.docx"};
        // After "--", a leading dash no longer marks an option.
        QTest::newRow("a name like an option after --")
                << QStringList{"--", "-draft.docx"} << QStringList{"/home/u/work/-draft.docx"};
        // No duplicates are removed, even when two spellings clean to the same path.
        QTest::newRow("same file twice stays twice")
                << QStringList{"a.docx", "./a.docx"}
                << QStringList{"/home/u/work/a.docx", "/home/u/work/a.docx"};
    }

    void paths()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, expected);
        arguments.prepend(QStringLiteral("folioquill"));
        const StartupArguments parsed = parseStartupArguments(arguments, "/home/u/work");
        QVERIFY(!parsed.exitStatus);
        QCOMPARE(parsed.paths, expected);
    }

    void printsAndEnds_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("textPart");

        QTest::newRow("help") << "--help" << 0 << "[PATH...]";
        QTest::newRow("version") << "--version" << 0 << "folioquill 1.2.3";
        QTest::newRow("unknown option") << "--bogus" << 2 << "bogus";
    }

    void printsAndEnds()
    {
        QFETCH(QString, argument);
        QFETCH(int, status);
        QFETCH(QString, textPart);
        const StartupArguments parsed
                = parseStartupArguments({"folioquill", argument, "a.docx"}, "/home/u/work");
        QCOMPARE(parsed.exitStatus, std::optional<int>(status));
        QVERIFY2(parsed.text.contains(textPart), qPrintable(parsed.text));
        // Help, version and an unknown option all give no paths, even though a.docx follows the
        // option.
        QVERIFY(parsed.paths.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestStartupArguments)
#include "tst_startuparguments.moc"
