#pragma once

#include <QString>

class SettingsBackend;

// Where the program keeps its values, and the keys it uses, spelled as stored.
namespace SettingsKeys {
inline const QString Application = QStringLiteral("Brindlecote");
inline const QString Section = QStringLiteral("Folioquill");

inline const QString Option2 = QStringLiteral("Option2");
inline const QString Option3 = QStringLiteral("Option3");
// Which headers change: the first page's (Option7) or every page's (Option8).
inline const QString Option7 = QStringLiteral("Option7");
inline const QString Option8 = QStringLiteral("Option8");
inline const QString OutputFolder = QStringLiteral("Output Folder");
inline const QString HeaderNewLine = QStringLiteral("Check3");
inline const QString FooterNewLine = QStringLiteral("Check4");
inline const QString LastFolderDot = QStringLiteral("LastFolderDot");
inline const QString LastFolder = QStringLiteral("LastFolder");
inline const QString Extension = QStringLiteral("Extension");
inline const QString Snapshot = QStringLiteral("Snapshot");
inline const QString HeaderFontStyle = QStringLiteral("Header Font Style");
inline const QString HeaderFontSize = QStringLiteral("Header Font Size");
inline const QString HeaderTypeStyle = QStringLiteral("Combo5");
inline const QString HeaderAlignment = QStringLiteral("Combo6");
inline const QString HeaderColor = QStringLiteral("Header Color");
inline const QString FooterFontStyle = QStringLiteral("Footer Font Style");
inline const QString FooterFontSize = QStringLiteral("Footer Font Size");
inline const QString FooterTypeStyle = QStringLiteral("Combo7");
inline const QString FooterAlignment = QStringLiteral("Combo8");
inline const QString FooterColor = QStringLiteral("Footer Color");
} // namespace SettingsKeys

// The per-user store of text values. Values are read when needed and written at once.
class SettingsStore
{
public:
    explicit SettingsStore(SettingsBackend &backend);

    // The stored text, or defaultValue when the key is absent. A stored empty text comes
    // back empty.
    QString GetSetting(const QString &application, const QString &section, const QString &key,
                       const QString &defaultValue) const;
    // Creates what is missing and replaces any earlier value.
    void SaveSetting(const QString &application, const QString &section, const QString &key,
                     const QString &text);

    // The same, in the program's own application and section.
    QString value(const QString &key, const QString &defaultValue) const;
    void save(const QString &key, const QString &text);

private:
    SettingsBackend &m_backend;
};
