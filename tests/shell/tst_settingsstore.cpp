/*
 * Tests SettingsStore over a QSettingsBackend, with Qt's standard-path test mode moving the config
 * file to a test location. Cleanup deletes that file after each test, so no saved value carries
 * into the next. The tests show that an absent key yields the caller's default, that a saved empty
 * string stays empty rather than taking the default, that a later save overwrites, and that values
 * land in a Folioquill section under their raw key names.
 */
#include "qsettingsbackend.h"
#include "settingsstore.h"

#include <QFile>
#include <QStandardPaths>
#include <QTest>

class TestSettingsStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void cleanup() { QFile::remove(configFile()); }

    void absentKeyGivesTheDefaultAndStoredEmptyTextStaysEmpty()
    {
        QSettingsBackend backend;
        SettingsStore store(backend);
        QCOMPARE(store.value(SettingsKeys::Option2, "1"), QString("1"));

        store.save(SettingsKeys::OutputFolder, "");
        QCOMPARE(store.value(SettingsKeys::OutputFolder, "/home/u/Desktop/"), QString());

        store.save(SettingsKeys::HeaderColor, "255");
        store.save(SettingsKeys::HeaderColor, "16711680");
        QCOMPARE(store.value(SettingsKeys::HeaderColor, "0"), QString("16711680"));
    }

    void valuesLiveInTheProgramsSectionUnderTheirExactKeys()
    {
        QSettingsBackend backend;
        SettingsStore store(backend);
        store.save(SettingsKeys::HeaderFontStyle, "Times New Roman");
        store.save(SettingsKeys::FooterTypeStyle, "Bold");
        // GetSetting reads by company, section and key name; the same key under another section
        // falls back to the default.
        QCOMPARE(store.GetSetting("Brindlecote", "Folioquill", "Header Font Style", "Arial"),
                 QString("Times New Roman"));
        QCOMPARE(store.GetSetting("Brindlecote", "Other", "Header Font Style", "Arial"),
                 QString("Arial"));

        QFile file(configFile());
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(configFile()));
        const QByteArray ini = file.readAll();
        QVERIFY(ini.contains("[Folioquill]"));
        // FooterTypeStyle is stored under the key Combo7, so the file is checked for that raw key.
        QVERIFY(ini.contains("Combo7=Bold"));
    }

private:
    // Must name the file the backend writes, since both cleanup and the file check rely on it.
    static QString configFile()
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                + "/Brindlecote.conf";
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
