/*
 * Keeps settings in one map keyed by fullKey and records every key read or written, so tests can
 * check which settings were touched as well as their values.
 */
#pragma once

#include "settingsbackend.h"

#include <QMap>
#include <QSet>
#include <QString>

// A settings store in memory that remembers which keys were read and written.
class MemorySettingsBackend : public SettingsBackend
{
public:
    std::optional<QString> value(const QString &application, const QString &section,
                                 const QString &key) const override
    {
        const QString path = fullKey(application, section, key);
        // read is mutable because value is const. The key is recorded even when no value is stored
        // for it.
        read.insert(path);
        const auto found = values.constFind(path);
        if (found == values.constEnd())
            return std::nullopt;
        return *found;
    }

    void setValue(const QString &application, const QString &section, const QString &key,
                  const QString &text) override
    {
        const QString path = fullKey(application, section, key);
        written.insert(path);
        // Writing a key again overwrites its value, and the key is recorded in written each time.
        values.insert(path, text);
    }

    // The program's own values are addressed by their key alone.
    static QString fullKey(const QString &application, const QString &section, const QString &key)
    {
        // Only that one application and section pair is stored under the bare key; any other is
        // joined, so ("A", "S", "k") becomes "A/S/k".
        if (application == QLatin1String("Brindlecote") && section == QLatin1String("Folioquill"))
            return key;
        return application + QLatin1Char('/') + section + QLatin1Char('/') + key;
    }

    QMap<QString, QString> values;
    mutable QSet<QString> read;
    QSet<QString> written;
};
