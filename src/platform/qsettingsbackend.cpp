/*
 * Reads and writes text settings through QSettings, opening a fresh store for each call so nothing
 * is held between calls. A section becomes a group and a key a name in it, addressed together as
 * "section/key".
 */
#include "qsettingsbackend.h"

#include <QSettings>

#include <memory>

namespace {

std::unique_ptr<QSettings> openStore(const QString &application)
{
#ifdef _WIN32
    // On Windows the store is a registry path under the current user, one branch per application.
    return std::make_unique<QSettings>(
            QStringLiteral("HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\")
                    + application,
            QSettings::NativeFormat);
#else
    // Outside Windows the native format is an INI file; with an organisation only, it is
    // <config>/<application>.conf.
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, application);
#endif
}

QString fullKey(const QString &section, const QString &key)
{
    return section + QLatin1Char('/') + key;
}

} // namespace

std::optional<QString> QSettingsBackend::value(const QString &application, const QString &section,
                                               const QString &key) const
{
    const auto store = openStore(application);
    const QVariant stored = store->value(fullKey(section, key));
    // A missing key gives an invalid QVariant and so nothing; a stored empty text is still
    // returned as text.
    if (!stored.isValid())
        return std::nullopt;
    return stored.toString();
}

void QSettingsBackend::setValue(const QString &application, const QString &section,
                                const QString &key, const QString &text)
{
    const auto store = openStore(application);
    // The store writes its changes when it is destroyed at the end of this scope.
    store->setValue(fullKey(section, key), text);
}
