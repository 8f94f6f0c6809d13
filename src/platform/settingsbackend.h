#pragma once

#include <QString>

#include <optional>

// The per-user store of named text values, addressed by application, section and key.
class SettingsBackend
{
public:
    virtual ~SettingsBackend() = default;
    // The stored text, or nothing when the key (or its section or application) is absent.
    virtual std::optional<QString> value(const QString &application, const QString &section,
                                         const QString &key) const = 0;
    virtual void setValue(const QString &application, const QString &section, const QString &key,
                          const QString &text)
            = 0;
};
