/*
 * Reads and writes text values through a backend held by reference. value and save fix the
 * application and section to the program's own, so callers pass only a key.
 */
#include "settingsstore.h"

#include "settingsbackend.h"

SettingsStore::SettingsStore(SettingsBackend &backend)
    : m_backend(backend)
{
}

QString SettingsStore::GetSetting(const QString &application, const QString &section,
                                  const QString &key, const QString &defaultValue) const
{
    // value_or picks the default only when the backend's optional holds nothing.
    return m_backend.value(application, section, key).value_or(defaultValue);
}

void SettingsStore::SaveSetting(const QString &application, const QString &section,
                                const QString &key, const QString &text)
{
    m_backend.setValue(application, section, key, text);
}

QString SettingsStore::value(const QString &key, const QString &defaultValue) const
{
    return GetSetting(SettingsKeys::Application, SettingsKeys::Section, key, defaultValue);
}

void SettingsStore::save(const QString &key, const QString &text)
{
    SaveSetting(SettingsKeys::Application, SettingsKeys::Section, key, text);
}
